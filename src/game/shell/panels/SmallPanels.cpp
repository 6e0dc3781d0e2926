/*
 * Wires the shell's small dialogs to the panel manager, the host calls in AdShow and the player's
 * balances. Init subscribes the buttons; the ShowPanel and HidePanel overrides, ExitPanel's aside,
 * run the base behaviour and then report the placement. A reward goes from the button to Video and
 * back into the panel's OnVideo, which pays, refreshes the home texts and closes. TipsPanel
 * instead keeps a caller's action until its button is pressed.
 */
#include "game/shell/panels/SmallPanels.h"

#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ClientIde.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ShellRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nf {

namespace {
// A null button is skipped, so a layout may leave one out.
void Bind(engine::Button* b, std::function<void()> fn) {
    if (b) b->onClick.Subscribe(std::move(fn));
}
// P needs an OnVideo(bool). The answer may arrive after the panel is destroyed, so the callback
// holds a weak reference; in that case OnVideo is not reached and nothing is paid.
template <class P>
void Video(P* panel, const char* reward) {
    engine::WeakRef<P> self(panel);
    AdShow::AdVideo(reward, panel, [self](bool ok) {
        if (P* p = self.Get()) p->OnVideo(ok);
    });
}
void RefreshHome() {
    UIManager& ui = UIManager::Instance();
    if (ui.IsRegistered<MainPanel>()) ui.GetPanel<MainPanel>()->RefreshTexts();
}
}  // namespace

// [SECTION] stamina and coins

void BrawnPanel::Init() {
    Bind(noBtn, [] { UIManager::Instance().HidePanel<BrawnPanel>(); });
    Bind(freeBtn, [this] { Video(this, "Brawns"); });
}

void BrawnPanel::OnVideo(bool watched) {
    // A false answer pays nothing and leaves the panel open, so the player can try again.
    if (!watched) {
        AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
        return;
    }
    BrawnManager::Instance().AddBrawns(kReward);
    RefreshHome();
    UIManager::Instance().HidePanel<BrawnPanel>();
    // The amount is spelled out in both texts, so a change to kReward must be made here too.
    AdShow::AdAlert("恭喜成功领取10体力!", "Congratulations on successfully get 10 brawns!");
}

void BrawnPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

void GetCoinsPanel::Init() {
    Bind(noBtn, [] { UIManager::Instance().HidePanel<GetCoinsPanel>(); });
    Bind(freeBtn, [this] { Video(this, "Coins"); });
}

void GetCoinsPanel::OnVideo(bool watched) {
    if (!watched) {
        AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
        return;
    }
    BrawnManager::Instance().AddCoins(kReward);
    // The home panel is made (hidden) when it was not there, so its text is right when it shows.
    if (MainPanel* home = UIManager::Instance().GetPanel<MainPanel>()) home->RefreshTexts();
    UIManager::Instance().HidePanel<GetCoinsPanel>();
    // These texts also repeat kReward as plain digits; keep them equal.
    AdShow::AdAlert("恭喜成功领取2000金币!", "Congratulations on successfully get 2000 coins!");
}

void GetCoinsPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void GetCoinsPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

// [SECTION] message

void MsgPanel::Init() {
    Bind(okBtm, [] {
        // Only the base scale: a window that holds a pause keeps the game paused (pause service).
        ShellRules::ResumeTime();
        UIManager::Instance().HidePanel<MsgPanel>();
    });
}

void MsgPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdInGame();
}

void MsgPanel::SetMessage(const std::string& text) {
    if (message) message->SetText(text);
}

// [SECTION] settings, exit, logout, side bar

void SettingPanel::Init() {
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<SettingPanel>(); });
    Bind(exitBtn, [] { UIManager::Instance().ShowPanel<ExitPanel>(); });
    Bind(logoutBtn, [] { UIManager::Instance().ShowPanel<LogoutPanel>(); });
    // The four music and sound buttons are hidden and get no click handlers here.
    for (engine::Button* b : {musicOpenBtn, musicCloseBtn, soundOpenBtn, soundCloseBtn})
        if (b) b->GetGameObject().SetActive(false);
    engine::WeakRef<SettingPanel> self(this);
    // The channel's answer comes through a callback, so the panel is reached by weak reference in
    // case it is gone by then.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([self](const ChannelObj& c) {
        if (SettingPanel* p = self.Get()) p->ApplyChannel(c);
    }));
}

// Logout and mail visibility follow the channel's flags; until this runs, Init leaves both as the
// layout set them.
void SettingPanel::ApplyChannel(const ChannelObj& c) {
    if (logoutBtn) logoutBtn->GetGameObject().SetActive(c.showLogout);
    if (email) {
        email->GetGameObject().SetActive(c.showMail);
        email->SetText(AdShow::AdFanYi("客服邮箱:", "Email:") + c.mail);
    }
}

void SettingPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void SettingPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

void ExitPanel::Init() {
    Bind(noBtn, [] { UIManager::Instance().HidePanel<ExitPanel>(); });
    Bind(yesBtn, [] {
        UIManager::Instance().HidePanel<ExitPanel>();
        AdShow::AdQuit();
    });
}

void ExitPanel::ShowPanel() {
    // Hidden until the host says whether it wants the game's own confirmation.
    GetGameObject().SetActive(false);
    engine::WeakRef<ExitPanel> self(this);
    // The first callback opens the confirmation, the second quits without it.
    AdShow::AdQuitFrom(
        this,
        [self] {
            ExitPanel* p = self.Get();
            if (!p) return;
            AdShow::AdCom();
            // The qualified call skips this class's override, which would ask the host again
            // instead of opening the panel.
            p->ShellPanel::ShowPanel();
        },
        [] { AdShow::AdQuit(); });
}

void LogoutPanel::Init() {
    Bind(noBtn, [] { UIManager::Instance().HidePanel<LogoutPanel>(); });
    // Unlike the exit confirmation, Yes does not hide this panel before calling the host.
    Bind(yesBtn, [] { AdShow::AdLogout(); });
}

void LogoutPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void LogoutPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

void SidebarPanel::Init() {
    Bind(okBtm, [] {
        AdShow::AdSideBar();
        UIManager::Instance().HidePanel<SidebarPanel>();
    });
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<SidebarPanel>(); });
}

void SidebarPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdInGame();
}

// [SECTION] reward notice

void TipsPanel::Init() { Bind(getBtn, [this] { OnGet(); }); }

void TipsPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void TipsPanel::UpdateContext(const std::string& name, Picture icon, std::function<void()> callback) {
    // The two-argument overload leaves any stored action alone, so the action is replaced
    // separately below.
    UpdateContext(name, std::move(icon));
    GetAction = std::move(callback);
}

void TipsPanel::UpdateContext(int type, int count, std::function<void()> callback) {
    // Type 2 takes sprites[1], every other value sprites[0]: type 2 with count 10 shows "10" and
    // the stamina picture. If the list is too short, the image keeps its current sprite.
    const size_t i = type == 2 ? 1 : 0;
    UpdateContext(std::to_string(count), i < sprites.size() ? sprites[i] : nullptr);
    GetAction = std::move(callback);
}

void TipsPanel::UpdateContext(const std::string& name, Picture icon) {
    if (countText) countText->SetText(name);
    if (image && icon) image->SetSprite(std::move(icon));
}

void TipsPanel::OnGet() {
    // Taken out before it runs, so a second press cannot run it twice, and a new callback stored
    // by the action itself is not wiped.
    std::function<void()> action = std::move(GetAction);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    GetAction = nullptr;
    if (action) action();
    UIManager::Instance().HidePanel<TipsPanel>();
}

}  // namespace nf
