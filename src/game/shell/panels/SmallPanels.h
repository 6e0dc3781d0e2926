#pragma once
// The shell's small panels: stamina and coins for a rewarded video (BrawnPanel, GetCoinsPanel), the
// message (MsgPanel), settings (SettingPanel), exit and logout confirmations (ExitPanel, LogoutPanel),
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
#include "game/shell/panels/ShellPanel.h"
#include "platform/ui/Graphic.h"

namespace nf {

// Stamina for a video: +10 without a cap.
class BrawnPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "BrawnPanel";
    static constexpr int kReward = 10;
    engine::Button* noBtn = nullptr;
    engine::Button* freeBtn = nullptr;
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void OnVideo(bool watched);
};

// Coins for a video: +2000.
class GetCoinsPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "GetCoinsPanel";
    static constexpr int kReward = 2000;
    engine::Button* noBtn = nullptr;
    engine::Button* freeBtn = nullptr;
    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void OnVideo(bool watched);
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

class ExitPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "ExitPanel";
    engine::Button* noBtn = nullptr;
    engine::Button* yesBtn = nullptr;
    void Init() override;
    // Asks the channel; shows itself only when the host wants the game's confirmation.
    void ShowPanel() override;
};

class LogoutPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "LogoutPanel";
    engine::Button* noBtn = nullptr;
    engine::Button* yesBtn = nullptr;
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
