/*
 * Fades the two stage result screens in and out and keeps a button selected for players without a
 * pointer. Show binds the buttons on first use, activates the object, starts the fade, selects a
 * button and then listens for input changes; Hide drops that listener first and deactivates the
 * object once the fade is over. Both screens share the helpers below, where a subscription id of 0
 * means that none is held.
 */
#include "game/shell/panels/StageResultScreens.h"

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/save/UpgradesDatabase.h"
#include "game/save/UpgradesManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

namespace {
// Seconds for each fade. The tweens call SetUpdate(true), so they still advance when the time
// scale is 0.
constexpr float kFade = 0.3f;

uint64_t SubscribeInput(std::function<void(InputType, InputType)> fn) {
    IInputManager* in = GameController::InputManager();
    return in ? in->onInputChanged.Subscribe(std::move(fn)) : 0;
}
// Clears the id even when the input manager is already gone, so calling it again from Hide, Show
// or OnDestroy is harmless.
void UnsubscribeInput(uint64_t& id) {
    if (IInputManager* in = GameController::InputManager(); in && id) in->onInputChanged.Unsubscribe(id);
    id = 0;
}
// A function set in reviveOwned overrides the upgrades entirely. Without one, a missing upgrades
// manager counts as not owned.
bool ReviveOwned() {
    if (StageFailedScreen::reviveOwned) return StageFailedScreen::reviveOwned();
    UpgradesManager* u = GameController::UpgradesManager();
    return u && u->IsUpgradeAquired(UpgradeType::Revive);
}
}  // namespace

// [SECTION] stage complete

void StageCompleteScreen::Awake() {}

void StageCompleteScreen::Bind() {
    // Show calls this every time; the flag keeps a second Show from subscribing the click handler
    // again.
    if (bound) return;
    bound = true;
    if (button)
        button->onClick.Subscribe([] {
            engine::Time::SetTimeScale(1);
            GameController::LoadMainMenu();
        });
}

void StageCompleteScreen::Show(std::function<void()> onFinish) {
    Bind();
    GetGameObject().SetActive(true);
    if (canvasGroup) {
        canvasGroup->SetAlpha(0);
        tw::DoFade(*canvasGroup, 1.f, kFade).SetUpdate(true).OnComplete([onFinish] {
            if (onFinish) onFinish();
        });
    } else if (onFinish) {
        onFinish();
    }
    if (button) button->Select();
    // Any earlier subscription is dropped first, so two Shows in a row leave one listener. The
    // listener captures a raw this, which is why Hide and OnDestroy both have to unsubscribe.
    UnsubscribeInput(inputSub);
    inputSub = SubscribeInput([this](InputType a, InputType b) { OnInputChanged(a, b); });
}

void StageCompleteScreen::Hide(std::function<void()> onFinish) {
    UnsubscribeInput(inputSub);
    engine::WeakRef<StageCompleteScreen> self(this);
    // The weak reference guards only the deactivation; onFinish is called whether or not the
    // screen still exists.
    auto done = [self, onFinish] {
        if (StageCompleteScreen* s = self.Get()) s->GetGameObject().SetActive(false);
        if (onFinish) onFinish();
    };
    if (canvasGroup) tw::DoFade(*canvasGroup, 0.f, kFade).SetUpdate(true).OnComplete(done);
    else done();
}

void StageCompleteScreen::OnInputChanged(InputType previous, InputType) {
    if (previous == InputType::UIJoystick && button) button->Select();
}

void StageCompleteScreen::OnDestroy() { UnsubscribeInput(inputSub); }

// [SECTION] stage failed

void StageFailedScreen::Awake() {}

void StageFailedScreen::Bind() {
    if (bound) return;
    bound = true;
    engine::WeakRef<StageFailedScreen> self(this);
    if (reviveButton)
        reviveButton->onClick.Subscribe([self] {
            StageFailedScreen* s = self.Get();
            if (!s) return;
            // The stage reference is copied into the callback, so the revive after the fade does
            // not depend on this screen.
            s->Hide([stage = s->stage] {
                if (IStageRun* run = stage.Get()) run->Resurrect();
            });
            s->revivedAlready = true;
        });
    if (exitButton)
        exitButton->onClick.Subscribe([] {
            engine::Time::SetTimeScale(1);
            GameController::LoadMainMenu();
        });
}

void StageFailedScreen::SelectDefault() {
    if (reviveButton && reviveButton->GetGameObject().ActiveSelf()) reviveButton->Select();
    else if (exitButton) exitButton->Select();
}

void StageFailedScreen::Show() {
    Bind();
    GetGameObject().SetActive(true);
    if (canvasGroup) {
        canvasGroup->SetAlpha(0);
        tw::DoFade(*canvasGroup, 1.f, kFade).SetUpdate(true);
    }
    // Must come before SelectDefault, which reads the button's active state. With the upgrade
    // owned, the first Show selects revive; after a revive, revivedAlready hides it and the
    // selection goes to exit.
    if (reviveButton) reviveButton->GetGameObject().SetActive(ReviveOwned() && !revivedAlready);
    SelectDefault();
    UnsubscribeInput(inputSub);
    inputSub = SubscribeInput([this](InputType a, InputType b) { OnInputChanged(a, b); });
}

void StageFailedScreen::Hide(std::function<void()> onFinish) {
    UnsubscribeInput(inputSub);
    engine::WeakRef<StageFailedScreen> self(this);
    auto done = [self, onFinish] {
        if (StageFailedScreen* s = self.Get()) s->GetGameObject().SetActive(false);
        if (onFinish) onFinish();
    };
    if (canvasGroup) tw::DoFade(*canvasGroup, 0.f, kFade).SetUpdate(true).OnComplete(done);
    else done();
}

void StageFailedScreen::OnInputChanged(InputType previous, InputType) {
    if (previous == InputType::UIJoystick) SelectDefault();
}

void StageFailedScreen::OnDestroy() { UnsubscribeInput(inputSub); }

}  // namespace nf
