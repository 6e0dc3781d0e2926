#pragma once
// The shell's screens between start-up and a stage: the loading screens (StartPanel, LoadPanel), the
// home panel (MainPanel), the level choice (LevelPanel) with its unlock video (UnlockPanel).
//
// Loading screens: the start panel's Init (or the loading panel's GoMain) sends the loading placement,
// asks for the host's custom background (picture 1 for the start panel, 2 for the loading panel; none
// keeps the game's own art), then runs the loading sequence on real time: 0.5 s, the progress content
// appears, the bar images fade in over 1 s while the bar fills; then the start panel loads "MainScene"
// and hides, the loading panel hides and runs its callback. Both send the loading-done placement.
//
// Home panel: Init grants the first run, follows the channel for the more-games and privacy buttons,
// binds every button and shows coins and stamina ("7/10"); every frame it runs the stamina
// regeneration (ShellRules) and shows the elapsed time while stamina is below the cap. The shop,
// upgrades and gift-pack buttons open their panels (ShopPanels.h), the sign-in and lucky-wheel buttons
// theirs (RewardPanels.h). ShowPanel fades its background in (host picture 3, else
// the game's art) and sends the home placement.
//
// Level panel: one button per level (LevelButton: its second child is the lock mark), in pages; the
// first UnlockedLevels() are playable. A level costs one stamina (none left: the stamina panel opens),
// resets the stage record for a new run and loads "LoadScene". Pages wrap around either way. The unlock
// entry opens the unlock panel, whose rewarded video unlocks the next level.
// Buttons play "Sounds/Button" through the UI's click-sound hook. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "game/shell/panels/ShellPanel.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace nf {

class StageSave;

class LoadingPanelBase : public ShellPanel {
public:
    engine::Slider* slider = nullptr;
    engine::UIImage* bgImg = nullptr;     // the host's custom background goes here
    engine::UIImage* fillImg = nullptr;   // the bar's images (back and fill) fade in
    engine::UIImage* backImg = nullptr;
    engine::UIText* loadText = nullptr;
    engine::GameObject* progress = nullptr;  // the bar and its text, shown once loading runs
    float loadSpeed = 1.f;                   // bar fills over 1 / loadSpeed seconds

    bool Loading() const { return loading; }

protected:
    void RunLoading(int picture, const char* noPictureLog, std::function<void()> done);
    void Update() override;

private:
    bool loading = false;
};

class StartPanel final : public LoadingPanelBase {
public:
    static constexpr const char* kPanelName = "StartPanel";
    void Init() override;
    void ShowPanel() override;
};

class LoadPanel final : public LoadingPanelBase {
public:
    static constexpr const char* kPanelName = "LoadPanel";
    engine::UIImage* stageImage = nullptr;  // the level being loaded, or the home art
    engine::UIText* titleText = nullptr;
    engine::UIText* tipText = nullptr;
    // What is being loaded: a 1-based level, or 0 for the home screen.
    void SetDestination(int level);
    void GoMain(std::function<void()> callback);
};

class MainPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "MainPanel";
    engine::UIText* coins = nullptr;
    engine::UIText* brawns = nullptr;
    engine::UIText* brawnsTime = nullptr;
    engine::Button* playBtn = nullptr;
    engine::Button* privacyBtn = nullptr;
    engine::Button* moveBtn = nullptr;  // more games
    engine::Button* settingBtn = nullptr;
    engine::Button* coinsBtn = nullptr;
    engine::Button* brawnBtn = nullptr;
    engine::Button* signBtn = nullptr;
    engine::Button* shopBtn = nullptr;
    engine::Button* upBtn = nullptr;
    engine::Button* turnBtn = nullptr;
    engine::Button* packBtn = nullptr;
    engine::Button* sidebarBtn = nullptr;
    engine::UIImage* bgImg = nullptr;
    float bgAlpha = 1.f;  // the background layer's own alpha (the game's art is a faint halo)
    int64_t timeSpan = 0;
    const char* firstValueName = "FirstTestValue";

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    // Redraws coins and stamina (reward panels call it).
    void RefreshTexts();
    void CurrenciesChanged() override { RefreshTexts(); }

protected:
    void Update() override;

private:
    bool iconStepsAside = false;
};

class LevelPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "LevelPanel";
    std::vector<engine::Button*> levelButtons;  // level i + 1 at index i
    std::vector<engine::GameObject*> pages;
    engine::Button* CloseBtn = nullptr;
    engine::Button* prevBtn = nullptr;
    engine::Button* nextBtn = nullptr;
    engine::Button* unlockBtn = nullptr;  // opens the unlock panel
    std::vector<engine::UIImage*> pageDots;
    int pageIndex = 0;
    std::shared_ptr<StageSave> save;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void GetClickLevelID(int levelID);
    void PageNext();
    void PagePrev();
    void ShowPage(int index);
    void UnLocked();
    // Locks every level, then unlocks the first UnlockedLevels().
    void SetUnLockingStatus();
};

class UnlockPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "UnlockPanel";
    engine::Button* unLockBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void OnVideo(bool watched);
};

}  // namespace nf
