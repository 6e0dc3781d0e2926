#pragma once
// PauseWindowBehavior: the game's own pause window (the in-stage screen's IPauseWindow) - continue, exit
// to the menu, the held abilities, and sound, music and vibration switches.
//
// - Open(): pauses the game (a request on the pause service held by the window), activates it and fades
//   it in over 0.3 s of real time; the switches show the current settings (sound and music on unless
//   their volume is 0, vibration as saved); every held-abilities list is shown and refreshed. On the next
//   frame the selection moves to the sound switch and the "Back" action closes the window (not in the
//   frame of the press that opened it). While open, leaving the touch stick for keys or a gamepad selects
//   the sound switch again (on the next frame).
// - Close() (continue, or "Back"): onStartedClosing at once, a 0.3 s fade out; then the window
//   deactivates, the pause is released, "Back" and the input changes are let go, and onClosed is raised.
// - Exit: the pause is released, the stage record stops playing and the stage returns to the menu
//   (GameController::LoadMainMenu).
// - Switches: sound / music set their volume to 1 or 0 (IAudioManager), vibration its flag
//   (IVibrationManager); without the service a switch changes nothing.
// Destroyed: its pause and subscriptions end with it.
#include <vector>

#include "game/input/InputType.h"
#include "game/vocabulary/GameScreenWindows.h"
#include "game/ui/HudInput.h"
#include "platform/core/Component.h"
#include "platform/core/Pause.h"
#include "platform/input/InputActions.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
class Toggle;
}  // namespace engine

namespace nf {

class StageSave;

class PauseWindowBehavior : public engine::Component, public IPauseWindow {
public:
    static constexpr float kFadeDuration = 0.3f;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Button* exitButton = nullptr;
    std::vector<IAbilitiesIndicatorsList*> pauseAbilitiesLists;
    engine::Toggle* soundToggle = nullptr;
    engine::Toggle* musicToggle = nullptr;
    engine::Toggle* vibrationToggle = nullptr;

    void Open() override;
    void Close();
    bool IsOpen() const { return open; }
    bool IsClosing() const { return closing; }

    void OnContinueButton();
    void OnExitButton();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SyncToggles();
    void OnSound(bool on);
    void OnMusic(bool on);
    void OnVibration(bool on);
    void OnBack(const engine::InputActionContext& ctx);
    void OnInputChanged(InputType previous, InputType next);
    void SelectFirstControl();
    void Unsubscribe();

    engine::tween::Tween fade;
    engine::PauseToken pause;
    HudInputTicket input;
    bool open = false;
    bool closing = false;
    bool inputSubscribed = false;
    bool backSubscribed = false;
};

}  // namespace nf
