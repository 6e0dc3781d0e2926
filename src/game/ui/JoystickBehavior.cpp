#include "game/ui/JoystickBehavior.h"

#include <glm/geometric.hpp>

#include "game/ui/HudInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nf {

void JoystickBehavior::Awake() {
    instance = this;
    baseRectTransform = &engine::RectTransform::Of(GetGameObject());
    if (backgroundImage) backgroundRectTransform = &backgroundImage->GetRectTransform();
    if (handleImage) handleRectTransform = &handleImage->GetRectTransform();
    if (!canvas) canvas = baseRectTransform->GetCanvas();
    if (canvas && canvas->GetRenderMode() == engine::RenderMode::ScreenSpaceCamera) canvasCamera = canvas->EffectiveCamera();
    if (backgroundRectTransform) {
        backgroundRectTransform->SetPivot({0.5f, 0.5f});
        defaultAnchoredPosition = backgroundRectTransform->GetAnchoredPosition();
    }
    if (handleRectTransform) {
        handleRectTransform->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        handleRectTransform->SetPivot({0.5f, 0.5f});
        handleRectTransform->SetAnchoredPosition({0, 0});
    }
    isBeingUsed = false;
    input = HudInputTicket::Current();
    if (input.service) input.service->RegisterJoystick(this);
}

void JoystickBehavior::OnDestroy() {
    IInputManager* service = input.Live();
    if (service && service->Joystick() == this) service->RemoveJoystick();
    if (instance == this) instance = nullptr;
}

void JoystickBehavior::OnPointerDown(engine::PointerEventData& e) {
    if (backgroundRectTransform) {
        glm::vec2 local{0, 0};
        glm::vec2 place{0, 0};
        if (baseRectTransform->ScreenPointToLocalPoint(e.position, local)) {
            const glm::vec2 size = baseRectTransform->GetRect().Size();
            place = baseRectTransform->GetPivot() * size + local - backgroundRectTransform->GetAnchorMax() * size;
        }
        backgroundRectTransform->SetAnchoredPosition(place);
    }
    isBeingUsed = true;
    OnBeingUsed.Invoke();
    OnDrag(e);
}

glm::vec2 JoystickBehavior::StickValue(glm::vec2 offset, glm::vec2 radius, float deadZone) {
    glm::vec2 v{radius.x != 0 ? offset.x / radius.x : 0.f, radius.y != 0 ? offset.y / radius.y : 0.f};
    const float length = glm::length(v);
    if (length <= deadZone) return {0, 0};
    if (length > 1) return v / length;
    return v;
}

void JoystickBehavior::OnDrag(engine::PointerEventData& e) {
    if (!isBeingUsed || !backgroundRectTransform) return;
    // The ring's centre and radius on screen (its pivot is centred at creation).
    const glm::vec2 centre = backgroundRectTransform->LocalToScreenPoint({0, 0});
    const glm::vec2 half = backgroundRectTransform->GetRect().Size() * 0.5f;
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    value = StickValue(e.position - centre, half * scale, deadZone);
    if (handleRectTransform) handleRectTransform->SetAnchoredPosition(handleRange * half * value);
}

void JoystickBehavior::OnPointerUp(engine::PointerEventData&) {
    if (!isBeingUsed) return;
    ResetJoystick();
}

void JoystickBehavior::ResetJoystick() {
    isBeingUsed = false;
    if (backgroundRectTransform) backgroundRectTransform->SetAnchoredPosition(defaultAnchoredPosition);
    value = {0, 0};
    if (handleRectTransform) handleRectTransform->SetAnchoredPosition({0, 0});
}

void JoystickBehavior::Enable() {
    enabledFlag = true;
    if (canvasGroup) canvasGroup->SetAlpha(1);
}

void JoystickBehavior::Disable() {
    enabledFlag = false;
    if (canvasGroup) canvasGroup->SetAlpha(0);
    ResetJoystick();
}

void JoystickBehavior::SetAlpha(engine::UIImage* image, float alpha) {
    if (!image) return;
    engine::Color c = image->GetColor();
    c.a = alpha;
    image->SetColor(c);
}

void JoystickBehavior::Show() {
    SetAlpha(backgroundImage, 1);
    SetAlpha(handleImage, 1);
}

void JoystickBehavior::Hide() {
    SetAlpha(backgroundImage, 0);
    SetAlpha(handleImage, 0);
}

}  // namespace nf
