#pragma once
// The result panels of a stage (WinPanel, LostPanel), shown by the shell when the stage ends.
//
// Win: plays "Sounds/Win", unlocks the next level when the highest unlocked one was won, sends the win
// placement and the host's operation point 3. Lost: plays "Sounds/Lost", sends the lost placement and
// operation point 4. Both offer restart (one stamina; none left: the stamina panel opens and nothing
// else changes - the stage stays paused behind it) and home. The win panel offers the next level while
// one is unlocked beyond the one just played. Restart and next reset the stage record for a new run of
// the level they load, exactly as the level panel does, so a restarted stage never resumes the old run.
// Revive (lost panel): a rewarded video "Revive"; the stage stays paused while it runs (the stage's own
// pause request holds); watched, the stage revives the player and the panel closes; not watched, the
// host tells so and the panel stays for another try. The video's answer is bound to the panel: a panel
// gone (home pressed meanwhile) drops it. Hiding either panel sends the back-in-play placement.
// Both panels show the run that ended as they open: the character played (picture and name), the stage
// time reached, the enemies killed and the coins picked up in this run (IStageRun::Summary).
//
// The stage that ended is handed to a panel before it shows (`stage`, set by GameSceneShell::ShowResult),
// so these panels build and test without a stage in the scene: without one the run shown is empty and
// the revive revives nobody. Main thread only.
#include <functional>
#include <string>

#include "game/shell/StageRun.h"
#include "game/shell/panels/ShellPanel.h"
#include "platform/ui/Graphic.h"

namespace nf {

// The parts of a result panel that show the run; any may be missing.
struct RunSummaryParts {
    engine::UIImage* hero = nullptr;
    engine::UIText* heroName = nullptr;
    engine::UIText* timeText = nullptr;
    engine::UIText* killsText = nullptr;
    engine::UIText* coinsText = nullptr;

    // Fills the parts from the run, in the current language.
    void Show(const StageRunSummary& run) const;
};

class WinPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "WinPanel";
    engine::Button* restartBtn = nullptr;
    engine::Button* homeBtn = nullptr;
    engine::Button* nextBtn = nullptr;
    engine::UIText* levelText = nullptr;
    engine::UIText* unlockText = nullptr;
    RunSummaryParts run;
    // The stage that ended (its run is shown as the panel opens).
    StageRunRef stage;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void Restart();
    void GoHome();
    void Next();
    // The level Next plays: one past the level played, within the unlocked ones; 0 = none.
    static int NextLevelId();

private:
    bool unlockedNow = false;
};

class LostPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "LostPanel";
    engine::Button* reviveBtn = nullptr;
    engine::Button* restartBtn = nullptr;
    engine::Button* homeBtn = nullptr;
    engine::UIText* levelText = nullptr;
    RunSummaryParts run;
    // The stage that ended: its run is shown as the panel opens, and a watched video revives its player.
    StageRunRef stage;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void Revive();
    void Restart();
    void GoHome();
    bool WaitingForVideo() const { return waiting; }

private:
    void OnVideo(bool watched);
    bool waiting = false;
};

// Restart and home as both panels do them.
struct ResultActions {
    // False (and the stamina panel shown) when there is no stamina for it.
    static bool StartLevel(int level);
    static void GoHome();
};

}  // namespace nf
