/*
 * Starts easing tasks that move, resize or fade a UI component over time. Each function reads the
 * start value from the component, then passes EasingManager a setter that runs on later steps,
 * after the call has returned. The setter therefore captures a weak reference by value instead of
 * the caller's reference, and looks the component up again before each write.
 */
#include "game/ui/UiEasingExtensions.h"

#include "platform/core/GameObject.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nf::EasingExtensions {

namespace {
// The cast is unchecked, so T must be the type the reference was made from in the same function. A
// null result stays null, which is what the setters test.
template <class T>
T* Live(const engine::WeakRef<engine::Component>& r) {
    return static_cast<T*>(r.Get());
}
}  // namespace

IEasingCoroutine DoAnchorPosition(engine::RectTransform& rect, glm::vec3 targetPosition, float duration, float delay) {
    engine::WeakRef<engine::Component> target(&rect);
    const glm::vec3 start = rect.GetAnchoredPosition3D();
    // For example, a start of (0, 0, 5) and a target of (10, 20, 0) ease towards (10, 20, 5): the
    // caller's z is ignored, and the setter passes on x and y alone.
    const glm::vec3 to(targetPosition.x, targetPosition.y, start.z);  // z never changes
    return EasingManager::For(rect.GetGameObject())
        .DoValue<glm::vec3>(
            start, to, duration,
            [target](glm::vec3 p) {
                if (auto* r = Live<engine::RectTransform>(target)) r->SetAnchoredPosition(glm::vec2(p));
            },
            delay);
}

IEasingCoroutine DoSizeDelta(engine::RectTransform& rect, glm::vec2 targetSizeDelta, float duration, float delay) {
    engine::WeakRef<engine::Component> target(&rect);
    return EasingManager::For(rect.GetGameObject())
        .DoValue<glm::vec2>(
            rect.GetSizeDelta(), targetSizeDelta, duration,
            [target](glm::vec2 s) {
                if (auto* r = Live<engine::RectTransform>(target)) r->SetSizeDelta(s);
            },
            delay);
}

IEasingCoroutine DoAlpha(engine::Graphic& graphic, float targetAlpha, float duration, float delay) {
    engine::WeakRef<engine::Component> target(&graphic);
    return EasingManager::For(graphic.GetGameObject())
        .DoFloat(
            graphic.GetColor().a, targetAlpha, duration,
            [target](float a) {
                // WithAlpha needs a whole colour to start from, so the current one is fetched here
                // and not captured at the call.
                if (auto* g = Live<engine::Graphic>(target)) g->SetColor(g->GetColor().WithAlpha(a));
            },
            delay);
}

IEasingCoroutine DoAlpha(engine::CanvasGroup& canvasGroup, float targetAlpha, float duration, float delay) {
    engine::WeakRef<engine::Component> target(&canvasGroup);
    return EasingManager::For(canvasGroup.GetGameObject())
        .DoFloat(
            canvasGroup.GetAlpha(), targetAlpha, duration,
            [target](float a) {
                if (auto* g = Live<engine::CanvasGroup>(target)) g->SetAlpha(a);
            },
            delay);
}

}  // namespace nf::EasingExtensions
