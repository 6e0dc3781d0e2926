/*
 * Runs the pause window from opening to closing, holding one pause token for as long as it is up.
 * Open takes the token, starts the fade and subscribes to input; Close plays the fade backwards
 * and leaves the teardown to its completion step. The open and closing flags tell deferred
 * callbacks whether they still apply, and the two subscription flags keep each handler attached at
 * most once. Leaving for the menu takes a separate path that skips the closing fade and its
 * events.
 */
#include "game/ui/PauseWindow.h"

#include "game/flow/GameController.h"
#include "game/input/InputAsset.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "game/services/EasingManager.h"
#include "game/services/IAudioManager.h"
#include "game/services/IVibrationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

void PauseWindowBehavior::Awake() {
    if (continueButton) continueButton->onClick.Subscribe(this, &PauseWindowBehavior::OnContinueButton);
    if (exitButton) exitButton->onClick.Subscribe(this, &PauseWindowBehavior::OnExitButton);
    if (soundToggle) soundToggle->onValueChanged.Subscribe(this, &PauseWindowBehavior::OnSound);
    if (musicToggle) musicToggle->onValueChanged.Subscribe(this, &PauseWindowBehavior::OnMusic);
    if (vibrationToggle) vibrationToggle->onValueChanged.Subscribe(this, &PauseWindowBehavior::OnVibration);
}

void PauseWindowBehavior::OnDestroy() {
    Unsubscribe();
    fade.Kill();
    engine::PauseService::Release(pause);
}

void PauseWindowBehavior::SyncToggles() {
    if (IAudioManager* audio = GameController::AudioManager()) {
        // Set without notifying, because a notification would run OnSound and overwrite a volume
        // such as 0.5 with 1.
        if (soundToggle) soundToggle->SetIsOnWithoutNotify(audio->SoundVolume() != 0);
        if (musicToggle) musicToggle->SetIsOnWithoutNotify(audio->MusicVolume() != 0);
    }
    if (IVibrationManager* vibration = GameController::VibrationManager())
        if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(vibration->IsVibrationEnabled());
}

void PauseWindowBehavior::OnSound(bool on) {
    if (IAudioManager* audio = GameController::AudioManager()) audio->SetSoundVolume(on ? 1.f : 0.f);
}

void PauseWindowBehavior::OnMusic(bool on) {
    if (IAudioManager* audio = GameController::AudioManager()) audio->SetMusicVolume(on ? 1.f : 0.f);
}

void PauseWindowBehavior::OnVibration(bool on) {
    if (IVibrationManager* vibration = GameController::VibrationManager()) vibration->SetIsVibrationEnabled(on);
}

void PauseWindowBehavior::Open() {
    // The token is still held when the window is reopened during its fade-out, so the same pause
    // carries on and no second request is made.
    if (!pause) pause = engine::PauseService::Request(&GetGameObject(), "pause window");
    open = true;
    closing = false;
    GetGameObject().SetActive(true);
    SyncToggles();
    fade.Kill();
    if (canvasGroup) {
        canvasGroup->SetAlpha(0);
        // The fade ignores the game's time scale, since it has to run while this window itself
        // holds the game paused.
        fade = tw::DoFade(*canvasGroup, 1, kFadeDuration).SetUpdate(true);
    }
    for (IAbilitiesIndicatorsList* list : pauseAbilitiesLists) {
        list->Show();
        list->Refresh();
    }
    input = HudInputTicket::Current();
    EasingManager::For(this).DoNextFrame([self = engine::WeakRef<PauseWindowBehavior>(this)] {
        PauseWindowBehavior* w = self.Get();
        // A frame has passed since Open, so the window may have been destroyed, closed or begun
        // closing; subscribing then would leave "Back" attached to a window that is no longer up.
        if (!w || !w->open || w->closing) return;
        // Clears the old selection first, so nothing behind the window stays selected when there
        // is no sound switch to take over.
        if (engine::EventSystem* es = engine::EventSystem::Current()) es->SetSelectedGameObject(nullptr);
        w->SelectFirstControl();
        IInputManager* service = w->input.Live();
        InputAsset* asset = service ? service->InputAsset() : nullptr;
        if (asset && !w->backSubscribed) {
            asset->UI.Back.performed.Subscribe(w, &PauseWindowBehavior::OnBack);
            w->backSubscribed = true;
        }
    });
    // Unlike "Back", this needs no delay; the flag keeps a repeated Open from subscribing twice.
    if (!inputSubscribed)
        if (IInputManager* service = input.Live()) {
            service->onInputChanged.Subscribe(this, &PauseWindowBehavior::OnInputChanged);
            inputSubscribed = true;
        }
}

void PauseWindowBehavior::SelectFirstControl() {
    if (!soundToggle) return;
    if (engine::EventSystem* es = engine::EventSystem::Current()) es->SetSelectedGameObject(&soundToggle->GetGameObject());
}

void PauseWindowBehavior::OnInputChanged(InputType previous, InputType) {
    // Only a change away from the touch stick matters here; switching between other input types
    // leaves the player's current selection alone.
    if (previous != InputType::UIJoystick) return;
    EasingManager::For(this).DoNextFrame([self = engine::WeakRef<PauseWindowBehavior>(this)] {
        PauseWindowBehavior* w = self.Get();
        if (w && w->open && !w->closing) w->SelectFirstControl();
    });
}

void PauseWindowBehavior::OnBack(const engine::InputActionContext&) {
    // "Back" is the continue button's click.
    if (continueButton) continueButton->Press();
    else Close();
}

void PauseWindowBehavior::OnContinueButton() { Close(); }

void PauseWindowBehavior::Close() {
    // A second press during the fade-out is ignored, so onStartedClosing is raised once per
    // closing.
    if (!open || closing) return;
    closing = true;
    fade.Kill();
    onStartedClosing.Invoke();
    // The completion step can outlive the component, so it holds a weak reference and does nothing
    // once the window is gone.
    engine::WeakRef<PauseWindowBehavior> self(this);
    auto finish = [self] {
        PauseWindowBehavior* w = self.Get();
        if (!w) return;
        w->open = false;
        w->closing = false;
        w->GetGameObject().SetActive(false);
        engine::PauseService::Release(w->pause);
        w->Unsubscribe();
        // Raised last, when the flags, pause and subscriptions are already reset, so a listener
        // may call Open again and get a fresh pause.
        w->onClosed.Invoke();
    };
    // Without a canvas group there is nothing to fade, and both closing events are raised within
    // this one call.
    if (canvasGroup) fade = tw::DoFade(*canvasGroup, 0, kFadeDuration).SetUpdate(true).OnComplete(finish);
    else finish();
}

void PauseWindowBehavior::OnExitButton() {
    // Released here because this path never reaches the completion step in Close.
    engine::PauseService::Release(pause);
    std::shared_ptr<StageSave> record;
    if (ISaveManager* saves = GameController::SaveManager()) record = saves->GetSave<StageSave>(GameController::kStageSaveKey);
    // Falls back to the controller's record when there is no save service or it returns none, so
    // the stage is still marked as not playing.
    if (!record) record = GameController::StageRecord();
    if (record) record->SetIsPlaying(false);
    engine::Log::Info("PauseWindow: leaving the stage for the menu");
    GameController::LoadMainMenu();
}

void PauseWindowBehavior::Unsubscribe() {
    // Each flag is cleared before the service is looked up, so a second call, such as OnDestroy
    // after a finished Close, does nothing even if the service has gone.
    if (inputSubscribed) {
        inputSubscribed = false;
        if (IInputManager* service = input.Live())
            service->onInputChanged.Unsubscribe(this, &PauseWindowBehavior::OnInputChanged);
    }
    if (backSubscribed) {
        backSubscribed = false;
        IInputManager* service = input.Live();
        if (InputAsset* asset = service ? service->InputAsset() : nullptr)
            asset->UI.Back.performed.Unsubscribe(this, &PauseWindowBehavior::OnBack);
    }
}

}  // namespace nf
