/*
 * Connects the stage to the game panel: kill and experience events are forwarded to the panel's
 * parts, and boss calls drive its warning and health bar. It also opens the ability, chest and
 * pause windows. Each opening subscribes to the window's closing events, shows it and detaches the
 * settings action; the closing handlers unsubscribe and attach the action again. The pause button,
 * the settings action and a move to the background all end in PauseButtonClick, which falls back
 * to the panel's own pause when no pause window is set.
 */
#include "game/ui/GameScreenBehavior.h"

#include "game/enemy/EnemiesSpawner.h"
#include "game/input/InputAsset.h"
#include "game/progression/ExperienceManager.h"
#include "game/services/EasingManager.h"
#include "game/ui/BossfightHealthbarBehavior.h"
#include "game/ui/ExperienceUI.h"
#include "game/ui/GamePanel.h"
#include "game/ui/VariableJoystick.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Pause.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

GamePanel* GameScreenBehavior::Panel() { return UIManager::Instance().GetPanel<GamePanel>(); }

// The gate may be set before or after the panel exists: an open panel gets it here, a later one in
// Awake from the kept pointer. The panel stores the raw pointer, so the gate must outlive it or be
// replaced first.
void GameScreenBehavior::SetPauseGate(const IPauseGate* gate) {
    pauseGate = gate;
    if (GamePanel* p = UIManager::Instance().FindPanel<GamePanel>()) p->SetPauseGate(gate);
}

bool GameScreenBehavior::PauseAllowed() const {
    return pauseGate ? pauseGate->PauseAllowed() : !engine::PauseService::IsPaused();
}

// [SECTION] life cycle

void GameScreenBehavior::Awake() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    if (openGamePanel) {
        // Opened in Awake so that the first kills and experience values, pushed in Start, have a
        // panel to land in.
        if (GamePanel* p = UIManager::Instance().ShowPanel<GamePanel>()) p->SetPauseGate(pauseGate);
    }
}

void GameScreenBehavior::Start() {
    EnemiesSpawner* s = engine::FindObjectOfType<EnemiesSpawner>();  // a stage has one
    if (s) {
        spawner = s;
        s->onKillsChanged.Subscribe(this, &GameScreenBehavior::OnKillsChanged);
        // Pushes the current count once, since the subscription reports only later changes.
        OnKillsChanged(s->EnemiesDiedCounter());
    }
    ExperienceManager* xp = ExperienceManager::Instance();  // the stage's
    if (xp) {
        experience = xp;
        xp->onProgressChanged.Subscribe(this, &GameScreenBehavior::OnProgressChanged);
        xp->onLevelTextChanged.Subscribe(this, &GameScreenBehavior::OnLevelTextChanged);
        OnProgressChanged(xp->Progress());
        // OnLevelTextChanged passes its number on unchanged, so the 1 is added here: Level() 0 is
        // shown as level 1.
        OnLevelTextChanged(xp->Level() + 1);
    }
    if (pauseButton) pauseButton->onClick.Subscribe(this, &GameScreenBehavior::PauseButtonClick);
    engine::Application::OnBackgroundChanged().Subscribe(this, &GameScreenBehavior::OnApplicationBackground);
    input = HudInputTicket::Current();
    AttachSettings();
}

void GameScreenBehavior::OnDestroy() {
    // This event belongs to the application and outlives the screen, so a subscription left behind
    // would call into a destroyed object.
    engine::Application::OnBackgroundChanged().Unsubscribe(this, &GameScreenBehavior::OnApplicationBackground);
    DetachSettings();
    // The spawner and the experience manager are looked up again because either may be gone before
    // this screen is.
    if (EnemiesSpawner* s = spawner.Get()) s->onKillsChanged.Unsubscribe(this, &GameScreenBehavior::OnKillsChanged);
    if (ExperienceManager* xp = experience.Get()) {
        xp->onProgressChanged.Unsubscribe(this, &GameScreenBehavior::OnProgressChanged);
        xp->onLevelTextChanged.Unsubscribe(this, &GameScreenBehavior::OnLevelTextChanged);
    }
    warnFade.Kill();
    topFade.Kill();
    // Only a screen that opened the panel itself takes it down.
    if (openGamePanel) UIManager::Instance().HidePanel<GamePanel>();
}

// [SECTION] counters

void GameScreenBehavior::OnKillsChanged(int kills) {
    if (GamePanel* p = Panel()) p->SetKills(kills);
}

void GameScreenBehavior::OnProgressChanged(float progress) {
    GamePanel* p = Panel();
    if (p && p->expUI) p->expUI->SetProgress(progress);
}

void GameScreenBehavior::OnLevelTextChanged(int level) {
    GamePanel* p = Panel();
    if (p && p->expUI) p->expUI->SetLevelText(level);
}

// [SECTION] show / hide

void GameScreenBehavior::Show(std::function<void()> onFinish) {
    if (canvas) canvas->SetEnabled(true);
    // Runs before Show returns, as there is no transition to wait for; Hide does the same.
    if (onFinish) onFinish();
}

void GameScreenBehavior::Hide(std::function<void()> onFinish) {
    if (canvas) canvas->SetEnabled(false);
    if (onFinish) onFinish();
}

bool GameScreenBehavior::IsShown() const { return canvas && canvas->IsEnabled(); }

// [SECTION] boss UI

void GameScreenBehavior::ShowBossfightWarning() {
    GamePanel* p = Panel();
    if (!p || !p->bossWarn) return;
    // A hide still fading would pull the alpha back to 0 and then switch the object off under the
    // new warning.
    warnFade.Kill();
    p->bossWarn->GetGameObject().SetActive(true);
    p->bossWarn->SetAlpha(0);
    warnFade = tw::DoFade(*p->bossWarn, 1, kFadeDuration);
}

void GameScreenBehavior::HideBossFightWarning() {
    GamePanel* p = Panel();
    if (p && p->bossWarn) {
        warnFade.Kill();
        // Held weakly because the panel may be destroyed during the fade; the callback then does
        // nothing.
        engine::WeakRef<engine::GameObject> warn(&p->bossWarn->GetGameObject());
        warnFade = tw::DoFade(*p->bossWarn, 0, kFadeDuration).OnComplete([warn] {
            if (engine::GameObject* go = warn.Get()) go->SetActive(false);
        });
    }
    if (topUI) {
        topFade.Kill();
        // The top UI stays faded out for the fight and comes back in HideBossHealthbar, so each
        // call here needs that one later, even when no health bar is linked.
        topFade = tw::DoFade(*topUI, 0, kFadeDuration);
    }
}

void GameScreenBehavior::ShowBossHealthBar(std::string_view displayName, std::string_view displayNameCh) {
    GamePanel* p = Panel();
    if (!p || !p->bossHealthbar) return;
    // The names are set before the bar is shown, so it does not appear with those of an earlier
    // boss.
    p->bossHealthbar->Init(displayName, displayNameCh);
    p->bossHealthbar->Show();
}

void GameScreenBehavior::HideBossHealthbar() {
    GamePanel* p = Panel();
    if (p && p->bossHealthbar) p->bossHealthbar->Hide();
    if (topUI) {
        topFade.Kill();
        topFade = tw::DoFade(*topUI, 1, kFadeDuration);
    }
}

void GameScreenBehavior::LinkBossToHealthbar(EnemyBehavior* boss) {
    GamePanel* p = Panel();
    if (p && p->bossHealthbar) p->bossHealthbar->SetBoss(boss);
}

// [SECTION] windows

bool GameScreenBehavior::ShowAbilitiesPanel(const AbilityList& abilities, bool isLevelUp) {
    // False tells the caller that nothing was opened, so no closing event will follow.
    if (!abilitiesWindow) {
        engine::Log::Warning("GameScreen: no ability window; {} abilities not offered", abilities.size());
        return false;
    }
    abilitiesWindow->SetData(abilities);
    // The lists appear only after kListsDelay, and the screen may be destroyed in the meantime,
    // hence the weak reference.
    engine::WeakRef<GameScreenBehavior> self(this);
    EasingManager::For(this).DoAfter(
        kListsDelay,
        [self] {
            if (GameScreenBehavior* s = self.Get())
                for (IAbilitiesIndicatorsList* l : s->abilitiesLists) {
                    l->Show();
                    l->Refresh();
                }
        },
        true);
    if (blackgroundTint) blackgroundTint->Show(false);
    // Both handlers are in place before Show, so no closing event can be missed. Each removes
    // itself when it runs; otherwise a second level-up would call it twice.
    abilitiesWindow->onPanelStartedClosing.Subscribe(this, &GameScreenBehavior::OnAbilitiesStartedClosing);
    abilitiesWindow->onPanelClosed.Subscribe(this, &GameScreenBehavior::OnAbilitiesClosed);
    abilitiesWindow->Show(isLevelUp);
    // With the action detached, the settings key cannot ask for a pause while the abilities are on
    // offer.
    DetachSettings();
    return true;
}

void GameScreenBehavior::OnAbilitiesStartedClosing() {
    if (abilitiesWindow)
        abilitiesWindow->onPanelStartedClosing.Unsubscribe(this, &GameScreenBehavior::OnAbilitiesStartedClosing);
    // The lists and the tint leave as the window starts to close, while the settings action waits
    // for OnAbilitiesClosed.
    for (IAbilitiesIndicatorsList* l : abilitiesLists) l->Hide();
    if (blackgroundTint) blackgroundTint->Hide(false);
}

void GameScreenBehavior::OnAbilitiesClosed() {
    if (abilitiesWindow) abilitiesWindow->onPanelClosed.Unsubscribe(this, &GameScreenBehavior::OnAbilitiesClosed);
    AttachSettings();
}

bool GameScreenBehavior::ShowChestWindow(int tierId, const AbilityList& abilities, const AbilityList& selected) {
    if (!chestWindow) {
        engine::Log::Warning("GameScreen: no chest window; the chest of tier {} is not shown", tierId);
        return false;
    }
    // Subscribed before opening and removed in OnChestClosed, so each opening gets one call.
    chestWindow->OnClosed.Subscribe(this, &GameScreenBehavior::OnChestClosed);
    chestWindow->OpenWindow(tierId, abilities, selected);
    DetachSettings();
    return true;
}

void GameScreenBehavior::OnChestClosed() {
    if (chestWindow) chestWindow->OnClosed.Unsubscribe(this, &GameScreenBehavior::OnChestClosed);
    AttachSettings();
}

void GameScreenBehavior::PauseButtonClick() {
    // This comes before the PauseAllowed check because the panel makes its own, which also lets a
    // second press end the pause it holds.
    if (!pauseWindow) {
        // The game's own pause window is not built: the shell's pause (the game panel's button) stands in.
        if (GamePanel* p = Panel()) p->PauseButtonPressed();
        return;
    }
    if (!PauseAllowed()) {
        // Something already holds the game still - a result panel, a level-up or chest window, a revive
        // video, a pause already open - or the player is falling: a pause would only stack one more
        // window over (or under) it.
        const std::vector<std::string> reasons = engine::PauseService::Reasons();
        // A gate can refuse while no pause is held, for example when the player is falling. The
        // list is then empty and back() must not be called on it; otherwise the last reason is
        // logged.
        engine::Log::Info("GameScreen: the pause does not open now (held by {})",
                          reasons.empty() ? std::string("nothing; the stage is ending") : reasons.back());
        return;
    }
    engine::Log::Info("隐藏摇杆");
    if (blackgroundTint) blackgroundTint->Show(false);
    pauseWindow->onStartedClosing.Subscribe(this, &GameScreenBehavior::OnPauseStartedClosing);
    pauseWindow->onClosed.Subscribe(this, &GameScreenBehavior::OnPauseClosed);
    pauseWindow->Open();
    // Attached again in OnPauseClosed, once the window has fully closed.
    DetachSettings();
}

void GameScreenBehavior::OnApplicationBackground(bool inBackground) {
    // Coming back to the foreground does nothing here, so the player resumes by hand.
    if (inBackground) PauseButtonClick();
}

void GameScreenBehavior::OnPauseStartedClosing() {
    if (pauseWindow) pauseWindow->onStartedClosing.Unsubscribe(this, &GameScreenBehavior::OnPauseStartedClosing);
    if (blackgroundTint) blackgroundTint->Hide(false);
}

void GameScreenBehavior::OnPauseClosed() {
    if (pauseWindow) pauseWindow->onClosed.Unsubscribe(this, &GameScreenBehavior::OnPauseClosed);
    // The input only decides whether a line is logged; the stick itself is shown and hidden by the
    // game panel.
    IInputManager* service = input.Live();
    if (service && service->ActiveInput() == InputType::UIJoystick) engine::Log::Info("显示摇杆");
    AttachSettings();
}

// [SECTION] settings action

void GameScreenBehavior::AttachSettings() {
    // The flag keeps the subscription single when several closings attach in a row. If no input
    // asset is available it stays false, so the next call tries again.
    if (settingsAttached) return;
    IInputManager* service = input.Live();
    InputAsset* asset = service ? service->InputAsset() : nullptr;
    if (!asset) return;
    asset->UI.Settings.performed.Subscribe(this, &GameScreenBehavior::OnSettings);
    settingsAttached = true;
}

void GameScreenBehavior::DetachSettings() {
    if (!settingsAttached) return;
    // Cleared before the lookup, so the screen counts as detached even when the input service is
    // already gone, and a later attach can subscribe anew.
    settingsAttached = false;
    IInputManager* service = input.Live();
    InputAsset* asset = service ? service->InputAsset() : nullptr;
    if (asset) asset->UI.Settings.performed.Unsubscribe(this, &GameScreenBehavior::OnSettings);
}

void GameScreenBehavior::OnSettings(const engine::InputActionContext&) {
    // The same as a tap on the pause button.
    if (pauseButton) pauseButton->Press();
    else PauseButtonClick();
}

}  // namespace nf
