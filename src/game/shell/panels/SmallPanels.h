#pragma once
// The shell's small panels: stamina and coins for a rewarded video (BrawnPanel, GetCoinsPanel: one
// RewardVideoPanel each), the message (MsgPanel), settings (SettingPanel), exit and logout confirmations
// (ExitPanel, LogoutPanel: ConfirmPanels),
// the side-bar offer (SidebarPanel) and the reward notice (TipsPanel).
//
// Videos are the host's "TestADShowVideo" with the reward's name; the answer is bound to the panel, so
// a panel closed before the answer is never touched. Success and failure are told through the host's
// alert in the current language. Every panel opened or closed sends its advertisement placement
// (AdShow). The exit panel asks the channel first: with the host's own exit confirmation wanted
// (showExit) it shows itself, otherwise the game quits at once. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "game/shell/ClientIdeMessage.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/ShellPanel.h"
#include "platform/ui/Graphic.h"

namespace nf {

// A reward for watching a video. No closes the panel; free asks the host for the video with the
// reward's name. Watched: the reward is granted (Grant), the panel closes and the host tells the success;
// not watched: the host tells the failure and the panel stays. Show sends the common placement, hide the
// home one.
class RewardVideoPanel : public ShellPanel {
public:
    engine::Button* noBtn = nullptr;
    engine::Button* freeBtn = nullptr;
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void OnVideo(bool watched);

protected:
    struct Reward {
        const char* panelName;  // the panel's own name, to close it
        const char* video;      // the reward's name in the host's video request
        TextKey failed, granted;
    };
    explicit RewardVideoPanel(Reward r) : reward(r) {}
    // Adds the reward and refreshes the screens that show it.
    virtual void Grant() = 0;

private:
    Reward reward;
};

// Stamina for a video: +10 without a cap.
class BrawnPanel final : public RewardVideoPanel {
public:
    static constexpr const char* kPanelName = "BrawnPanel";
    static constexpr int kReward = 10;
    BrawnPanel();

protected:
    void Grant() override;
};

// Coins for a video: +2000.
class GetCoinsPanel final : public RewardVideoPanel {
public:
    static constexpr const char* kPanelName = "GetCoinsPanel";
    static constexpr int kReward = 2000;
    GetCoinsPanel();

protected:
    void Grant() override;
};

class MsgPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "MsgPanel";
    engine::UIText* message = nullptr;
    engine::Button* okBtm = nullptr;
    void Init() override;
    void ShowPanel() override;
    void SetMessage(const std::string& text);
};

class SettingPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "SettingPanel";
    engine::Button* closeBtn = nullptr;
    engine::Button* musicOpenBtn = nullptr;
    engine::Button* musicCloseBtn = nullptr;
    engine::Button* soundOpenBtn = nullptr;
    engine::Button* soundCloseBtn = nullptr;
    engine::Button* exitBtn = nullptr;
    engine::Button* logoutBtn = nullptr;
    engine::UIText* email = nullptr;
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void ApplyChannel(const ChannelObj& c);
};

// A question with a yes and a no (the safe answer).
class ConfirmPanel : public ShellPanel {
public:
    engine::Button* noBtn = nullptr;
    engine::Button* yesBtn = nullptr;
};

class ExitPanel final : public ConfirmPanel {
public:
    static constexpr const char* kPanelName = "ExitPanel";
    void Init() override;
    // Asks the channel; shows itself only when the host wants the game's confirmation.
    void ShowPanel() override;
};

class LogoutPanel final : public ConfirmPanel {
public:
    static constexpr const char* kPanelName = "LogoutPanel";
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
};

class SidebarPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "SidebarPanel";
    engine::Button* okBtm = nullptr;
    engine::Button* closeBtn = nullptr;
    void Init() override;
    void ShowPanel() override;
};

class TipsPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "TipsPanel";
    engine::UIImage* image = nullptr;
    engine::UIText* countText = nullptr;
    engine::Button* getBtn = nullptr;
    std::vector<Picture> sprites;  // [0] coins, [1] stamina (type 2)
    std::function<void()> GetAction;

    void Init() override;
    void ShowPanel() override;
    void UpdateContext(const std::string& name, Picture icon, std::function<void()> callback);
    void UpdateContext(int type, int count, std::function<void()> callback);
    void UpdateContext(const std::string& name, Picture icon);
    void OnGet();
};

}  // namespace nf
