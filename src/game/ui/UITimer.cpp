/*
 * Copies the timeline's time to the screen and into the stage record, one Refresh per frame. Show
 * and Hide share a single fade handle, so the latest call decides whether the timer ends up
 * visible.
 */
#include "game/ui/UITimer.h"

#include "game/flow/GameController.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

void UITimer::Awake() {
    // A record assigned beforehand is kept.
    if (stageSave) return;
    if (ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(GameController::kStageSaveKey);
}

void UITimer::Update() {
    if (director) Refresh(director->GetTime());
}

void UITimer::Refresh(double t) {
    std::string text = engine::FormatMinutesSeconds(t);
    // The text is set only when the formatted string changes, about once a second, while the
    // record below gets the exact time on each call.
    if (timerText && text != shown) {
        timerText->SetText(text);
        shown = std::move(text);
    }
    if (stageSave) stageSave->SetTime(static_cast<float>(t));
}

void UITimer::Show() {
    // Stopped first, since a Hide still in progress would deactivate the object on completing.
    fade.Kill();
    GetGameObject().SetActive(true);
    if (timerText) fade = tw::DoFade(*timerText, 1, kFadeDuration);
}

void UITimer::Hide() {
    fade.Kill();
    if (!timerText) {
        GetGameObject().SetActive(false);
        return;
    }
    engine::WeakRef<engine::GameObject> self(&GetGameObject());
    fade = tw::DoFade(*timerText, 0, kFadeDuration).OnComplete([self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    });
}

}  // namespace nf
