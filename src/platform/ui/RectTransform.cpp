#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& go) {
    if (RectTransform* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Create(std::string name, RectTransform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent ? &parent->GetTransform() : nullptr);
    RectTransform& rt = Of(*go);
    rt.Sync();
    return rt;
}

void RectTransform::Awake() {
    // A new rectangle starts on its anchors (the anchored position's default), whatever the parent's
    // pivot; the Transform's x, y are rewritten at once (z is kept). Under an inactive object (a template
    // being built, a screen assembled before it shows) this runs only at activation, after the builder
    // has placed the rectangle, so it must keep that layout rather than start over.
    Sync();
}

RectTransform* RectTransform::ParentRectTransform() const {
    Transform* p = GetTransform().GetParent();
    if (!p) return nullptr;
    GameObject& owner = p->GetGameObject();
    if (parentRectOwner.Get() == &owner && parentRectComponents == owner.GetComponentCount()) {
        if (parentRect.IsUnset()) return nullptr;
        if (RectTransform* known = parentRect.Get()) return known;
    }
    RectTransform* found = owner.GetComponent<RectTransform>();
    parentRectOwner = &owner;
    parentRectComponents = owner.GetComponentCount();
    parentRect = found;
    return found;
}

UIRect RectTransform::ParentRect() const {
    if (RectTransform* p = ParentRectTransform()) return p->GetRect();
    return UIRect{};
}

UIRect RectTransform::GetRect() const { return RectIn(ParentRect()); }

void RectTransform::Sync() { SyncIn(ParentRect()); }

void RectTransform::SyncIn(const UIRect& parentRect) {
    Transform& t = GetTransform();
    const glm::vec3 lp = t.GetLocalPosition();
    const Transform* parent = t.GetParent();
    const glm::vec2 ref = AnchorReference(parentRect);
    if (applied) {
        if (parent != appliedParent) {
            anchoredPosition = glm::vec2(lp) - ref;  // re-parented: the Transform kept its place
        } else if (glm::vec2(lp) != appliedLocal) {
            anchoredPosition = glm::vec2(lp) - appliedRef;  // moved directly
        }
    }
    const glm::vec2 local = ref + anchoredPosition;
    if (glm::vec2(lp) != local) t.SetLocalPosition({local.x, local.y, lp.z});
    appliedLocal = local;
    appliedRef = ref;
    appliedParent = parent;
    applied = true;
}

void RectTransform::SyncSubtree() { SyncSubtreeIn(ParentRect()); }

void RectTransform::SyncSubtreeIn(const UIRect& parentRect) {
    SyncIn(parentRect);
    Transform& t = GetTransform();
    const int n = t.GetChildCount();
    if (n == 0) return;
    // Syncing does not change the own rectangle (only where it sits), so it is the children's parent
    // rectangle all the way down.
    const UIRect own = RectIn(parentRect);
    for (int i = 0; i < n; ++i)
        if (RectTransform* c = t.GetChild(i)->GetGameObject().GetComponent<RectTransform>()) c->SyncSubtreeIn(own);
}

void RectTransform::Changed() {
    // Read a direct Transform move against the old layout before the geometry changes under it.
    SyncSubtree();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    Sync();
    anchorMin = v;
    Changed();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    anchorMax = v;
    Changed();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    anchorMin = min;
    anchorMax = max;
    Changed();
}
void RectTransform::SetPivot(glm::vec2 v) {
    Sync();
    pivot = v;
    Changed();
}

void RectTransform::SetAnchorsAndPosition(glm::vec2 min, glm::vec2 max, glm::vec2 position) {
    // Nothing here changes the parent's rectangle, so it is found once for the read and the write.
    const UIRect parent = ParentRect();
    SyncIn(parent);
    anchorMin = min;
    anchorMax = max;
    anchoredPosition = position;
    SyncSubtreeIn(parent);
}

glm::vec2 RectTransform::GetAnchoredPosition() {
    Sync();
    return anchoredPosition;
}
void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    Sync();
    anchoredPosition = p;
    Sync();
}
glm::vec3 RectTransform::GetAnchoredPosition3D() {
    Sync();
    return {anchoredPosition.x, anchoredPosition.y, GetTransform().GetLocalPosition().z};
}
void RectTransform::SetAnchoredPosition3D(glm::vec3 p) {
    Sync();
    anchoredPosition = glm::vec2(p);
    glm::vec3 lp = GetTransform().GetLocalPosition();
    lp.z = p.z;
    GetTransform().SetLocalPosition(lp);
    Sync();
}
void RectTransform::SetSizeDelta(glm::vec2 s) {
    Sync();
    sizeDelta = s;
    Changed();
}

glm::vec2 RectTransform::GetOffsetMin() { return GetAnchoredPosition() - sizeDelta * pivot; }
glm::vec2 RectTransform::GetOffsetMax() { return GetAnchoredPosition() + sizeDelta * (glm::vec2(1) - pivot); }

void RectTransform::SetOffsetMin(glm::vec2 v) {
    Sync();
    const glm::vec2 offset = v - (anchoredPosition - sizeDelta * pivot);
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1) - pivot);
    Changed();
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    Sync();
    const glm::vec2 offset = v - (anchoredPosition + sizeDelta * (glm::vec2(1) - pivot));
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Sync();
    const int i = axis == RectAxis::Horizontal ? 0 : 1;
    const float parentSize = ParentRect().Size()[i];
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
    Changed();
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* c = GetGameObject().GetComponentInParent<Canvas>();
    return c ? c->RootCanvas() : nullptr;
}

glm::mat4 RectTransform::LocalToScreen() {
    Sync();
    const glm::mat4 world = GetTransform().LocalToWorld();
    if (Canvas* c = GetCanvas()) return c->WorldToScreenMatrix() * world;
    return world;
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) {
    return glm::vec2(LocalToScreen() * glm::vec4(local, 0, 1));
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) {
    const glm::mat4 m = LocalToScreen();
    const UIRect r = GetRect();
    const glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(c[i], 0, 1));
}

namespace {
bool ScreenToLocal(const glm::mat4& m, glm::vec2 screen, glm::vec2& local) {
    // The rectangle is flat: invert the 2D part only.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (det == 0.f || !std::isfinite(det)) return false;
    const glm::vec2 p = screen - glm::vec2(m[3][0], m[3][1]);
    local = {(d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det};
    return true;
}
}  // namespace

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) {
    return ScreenToLocal(LocalToScreen(), screen, local);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) { return ScreenPointInRect(LocalToScreen(), GetRect(), screen); }

bool RectTransform::ScreenPointInRect(const glm::mat4& toScreen, const UIRect& rect, glm::vec2 screen) {
    glm::vec2 local;
    return ScreenToLocal(toScreen, screen, local) && rect.Contains(local);
}

glm::vec2 RectTransform::PointInSpaceOf(RectTransform& other, glm::vec2 local) {
    const glm::vec2 screen = LocalToScreenPoint(local);
    glm::vec2 out{0, 0};
    other.ScreenPointToLocalPoint(screen, out);
    return out;
}

void RectTransform::SetParent(RectTransform* parent, bool keepScreenPlace) {
    Sync();
    const glm::vec2 keep = anchoredPosition;
    GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, keepScreenPlace);
    if (keepScreenPlace) {
        Sync();  // the Transform kept its world place; derive the anchored position from it
    } else {
        anchoredPosition = keep;
        appliedParent = GetTransform().GetParent();
        applied = false;
        Sync();
    }
    SyncSubtree();
}

}  // namespace engine
