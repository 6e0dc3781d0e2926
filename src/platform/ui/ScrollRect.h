#pragma once
// ScrollRect: a viewport over larger content, moved by dragging, the mouse wheel and inertia.
//
// The content rectangle moves inside the viewport (the scroll rect's own rectangle unless set; give it a
// RectMask to clip). Dragging moves the content with the pointer on the enabled axes; Clamped keeps it
// inside the viewport, Elastic lets it overshoot with a rubber-band pull and springs back over
// `elasticity` seconds, Unrestricted never stops it. Released with speed, it coasts (inertia) and slows
// by decelerationRate per second. The wheel moves it scrollSensitivity x 40 canvas units per notch.
// Everything runs on real time, so lists scroll while the game is paused.
// normalizedPosition: 0..1 per axis (x 0 = left end shown, y 0 = bottom end shown); content smaller than
// the viewport sits at its pivot's side. onValueChanged reports the normalized position after each move.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    bool horizontal = false, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.f;

    RectTransform* GetContent() const;
    void SetContent(RectTransform* r);
    RectTransform* GetViewport();  // the own rectangle unless set
    void SetViewport(RectTransform* r);

    glm::vec2 GetVelocity() const { return velocity; }
    void SetVelocity(glm::vec2 v) { velocity = v; }
    void StopMovement() { velocity = {0, 0}; }
    glm::vec2 GetNormalizedPosition();
    void SetNormalizedPosition(glm::vec2 p);
    // How far the content is moved from its start (content anchored position).
    glm::vec2 GetContentOffset();
    Event<glm::vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds2 {
        glm::vec2 min, max;
    };
    Bounds2 ViewBounds();
    Bounds2 ContentBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta);
    void SetContentPosition(glm::vec2 p);
    bool ScreenToViewport(glm::vec2 screen, glm::vec2& local);

    WeakRef<Component> content, viewport;
    glm::vec2 velocity{0, 0};
    glm::vec2 dragStartPointer{0, 0}, dragStartContent{0, 0}, prevPosition{0, 0};
    glm::vec2 springVelocity{0, 0};
    bool dragging = false;
    bool moved = false;
};

}  // namespace engine
