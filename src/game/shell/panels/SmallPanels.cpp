/*
 * Wires the buttons of the shell's small windows and passes the player's choices on to UIManager
 * and AdShow. The show and hide overrides call the ShellPanel base before they send a placement,
 * except in ExitPanel, whose base call waits for the channel's answer. A reward travels from the
 * free button through AdVideo and OnVideo to the subclass's Grant, then the panel closes and the
 * alert goes out. Grant stores the new total in BrawnManager before it redraws the panels that
 * print it.
 */
#include "game/shell/panels/SmallPanels.h"

#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ClientIde.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/ShopPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nf {

namespace {
// Accepts a null button, so a layout that lacks one still gets its other handlers. Each call adds
// a subscription; binding the same button twice would run both functions on one click.
void Bind(engine::Button* b, std::function<void()> fn) {
    if (b) b->onClick.Subscribe(std::move(fn));
}
// Asks IsRegistered first because GetPanel would create a missing home panel just to redraw it.
void RefreshHome() {
    UIManager& ui = UIManager::Instance();
    if (ui.IsRegistered<MainPanel>()) ui.GetPanel<MainPanel>()->RefreshTexts();
}
}  // namespace

// [SECTION] stamina and coins

void RewardVideoPanel::Init() {
    // Copying the pointer lets the close handler work without touching the panel. It points to the
    // subclass's kPanelName literal, which lives as long as the program.
    const char* name = reward.panelName;
    Bind(noBtn, [name] { UIManager::Instance().HidePanelNamed(name); });
    engine::WeakRef<RewardVideoPanel> self(this);
    Bind(freeBtn, [this, self] {
        AdShow::AdVideo(reward.video, this, [self](bool ok) {
            if (RewardVideoPanel* p = self.Get()) p->OnVideo(ok);
        });
    });
}

void RewardVideoPanel::OnVideo(bool watched) {
    if (!watched) {
        AdShow::AdAlert(reward.failed);
        return;
    }
    // Copied first: closing may end the panel before the alert goes out.
    const Reward r = reward;
    // Grant is a virtual call on this panel, so it has to run while the panel still exists, before
    // the close below.
    Grant();
    UIManager::Instance().HidePanelNamed(r.panelName);
    AdShow::AdAlert(r.granted);
}

void RewardVideoPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void RewardVideoPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

BrawnPanel::BrawnPanel()
    : RewardVideoPanel({kPanelName, "Brawns", "alert.stamina_failed"_txt, "alert.stamina_granted"_txt}) {}

void BrawnPanel::Grant() {
    BrawnManager::Instance().AddBrawns(kReward);
    RefreshHome();
}

GetCoinsPanel::GetCoinsPanel()
    : RewardVideoPanel({kPanelName, "Coins", "alert.coins_failed"_txt, "alert.coins_granted"_txt}) {}

void GetCoinsPanel::Grant() {
    // Stored first: the refresh calls below carry no amount, so they can only show a total that is
    // already in place.
    BrawnManager::Instance().AddCoins(kReward);
    // The home panel is made (hidden) when it was not there, so its text is right when it shows.
    if (MainPanel* home = UIManager::Instance().GetPanel<MainPanel>()) home->RefreshTexts();
    // The shop and the upgrades re-read the coins when they open; open ones are redrawn now.
    if (ShopPanel* shop = UIManager::Instance().FindPanel<ShopPanel>()) shop->ChangeCoins();
    if (UpgradePanel* up = UIManager::Instance().FindPanel<UpgradePanel>()) up->ChangeCoins();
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
    // All four switches are hidden here, and ApplyChannel does not bring them back.
    for (engine::Button* b : {musicOpenBtn, musicCloseBtn, soundOpenBtn, soundCloseBtn})
        if (b) b->GetGameObject().SetActive(false);
    engine::WeakRef<SettingPanel> self(this);
    // The answer may arrive after this method returns; until ApplyChannel runs, the logout button
    // and the mail line keep the state the layout gave them.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([self](const ChannelObj& c) {
        if (SettingPanel* p = self.Get()) p->ApplyChannel(c);
    }));
}

void SettingPanel::ApplyChannel(const ChannelObj& c) {
    if (logoutBtn) logoutBtn->GetGameObject().SetActive(c.showLogout);
    if (email) {
        email->GetGameObject().SetActive(c.showMail);
        // Rebuilt from the translated label each time, so a second answer replaces the mail text
        // instead of adding to it.
        email->SetText(Tr("settings.email"_txt) + c.mail);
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
        // Closed before the quit request, so the question is not left open if the game keeps
        // running for a while.
        UIManager::Instance().HidePanel<ExitPanel>();
        AdShow::AdQuit();
    });
}

void ExitPanel::ShowPanel() {
    // Hidden until the host says whether it wants the game's own confirmation.
    GetGameObject().SetActive(false);
    engine::WeakRef<ExitPanel> self(this);
    // The first function shows the question, the second quits without asking. Only the first needs
    // the panel, so only it holds the weak reference.
    AdShow::AdQuitFrom(
        this,
        [self] {
            ExitPanel* p = self.Get();
            if (!p) return;
            AdShow::AdCom();
            // The qualified name calls the base version directly. A plain ShowPanel() would land
            // in this override again, hide the panel and ask the channel once more.
            p->ShellPanel::ShowPanel();
        },
        [] { AdShow::AdQuit(); });
}

void LogoutPanel::Init() {
    Bind(noBtn, [] { UIManager::Instance().HidePanel<LogoutPanel>(); });
    // Yes only sends the logout request; unlike the exit panel's yes, it does not hide the panel.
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
    UpdateContext(name, std::move(icon));
    GetAction = std::move(callback);
}

// Type 2 picks sprites[1], any other type sprites[0]. For example type 2 with count 10 shows "10"
// beside sprites[1]; if sprites holds just one entry, the index is out of range and a null picture
// is passed on instead.
void TipsPanel::UpdateContext(int type, int count, std::function<void()> callback) {
    const size_t i = type == 2 ? 1 : 0;
    UpdateContext(std::to_string(count), i < sprites.size() ? sprites[i] : nullptr);
    GetAction = std::move(callback);
}

// A null icon leaves the previous picture in place. GetAction is not touched here, so an action
// set earlier stays ready for the button.
void TipsPanel::UpdateContext(const std::string& name, Picture icon) {
    if (countText) countText->SetText(name);
    if (image && icon) image->SetSprite(std::move(icon));
}

void TipsPanel::OnGet() {
    // Taken out before it is called, so a repeated click cannot run it twice, and a new action set
    // from inside the call is not wiped afterwards. The explicit null is needed because a
    // moved-from std::function has no guaranteed state.
    std::function<void()> action = std::move(GetAction);
    GetAction = nullptr;
    if (action) action();
    UIManager::Instance().HidePanel<TipsPanel>();
}

}  // namespace nf
