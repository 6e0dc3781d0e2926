/*
 * Turns pointer events on a touch zone into a 2D stick value of length 1 at most. Awake resolves
 * the rectangles that the pointer handlers work on, so it has to run before them. A press places
 * the background, sets isBeingUsed and then runs the drag code once; drags are ignored while that
 * flag is off. Release and Disable both go through ResetJoystick, which puts the value, handle and
 * background back to rest.
 */
#include "game/ui/JoystickBehavior.h"

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nf {

JoystickBehavior::JoystickBehavior(engine::Canvas* c, engine::CanvasGroup* g, engine::UIImage* bg, engine::UIImage* handle)
    : canvas(c), canvasGroup(g), backgroundImage(bg), handleImage(handle) {}

void JoystickBehavior::Awake() {
    instance = this;
    baseRectTransform = &engine::RectTransform::Of(GetGameObject());
    if (auto* bg = static_cast<engine::UIImage*>(backgroundImage.Get())) backgroundRectTransform = &bg->GetRectTransform();
    if (auto* h = static_cast<engine::UIImage*>(handleImage.Get())) handleRectTransform = &h->GetRectTransform();
    if (auto* c = static_cast<engine::Canvas*>(canvas.Get()); c && c->GetRenderMode() == engine::RenderMode::ScreenSpaceCamera)
        canvasCamera = engine::WeakRef<engine::Component>(c->GetWorldCamera());
    if (backgroundRectTransform) backgroundRectTransform->SetPivot({0.5f, 0.5f});
    if (handleRectTransform) {
        // With its anchors and pivot centred, the handle's anchored position is an offset from the
        // middle of its parent, which is how OnDrag and ResetJoystick set it.
        handleRectTransform->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        handleRectTransform->SetPivot({0.5f, 0.5f});
        handleRectTransform->SetAnchoredPosition({0, 0});
    }
    isBeingUsed = false;
    // Read after the pivot is changed, so the stored rest position is the one that belongs to the
    // centred pivot.
    if (backgroundRectTransform) defaultAnchoredPosition = backgroundRectTransform->GetAnchoredPosition();
    if (IInputManager* input = GameController::InputManager()) {
        input->RegisterJoystick(this);
        registered = true;
    }
}

void JoystickBehavior::OnDestroy() {
    if (registered)
        if (IInputManager* input = GameController::InputManager(); input && input->Joystick() == this) input->RemoveJoystick();
    registered = false;
}

void JoystickBehavior::OnPointerDown(engine::PointerEventData& e) {
    if (!backgroundRectTransform) return;
    glm::vec2 local;
    if (baseRectTransform->ScreenPointToLocalPoint(e.position, local)) {
        // Pivot x size + local is the press measured from the zone's lower-left corner;
        // subtracting the anchor's point gives an anchored position. In a 400 x 300 zone with a
        // centred pivot, local (50, -20) is (250, 130) from the corner: that is the result for
        // anchors at (0, 0), and (50, -20) for centred anchors.
        const glm::vec2 size = baseRectTransform->GetRect().Size();
        backgroundRectTransform->SetAnchoredPosition(baseRectTransform->GetPivot() * size + local -
                                                     backgroundRectTransform->GetAnchorMax() * size);
    } else {
        backgroundRectTransform->SetAnchoredPosition({0, 0});
    }
    // Set before OnDrag, which would otherwise return at once. A listener of OnBeingUsed that
    // disables the joystick clears the flag again, and the drag below then does nothing.
    isBeingUsed = true;
    OnBeingUsed.Invoke();
    OnDrag(e);
}

void JoystickBehavior::OnDrag(engine::PointerEventData& e) {
    if (!isBeingUsed || !backgroundRectTransform) return;
    engine::Canvas* c = static_cast<engine::Canvas*>(canvas.Get());
    const float scale = c ? c->ScaleFactor() : 1.f;
    const glm::vec2 half = backgroundRectTransform->GetRect().Size() * 0.5f;
    const glm::vec2 centre = backgroundRectTransform->LocalToScreenPoint({0, 0});
    // An empty background or a zero scale would make the division below meaningless; the previous
    // value stays.
    if (half.x <= 0 || half.y <= 0 || scale <= 0) return;
    glm::vec2 v = (e.position - centre) / (half * scale);
    const float len = glm::length(v);
    // Size 320 at scale 2 gives a reach of 320 pixels: a finger 160 to the right yields 0.5, one
    // 480 to the right yields 1.5, cut to 1. Values just outside the dead zone are not rescaled,
    // so they start near deadZone, not near 0.
    if (len <= deadZone) v = {0, 0};
    else if (len > 1.f) v /= len;
    value = v;
    if (handleRectTransform) handleRectTransform->SetAnchoredPosition(handleRange * (half * value));
}

void JoystickBehavior::OnPointerUp(engine::PointerEventData&) {
    if (isBeingUsed) ResetJoystick();
}

void JoystickBehavior::ResetJoystick() {
    isBeingUsed = false;
    if (backgroundRectTransform) backgroundRectTransform->SetAnchoredPosition(defaultAnchoredPosition);
    value = {0, 0};
    if (handleRectTransform) handleRectTransform->SetAnchoredPosition({0, 0});
}

void JoystickBehavior::Enable() {
    isEnabled = true;
    if (auto* g = static_cast<engine::CanvasGroup*>(canvasGroup.Get())) g->SetAlpha(1);
}

void JoystickBehavior::Disable() {
    isEnabled = false;
    if (auto* g = static_cast<engine::CanvasGroup*>(canvasGroup.Get())) g->SetAlpha(0);
    // A finger still down must not leave a value behind; its later drags are ignored because the
    // reset clears isBeingUsed.
    ResetJoystick();
}

void JoystickBehavior::Show() {
    for (auto* ref : {&backgroundImage, &handleImage})
        if (auto* img = static_cast<engine::UIImage*>(ref->Get())) img->SetColor(img->GetColor().WithAlpha(1));
}

void JoystickBehavior::Hide() {
    for (auto* ref : {&backgroundImage, &handleImage})
        if (auto* img = static_cast<engine::UIImage*>(ref->Get())) img->SetColor(img->GetColor().WithAlpha(0));
}

}  // namespace nf
