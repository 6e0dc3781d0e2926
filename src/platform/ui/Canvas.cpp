/*
 * Tracks the enabled canvases, fits a root canvas to the screen or to its camera's view, and works
 * out scale and group settings for UI trees. ScaleFactor and WorldToScreenMatrix ask the outermost
 * canvas, so a nested canvas gives the same answers as its root. UpdatePlacement multiplies the
 * scaler's factor by the camera's units per pixel, the reciprocal of the scale WorldToScreenMatrix
 * uses. The CanvasGroup queries share one walk up the parents that folds the groups it meets into
 * a single value.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> list;
    return list;
}
uint64_t nextSerial = 1;
}  // namespace

// [SECTION] Canvas

const std::vector<Canvas*>& Canvas::All() { return Enabled(); }

void Canvas::Awake() {
    RectTransform::Of(GetGameObject());
    UISystem::Install();
}

void Canvas::OnEnable() {
    // A fresh serial on every enable matches the push to the back of the list, so a canvas
    // switched off and on again counts as the newest.
    serial = nextSerial++;
    Enabled().push_back(this);
    if (IsRootCanvas()) UpdatePlacement();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }
void Canvas::OnDestroy() { std::erase(Enabled(), this); }

Camera* Canvas::GetWorldCamera() const { return static_cast<Camera*>(camera.Get()); }
void Canvas::SetWorldCamera(Camera* c) { camera = WeakRef<Component>(c); }

bool Canvas::IsRootCanvas() const {
    for (Transform* p = GetTransform().GetParent(); p; p = p->GetParent())
        if (p->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // The walk goes on past the first match: the last canvas found is the outermost one.
    for (Transform* p = GetTransform().GetParent(); p; p = p->GetParent())
        if (Canvas* c = p->GetGameObject().GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (CanvasScaler* s = root->GetGameObject().GetComponent<CanvasScaler>())
        return s->ComputeScaleFactor(UIScreen::Size());
    return 1.f;
}

Camera* Canvas::EffectiveCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* c = GetWorldCamera();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

glm::mat4 Canvas::WorldToScreenMatrix() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    Camera* cam = root->EffectiveCamera();
    if (!cam) return glm::mat4(1.f);
    const glm::vec2 screen = UIScreen::Size();
    const float size = cam->GetOrthographicSize();
    // The orthographic size is half the view height, so size 5 on a 1920 pixel high screen gives
    // 192 pixels per unit.
    const float pxPerUnit = size > 0 ? screen.y / (2.f * size) : 1.f;
    const glm::vec3 c = cam->GetTransform().GetPosition();
    // The factors apply to a point in reverse order: subtract the camera position, scale to
    // pixels, then shift to the screen centre.
    glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(screen * 0.5f, 0.f));
    m = glm::scale(m, glm::vec3(pxPerUnit, pxPerUnit, 1.f));
    m = glm::translate(m, glm::vec3(-c.x, -c.y, 0.f));
    return m;
}

glm::vec2 Canvas::WorldToScreenPoint(glm::vec3 world) const {
    return glm::vec2(WorldToScreenMatrix() * glm::vec4(world, 1.f));
}

glm::vec3 Canvas::ScreenToWorldPoint(glm::vec2 screen) const {
    const glm::mat4 inv = glm::inverse(WorldToScreenMatrix());
    return glm::vec3(inv * glm::vec4(screen, 0.f, 1.f));
}

void Canvas::UpdatePlacement() {
    if (!IsRootCanvas()) return;
    RectTransform& rt = RectTransform::Of(GetGameObject());
    Transform& t = GetTransform();
    const glm::vec2 screen = UIScreen::Size();
    const float sf = ScaleFactor();
    glm::vec3 worldPos(screen * 0.5f, 0.f);
    float worldScale = sf;
    if (Camera* cam = EffectiveCamera()) {
        const float size = cam->GetOrthographicSize();
        const float unitsPerPx = screen.y > 0 ? 2.f * size / screen.y : 1.f;
        const glm::vec3 c = cam->GetTransform().GetPosition();
        worldPos = glm::vec3(c.x, c.y, c.z + planeDistance);
        worldScale = unitsPerPx * sf;
    }
    // The parent's scale is divided out so the canvas ends up at worldScale: a wanted 0.5 under a
    // parent scaled by 2 becomes a local 0.25. A zero parent axis is left undivided.
    glm::vec3 parentScale(1.f);
    if (Transform* p = t.GetParent()) parentScale = p->GetLossyScale();
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
    t.SetRotation(0.f);
    t.SetLocalScale({safeDiv(worldScale, parentScale.x), safeDiv(worldScale, parentScale.y), 1.f});
    if (rt.GetAnchorMin() != glm::vec2(0.5f) || rt.GetAnchorMax() != glm::vec2(0.5f)) rt.SetAnchors({0.5f, 0.5f});
    if (rt.GetPivot() != glm::vec2(0.5f)) rt.SetPivot({0.5f, 0.5f});
    // The rectangle is in canvas units: a 540x960 screen at factor 0.5 gives 1080x1920.
    const glm::vec2 units = sf > 0 ? screen / sf : screen;
    if (rt.GetSizeDelta() != units) rt.SetSizeDelta(units);
    t.SetPosition(worldPos);
    rt.SyncSubtree();
}

// [SECTION] CanvasScaler

float CanvasScaler::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.f;
    // Blending logarithms treats doubling and halving as equal and opposite: ratios of 2 and 0.5
    // at match 0.5 give 1, where a plain average would give 1.25.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * match);
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screen) const {
    if (!IsEnabled()) return 1.f;
    if (mode == ScaleMode::ConstantPixelSize) return scaleFactor;
    return ScaleFor(screen, referenceResolution, match);
}

// [SECTION] CanvasGroup

namespace {
template <class F>
void WalkGroups(Transform& t, F&& fn) {
    // Starts at t itself. A disabled group neither contributes nor ends the walk. The canvas test
    // comes after the group test, so a group on the root canvas object still counts, and a nested
    // canvas does not stop the climb.
    for (Transform* p = &t; p; p = p->GetParent()) {
        GameObject& go = p->GetGameObject();
        if (CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->IsEnabled()) {
            fn(*g);
            if (g->GetIgnoreParentGroups()) return;
        }
        if (Canvas* c = go.GetComponent<Canvas>(); c && c->IsRootCanvas()) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(Transform& t) {
    float a = 1.f;
    WalkGroups(t, [&](CanvasGroup& g) { a *= g.GetAlpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(Transform& t) {
    bool v = true;
    WalkGroups(t, [&](CanvasGroup& g) { v = v && g.GetInteractable(); });
    return v;
}

bool CanvasGroup::BlocksRaycastsAt(Transform& t) {
    bool v = true;
    WalkGroups(t, [&](CanvasGroup& g) { v = v && g.GetBlocksRaycasts(); });
    return v;
}

}  // namespace engine
