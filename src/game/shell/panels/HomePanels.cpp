/*
 * Runs the loading screens, the home screen, and the level choice with its unlock offer. The
 * loading panels share one timed sequence that passes control on through a callback at its end.
 * The home opens the other panels from its buttons and each frame keeps the icon ad and the
 * stamina countdown current. Pressing a level checks stamina and lock, pays, stores the choice and
 * only then asks for the loading scene. Answers from the host may come after a panel is gone, so
 * their callbacks hold weak references.
 */
#include "game/shell/panels/HomePanels.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/flow/StageSave.h"
#include "game/shell/AdViews.h"
#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ClientIde.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/RewardPanels.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/ShellScenes.h"
#include "game/shell/panels/ShopPanels.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;
using engine::Log;

namespace {
// Parts a template leaves unset stay null; Bind and ShowObject skip them, so callers need no
// checks.
void Bind(engine::Button* b, std::function<void()> fn) {
    if (b) b->onClick.Subscribe(std::move(fn));
}
void ShowObject(engine::Component* c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}
}  // namespace

// [SECTION] loading screens

void LoadingPanelBase::RunLoading(int picture, const char* noPictureLog, std::function<void()> done) {
    AdShow::AdLoad();
    // Shared by the picture answer and the tween callbacks, each of which checks that the panel
    // still lives before touching it.
    engine::WeakRef<LoadingPanelBase> self(this);
    const std::string missing(noPictureLog);
    ClientIdeSystem::Control(ClientIde::Img, picture, this, ClientIdeSystem::PictureCallback([self, missing](Picture p) {
        LoadingPanelBase* panel = self.Get();
        if (!panel) return;
        if (p && panel->bgImg) {
            Log::Info("已获得图片");
            panel->bgImg->SetSprite(std::move(p));
            panel->bgImg->SetColor(engine::Color::White());
        } else {
            Log::Info("{}", missing);
        }
    }));
    // The sequence does not wait for the picture: a late one simply replaces the background while
    // the bar is filling.
    loading = true;
    if (progress) progress->SetActive(false);
    if (slider) slider->SetValueWithoutNotify(0);
    // Seconds the bar takes: a loadSpeed of 0.5 gives 2 s. The floor of 0.05 avoids a division by
    // zero and caps the fill at 20 s.
    const float fill = 1.f / std::max(0.05f, loadSpeed);
    // With all parts set, the timeline is a 0.5 s pause, then the fades (1 s) and the fill side by
    // side. A fill of 2 s thus completes after about 2.5 s.
    tw::Tween seq = tw::Sequence();
    seq.AppendInterval(0.5f);
    seq.AppendCallback([self] {
        LoadingPanelBase* p = self.Get();
        if (!p) return;
        if (p->progress) p->progress->SetActive(true);
        // Made transparent at the moment the bar appears, so the fades that follow start from
        // nothing.
        for (engine::UIImage* img : {p->backImg, p->fillImg})
            if (img) img->SetColor(img->GetColor().WithAlpha(0));
    });
    if (backImg) seq.Append(tw::DoFade(*backImg, 1.f, 1.f));
    if (fillImg) seq.Join(tw::DoFade(*fillImg, 1.f, 1.f));
    // Joined to the fades, so the bar moves while it appears; without a slider an equally long
    // pause keeps the loading time.
    if (slider) seq.Join(tw::DoValue(*slider, 1.f, fill));
    else seq.AppendInterval(fill);
    // `done` runs only if the panel still lives, and after AdLoadEnd, because it may switch scenes
    // or hide this panel.
    seq.OnComplete([self, done = std::move(done)] {
        LoadingPanelBase* p = self.Get();
        if (!p) return;
        p->loading = false;
        AdShow::AdLoadEnd();
        if (done) done();
    });
    // Real time, so a loading screen finishes even when the game is paused.
    seq.SetTarget(&GetGameObject()).SetUpdate(true);
}

void LoadingPanelBase::Update() {
    if (!loadText || !slider) return;
    // Rounded to the nearest percent: 0.456 shows as 46.
    const int percent = static_cast<int>(std::lround(slider->GetValue() * 100.f));
    loadText->SetText(TrFormat("loading.progress"_txt, percent));
}

void StartPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdHome();
}

void StartPanel::Init() {
    RunLoading(1, "未获得开始页面图片", [] {
        // The scene load is requested first; the panel then fades out over it while the load goes
        // on.
        engine::SceneManager::LoadSceneAsync(kMainSceneName);
        UIManager::Instance().HidePanel<StartPanel>();
    });
}

void LoadPanel::SetDestination(int level) {
    // Levels count from 1, so 0 or less means the way back to the home screen.
    if (level > 0) {
        if (stageImage) stageImage->SetSprite(ShellRules::LevelPicture(level));
        if (titleText)
            titleText->SetText(TrFormat("level.number"_txt, level) + "  " + ShellRules::LevelName(level));
        if (tipText)
            tipText->SetText(Tr("loading.stage_tip"_txt));
    } else {
        if (stageImage) stageImage->SetSprite("portraits/knight");
        if (titleText) titleText->SetText(Tr("loading.home_title"_txt));
        if (tipText) tipText->SetText(Tr("loading.home_tip"_txt));
    }
}

void LoadPanel::GoMain(std::function<void()> callback) {
    // The hide is started before the caller's callback runs, so the callback may switch scenes
    // without dealing with this panel.
    RunLoading(2, "未获得加载页面图片", [cb = std::move(callback)] {
        UIManager::Instance().HidePanel<LoadPanel>();
        if (cb) cb();
    });
}

// [SECTION] home panel

void MainPanel::Init() {
    ShellRules::FirstRunGrant();
    engine::WeakRef<MainPanel> self(this);
    // Until the host answers, both buttons keep the state the template gave them.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([self](const ChannelObj& c) {
        MainPanel* p = self.Get();
        if (!p) return;
        ShowObject(p->moveBtn, c.moreGames);
        ShowObject(p->privacyBtn, c.ysclBtn);
    }));
    // The button handlers capture the run-wide manager itself through this reference, so they stay
    // valid after Init returns.
    UIManager& ui = UIManager::Instance();
    Bind(playBtn, [&ui] { ui.ShowPanel<LevelPanel>(); });
    Bind(privacyBtn, [] { AdShow::AdYscl(); });
    Bind(moveBtn, [] { AdShow::AdMore(); });
    Bind(settingBtn, [&ui] { ui.ShowPanel<SettingPanel>(); });
    Bind(coinsBtn, [&ui] { ui.ShowPanel<GetCoinsPanel>(); });
    Bind(brawnBtn, [&ui] { ui.ShowPanel<BrawnPanel>(); });
    Bind(sidebarBtn, [&ui] { ui.ShowPanel<SidebarPanel>(); });
    Bind(shopBtn, [&ui] { ui.ShowPanel<ShopPanel>(); });
    Bind(upBtn, [&ui] { ui.ShowPanel<UpgradePanel>(); });
    Bind(packBtn, [&ui] { ui.ShowPanel<PackPanel>(); });
    Bind(signBtn, [&ui] { ui.ShowPanel<SignPanel>(); });
    Bind(turnBtn, [&ui] { ui.ShowPanel<TurnPanel>(); });
    RefreshTexts();
}

void MainPanel::RefreshTexts() {
    BrawnManager& b = BrawnManager::Instance();
    if (coins) coins->SetText(std::to_string(b.Coins()));
    if (brawns) brawns->SetText(fmt::format("{}/{}", b.Brawns(), b.BrawnsMax));
}

void MainPanel::Update() {
    // The host's mini icon ad belongs to the home screen: it steps aside while another panel covers it
    // and comes back (as the host left it) when the home is on top again.
    if (ShellNavigator* nav = ShellNavigator::Instance()) {
        const bool covered = nav->TopModal() != &GetGameObject();
        if (ADCanvasIconInfo* icon = engine::FindObjectOfType<ADCanvasIconInfo>(true); icon && icon->Icon_NativeGroup) {
            engine::GameObject* group = icon->Icon_NativeGroup;
            // Only a group that was showing is switched off and remembered. One the host had
            // hidden itself leaves iconStepsAside false and is not brought back when the home is
            // on top again.
            if (covered && group->ActiveSelf()) {
                group->SetActive(false);
                iconStepsAside = true;
            } else if (!covered && iconStepsAside) {
                group->SetActive(true);
                iconStepsAside = false;
            }
        }
    }
    // Ticked before Brawns() is read below, so the countdown is shown or hidden by the stamina as
    // it stands after this tick.
    const StaminaTick t = ShellRules::RegenerateStamina();
    timeSpan = t.elapsed;
    BrawnManager& b = BrawnManager::Instance();
    if (brawnsTime) {
        const bool show = b.Brawns() < b.BrawnsMax;
        // Compared first, so the object is switched only when the state changes, not every frame.
        if (brawnsTime->GetGameObject().ActiveSelf() != show) brawnsTime->GetGameObject().SetActive(show);
        if (show) brawnsTime->SetText(ShellRules::ElapsedLabel(t.elapsed));
    }
    // The currency labels are rewritten only on a tick that reports timerReset, which spares
    // building the strings each frame.
    if (t.timerReset) RefreshTexts();
}

void MainPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    if (bgImg) {
        // Starts transparent, so every showing of the home fades its background in again.
        bgImg->SetColor(bgImg->GetColor().WithAlpha(0));
        engine::WeakRef<MainPanel> self(this);
        ClientIdeSystem::Control(ClientIde::Img, 3, this, ClientIdeSystem::PictureCallback([self](Picture p) {
            MainPanel* m = self.Get();
            if (!m || !m->bgImg) return;
            if (p) {
                // The host's picture replaces the game's own background layer and fades in fully.
                m->bgImg->SetColor(engine::Color(1, 1, 1, m->bgImg->GetColor().a));
                m->bgImg->SetSprite(std::move(p));
                // Kept in the panel for later showings too. An answer that arrives while Control
                // is still running also reaches the fade started below, which reads bgAlpha.
                m->bgAlpha = 1.f;
                tw::DoFade(*m->bgImg, 1.f, 1.f).SetEase(tw::Ease::OutCirc).SetUpdate(true);
            } else {
                Log::Info("未获得主菜单页面图片");
            }
        }));
        tw::DoFade(*bgImg, bgAlpha, 1.f).SetEase(tw::Ease::OutCirc).SetUpdate(true);
    }
    AdShow::AdHome();
}

void MainPanel::HidePanel(std::function<void()> callback) {
    // Leaving the home takes its icon ad along; the next home asks the host for a new one.
    if (ADCanvasIconInfo* icon = engine::FindObjectOfType<ADCanvasIconInfo>(true); icon && icon->Icon_NativeGroup)
        icon->Icon_NativeGroup->SetActive(false);
    // Forgotten here, so that a later Update does not switch on an icon that belonged to the home
    // just left.
    iconStepsAside = false;
    // Switched off before the base hide, so the home disappears at once and its Update stops.
    GetGameObject().SetActive(false);
    ShellPanel::HidePanel(std::move(callback));
}

// [SECTION] level panel

void LevelPanel::Init() {
    save = ShellRules::StageRecord();
    Bind(CloseBtn, [] { UIManager::Instance().HidePanel<LevelPanel>(); });
    Bind(prevBtn, [this] { PagePrev(); });
    Bind(nextBtn, [this] { PageNext(); });
    Bind(unlockBtn, [this] { UnLocked(); });
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        // Copied into the handler, so each button keeps its own level: index 0 starts level 1.
        const int level = static_cast<int>(i) + 1;
        Bind(levelButtons[i], [this, level] { GetClickLevelID(level); });
    }
    SetUnLockingStatus();
    ShowPage(0);
}

void LevelPanel::SetUnLockingStatus() {
    const int unlocked = ShellRules::UnlockedLevels();
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        engine::Button* b = levelButtons[i];
        if (!b) continue;
        // With 3 levels unlocked, indices 0 to 2 (levels 1 to 3) can be pressed and the rest
        // cannot.
        const bool open = static_cast<int>(i) < unlocked;
        b->SetInteractable(open);
        engine::Transform& t = b->GetTransform();
        // The second child is visible only on a closed level. Buttons with fewer than two children
        // are left alone, as GetChild(1) needs one to exist.
        if (t.GetChildCount() > 1) t.GetChild(1)->GetGameObject().SetActive(!open);
    }
    // Once every button on the panel is open there is nothing left to unlock, so the button goes
    // away.
    if (unlockBtn) unlockBtn->GetGameObject().SetActive(unlocked < static_cast<int>(levelButtons.size()));
}

void LevelPanel::GetClickLevelID(int levelID) {
    BrawnManager& b = BrawnManager::Instance();
    // Tested before the lock, so without stamina even a locked level leads to the stamina panel.
    // Nothing has been paid at this point.
    if (b.Brawns() <= 0) {
        UIManager::Instance().ShowPanel<BrawnPanel>();
        return;
    }
    // Must come before PayStageStart, so a refused level costs nothing. The buttons are already
    // disabled, but the method is public to other callers through its id.
    if (levelID < 1 || levelID > ShellRules::UnlockedLevels()) {
        Log::Warning("level {} is locked", levelID);
        return;
    }
    // The payment, the chosen level and the reset record are all in place before the load is
    // requested, so the next scene finds a fresh run of this level.
    ShellRules::PayStageStart();
    b.tempLevelId = levelID;
    ShellRules::ResetStageRecordForLevel(levelID);
    engine::SceneManager::LoadSceneAsync(kLoadSceneName);
}

void LevelPanel::ShowPage(int index) {
    const int n = static_cast<int>(pages.size());
    if (n == 0) return;
    // Wraps in both directions. With 3 pages, index 3 gives 0; index -1 gives -1 % 3 = -1, then 2.
    // The added n is needed because % keeps the sign in C++.
    pageIndex = ((index % n) + n) % n;
    for (int i = 0; i < n; ++i)
        if (pages[i]) pages[i]->SetActive(i == pageIndex);
    for (size_t i = 0; i < pageDots.size(); ++i)
        if (pageDots[i])
            pageDots[i]->SetColor(static_cast<int>(i) == pageIndex ? engine::Color(1.f, 0.83f, 0.3f, 1.f)
                                                                   : engine::Color(1, 1, 1, 0.35f));
    // A single page has nowhere to turn to, so both arrows are hidden.
    const bool several = n > 1;
    ShowObject(prevBtn, several);
    ShowObject(nextBtn, several);
}

void LevelPanel::PageNext() {
    ShowPage(pageIndex + 1);
    AdShow::AdCom();
}

void LevelPanel::PagePrev() {
    ShowPage(pageIndex - 1);
    AdShow::AdCom();
}

void LevelPanel::UnLocked() { UIManager::Instance().ShowPanel<UnlockPanel>(); }

void LevelPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdLevelChoose();
}

void LevelPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    // Requested as soon as the hide has been started, without waiting for its callback.
    AdShow::AdHome();
}

// [SECTION] unlock panel

void UnlockPanel::Init() {
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<UnlockPanel>(); });
    Bind(unLockBtn, [this] {
        // Resolved only when the video answers, since the panel may have been destroyed by then.
        engine::WeakRef<UnlockPanel> self(this);
        AdShow::AdVideo("unLock", this, [self](bool ok) {
            if (UnlockPanel* p = self.Get()) p->OnVideo(ok);
        });
    });
}

void UnlockPanel::OnVideo(bool watched) {
    // The panel stays open after an unfinished video, so the player can try again.
    if (!watched) {
        AdShow::AdAlert("alert.unlock_failed"_txt);
        return;
    }
    ShellRules::UnlockNextLevel();
    UIManager& ui = UIManager::Instance();
    // GetPanel would create a level panel if none were registered, so that is asked first. The
    // refresh must follow UnlockNextLevel, as it reads the new count.
    if (ui.IsRegistered<LevelPanel>()) ui.GetPanel<LevelPanel>()->SetUnLockingStatus();
    ui.HidePanel<UnlockPanel>();
    AdShow::AdAlert("alert.unlocked"_txt);
}

void UnlockPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

}  // namespace nf
