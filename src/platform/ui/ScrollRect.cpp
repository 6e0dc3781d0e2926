/*
 * Scrolls a content rectangle inside a viewport by drag, wheel, glide and spring. Input handlers
 * move the content at once through SetContentPosition; LateUpdate then applies inertia or the pull
 * back to the edge, measures the drag speed and reports movement. Limits come from
 * CalculateOffset, which compares the content's bounds with the view's in viewport space. The
 * velocity measured while dragging becomes the glide after release.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

// Softens a pull past the edge: the result keeps the sign and approaches viewSize without reaching
// it. For 100 over in a view of 500, 0.11 / 1.11 x 500 gives about 49.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    return (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// Critically damped approach of current to target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * e;
    float out = target + (change + temp) * e;
    // If the step reached or passed the target from the side it started on, stop there, so the
    // spring does not swing across the edge.
    if ((target - current > 0.f) == (out > target)) {
        out = target;
        vel = 0.f;
    }
    return out;
}

}  // namespace

void ScrollRect::Awake() { RectTransform::Of(GetGameObject()); }

RectTransform* ScrollRect::GetContent() const { return static_cast<RectTransform*>(content.Get()); }
void ScrollRect::SetContent(RectTransform* r) { content = WeakRef<Component>(r); }
// Without a viewport set, the object's own rectangle serves as the view.
RectTransform* ScrollRect::GetViewport() {
    if (auto* v = static_cast<RectTransform*>(viewport.Get())) return v;
    return &RectTransform::Of(GetGameObject());
}
void ScrollRect::SetViewport(RectTransform* r) { viewport = WeakRef<Component>(r); }

ScrollRect::Bounds2 ScrollRect::ViewBounds() {
    const UIRect r = GetViewport()->GetRect();
    return {r.Min(), r.Max()};
}

// Content bounds in the viewport's local space. The content must exist: callers check GetContent()
// first.
ScrollRect::Bounds2 ScrollRect::ContentBounds() {
    RectTransform* c = GetContent();
    RectTransform* v = GetViewport();
    const UIRect r = c->GetRect();
    const glm::vec2 a = c->PointInSpaceOf(*v, r.Min()), b = c->PointInSpaceOf(*v, r.Max());
    Bounds2 out{glm::min(a, b), glm::max(a, b)};
    // Content smaller than the view: treat it as view-sized around its pivot, so it rests at that side.
    const Bounds2 view = ViewBounds();
    const glm::vec2 excess = (view.max - view.min) - (out.max - out.min);
    const glm::vec2 pivot = c->GetPivot();
    for (int i = 0; i < 2; ++i)
        if (excess[i] > 0) {
            // For a view of 500, content of 300 and pivot 1, the excess of 200 all goes below min,
            // so the content's top edge is what lines up with the view.
            out.min[i] -= excess[i] * pivot[i];
            out.max[i] += excess[i] * (1.f - pivot[i]);
        }
    return out;
}

// Returns the correction still needed after the content has moved by delta, or zero on locked
// axes. With the view at 0..100 and the content at 20..320, it is -20. ContentBounds is padded to
// at least the view's size, so closing a gap at one edge does not open one at the other.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) {
    glm::vec2 offset(0, 0);
    if (movementType == MovementType::Unrestricted || !GetContent()) return offset;
    const Bounds2 view = ViewBounds();
    Bounds2 c = ContentBounds();
    c.min += delta;
    c.max += delta;
    for (int i = 0; i < 2; ++i) {
        if ((i == 0 && !horizontal) || (i == 1 && !vertical)) continue;
        if (c.min[i] > view.min[i]) offset[i] = view.min[i] - c.min[i];
        else if (c.max[i] < view.max[i]) offset[i] = view.max[i] - c.max[i];
    }
    return offset;
}

bool ScrollRect::ScreenToViewport(glm::vec2 screen, glm::vec2& local) {
    return GetViewport()->ScreenPointToLocalPoint(screen, local);
}

// Locked axes keep their current position. The change is only flagged here, so several moves in
// one frame lead to a single onValueChanged from LateUpdate.
void ScrollRect::SetContentPosition(glm::vec2 p) {
    RectTransform* c = GetContent();
    if (!c) return;
    const glm::vec2 cur = c->GetAnchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        c->SetAnchoredPosition(p);
        moved = true;
    }
}

glm::vec2 ScrollRect::GetContentOffset() {
    RectTransform* c = GetContent();
    return c ? c->GetAnchoredPosition() : glm::vec2(0);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !GetContent()) return;
    // If the pointer cannot be mapped, dragging stays unset and OnDrag does nothing, since there
    // is no valid start point.
    if (!ScreenToViewport(e.position, dragStartPointer)) return;
    dragStartContent = GetContent()->GetAnchoredPosition();
    prevPosition = dragStartContent;
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging || !IsActiveAndEnabled() || !GetContent()) return;
    glm::vec2 local;
    if (!ScreenToViewport(e.position, local)) return;
    // The pointer moves in viewport units; the content's anchored position is in its parent's units
    // (normally the viewport itself).
    glm::vec2 pos = dragStartContent + (local - dragStartPointer);
    const glm::vec2 cur = GetContent()->GetAnchoredPosition();
    // The target is rebuilt from the drag's start each time, so softening does not build up.
    // Adding offset puts the content at the edge; Elastic then gives back part of the pull: 100
    // too far in a view of 500 shows as about 49.5.
    const glm::vec2 offset = CalculateOffset(pos - cur);
    pos += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds2 view = ViewBounds();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0.f) pos[i] -= RubberDelta(offset[i], view.max[i] - view.min[i]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !GetContent()) return;
    glm::vec2 d = e.scrollDelta;
    d.y = -d.y;  // wheel away from the user shows what is above: content moves down
    // With one scrolling axis, the stronger wheel direction drives it: on a vertical list, (3, -1)
    // scrolls by 3.
    if (vertical && !horizontal) {
        if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
        d.y = 0;
    }
    glm::vec2 pos = GetContent()->GetAnchoredPosition() + d * scrollSensitivity * 40.f;
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - GetContent()->GetAnchoredPosition());
    velocity = {0, 0};
    SetContentPosition(pos);
}

void ScrollRect::OnDisable() {
    // Left set, this would keep LateUpdate from gliding or springing back after the object is
    // enabled again.
    dragging = false;
    velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = GetContent();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    // The drag speed below divides by dt. A pending moved flag simply waits for a later frame.
    if (dt <= 0.f) return;
    const glm::vec2 offset = CalculateOffset({0, 0});
    if (!dragging && (offset != glm::vec2(0) || velocity != glm::vec2(0))) {
        glm::vec2 pos = c->GetAnchoredPosition();
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && offset[i] != 0.f) {
                // springVelocity keeps the raw speed between frames, while velocity gets a copy
                // cut to zero below 1. Feeding the cut value back would restart the spring from
                // rest near the edge.
                float v = springVelocity[i];
                pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], v, elasticity, dt);
                springVelocity[i] = v;
                if (std::abs(v) < 1.f) v = 0.f;
                velocity[i] = v;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at a rate
                // of 0.25, a speed of 800 is 400 after half a second and 200 after one.
                velocity[i] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[i]) < 1.f) velocity[i] = 0.f;
                pos[i] += velocity[i] * dt;
            } else {
                velocity[i] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->GetAnchoredPosition());
        SetContentPosition(pos);
    }
    if (offset == glm::vec2(0)) springVelocity = {0, 0};
    if (dragging && inertia) {
        const glm::vec2 now = c->GetAnchoredPosition();
        const glm::vec2 v = (now - prevPosition) / dt;
        // Blends towards the latest speed to even out jerky input: at dt 0.02 the new sample
        // weighs 0.2, and from 0.1 upwards it replaces the old value.
        velocity = velocity + (v - velocity) * std::min(1.f, dt * 10.f);
    }
    prevPosition = c->GetAnchoredPosition();
    if (moved) {
        // Cleared before the call, so a listener that moves the content gets another event on a
        // later frame.
        moved = false;
        onValueChanged.Invoke(GetNormalizedPosition());
    }
}

glm::vec2 ScrollRect::GetNormalizedPosition() {
    if (!GetContent()) return {0, 0};
    const Bounds2 view = ViewBounds(), c = ContentBounds();
    glm::vec2 out(0, 0);
    for (int i = 0; i < 2; ++i) {
        const float room = (c.max[i] - c.min[i]) - (view.max[i] - view.min[i]);
        // 0 means the lower or left edges meet, 1 the upper or right ones. View 0..100 and content
        // -50..250 leave room 200, giving 50 / 200 = 0.25.
        out[i] = room > 0.f ? (view.min[i] - c.min[i]) / room : (view.min[i] > c.min[i] ? 1.f : 0.f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    RectTransform* content = GetContent();
    if (!content) return;
    const Bounds2 view = ViewBounds(), c = ContentBounds();
    glm::vec2 pos = content->GetAnchoredPosition();
    for (int i = 0; i < 2; ++i) {
        const float room = (c.max[i] - c.min[i]) - (view.max[i] - view.min[i]);
        if (room <= 0.f) continue;
        // Inverse of GetNormalizedPosition: with view.min 0, p 0.25 and room 200, the content's
        // min should be at -50. p is not clamped here.
        const float wantMin = view.min[i] - p[i] * room;
        pos[i] += wantMin - c.min[i];
    }
    const bool h = horizontal, v = vertical;
    // SetContentPosition would put a locked axis back to its current place, so both locks are
    // lifted for the call and then restored.
    horizontal = vertical = true;  // an explicit position is honoured on both axes
    SetContentPosition(pos);
    horizontal = h;
    vertical = v;
    velocity = {0, 0};
}

}  // namespace engine
