/*
 * Shows the run's counters and decides what a press of the pause button does: refuse, hand over to
 * the shared opener, or toggle a pause of its own. Awake ties the stick to the active input, and
 * Init wires the button and fills in the coins. The held pause token tells a first press from a
 * second, so HidePanel and OnDestroy both give it back.
 */
#include "game/ui/GamePanel.h"

#include <string>

#include "game/services/BKMusic.h"
#include "game/shell/BrawnManager.h"
#include "game/ui/ScalingLabelBehavior.h"
#include "game/ui/VariableJoystick.h"
#include "game/ui/WorldSpaceTextManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace nf {

void GamePanel::SetPausePanelOpener(std::function<void()> open) { pausePanelOpener = std::move(open); }

void GamePanel::Awake() {
    BasePanel::Awake();
    input = HudInputTicket::Current();
    if (IInputManager* service = input.Live()) {
        service->onInputChanged.Subscribe(this, &GamePanel::OnInputChanged);
        // Applies the input already in use; the subscription covers later changes.
        ShowMoveBarFor(service->ActiveInput());
    }
}

void GamePanel::OnDestroy() {
    if (IInputManager* service = input.Live()) service->onInputChanged.Unsubscribe(this, &GamePanel::OnInputChanged);
    engine::PauseService::Release(interimPause);
}

void GamePanel::Init() {
    if (pauseBtn) {
        pauseBtn->playsClickSound = false;  // the press plays the button sound itself, once
        pauseBtn->onClick.Subscribe(this, &GamePanel::PauseButtonPressed);
    }
    ChangeCoins();
}

void GamePanel::PauseButtonPressed() {
    // The panel's own pause makes IsPaused() true, so a held interimPause skips this check;
    // otherwise the second press could not resume.
    if (!interimPause && !(pauseGate ? pauseGate->PauseAllowed() : !engine::PauseService::IsPaused())) {
        // A result panel, a level-up or chest window or a revive video already holds the game still, or
        // the player is falling: no pause opens over (or under) it.
        engine::Log::Info("GamePanel: the pause does not open now");
        return;
    }
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kButtonSound);
    if (pausePanelOpener) {
        pausePanelOpener();
        return;
    }
    if (interimPause) {
        engine::PauseService::Release(interimPause);
        return;
    }
    interimPause = engine::PauseService::Request(&GetGameObject(), "game panel pause");
    WorldSpaceTextManager* numbers = engine::FindObjectOfType<WorldSpaceTextManager>();  // the stage's layer
    if (numbers) numbers->ClearText();
}

void GamePanel::ShowPanel() {
    BasePanel::ShowPanel();
    GetGameObject().SetActive(true);
}

void GamePanel::HidePanel(std::function<void()> callback) {
    // Released before the hide starts, so the game does not stay paused once the button that
    // resumes it is gone.
    engine::PauseService::Release(interimPause);
    BasePanel::HidePanel(std::move(callback));
}

void GamePanel::ChangeCoins() {
    const int coins = BrawnManager::Instance().Coins();
    // The layout label is used only when its own text is linked; otherwise the plain text gets the
    // number.
    if (coinsLabel && coinsLabel->label) coinsLabel->SetAmount(coins);
    else if (conisText) conisText->SetText(std::to_string(coins));
}

void GamePanel::SetKills(int kills) {
    if (killsLabel && killsLabel->label) killsLabel->SetAmount(kills);
    else if (enemyText) enemyText->SetText(std::to_string(kills));
}

void GamePanel::OnInputChanged(InputType, InputType next) { ShowMoveBarFor(next); }

void GamePanel::ShowMoveBarFor(InputType active) {
    if (!moveBar) return;
    if (active == InputType::UIJoystick) moveBar->Show();
    else moveBar->Hide();
}

}  // namespace nf
