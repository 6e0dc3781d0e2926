#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

UISystem& Instance() {
    static UISystem s;
    return s;
}
bool installed = false;
Renderer* drawerOwner = nullptr;
int drawerId = 0;
int drawerFrames = 0;
int lastQuads = 0;

void EnsureDrawer() {
    Renderer* r = Renderer::Current();
    if (!r) return;
    // A renderer made anew (even at the old address) starts counting frames from zero.
    if (r == drawerOwner && r->FramesRendered() >= drawerFrames) {
        drawerFrames = r->FramesRendered();
        return;
    }
    if (r == drawerOwner) r->RemoveScreenDrawer(drawerId);
    drawerId = r->AddScreenDrawer([](DrawList& list, RenderBackend& backend, glm::ivec2) {
        lastQuads = UISystem::Collect(list, backend);
    });
    drawerOwner = r;
    drawerFrames = r->FramesRendered();
}

bool Active(GameObject& go) { return go.ActiveInHierarchy() && !go.IsDestroyed(); }

// parentRect: the parent object's rectangle (zero without one), as ParentRect() would find it. A node's
// safe area and layout group change only its own rectangle and its children's, never the parent's, so
// the rectangle handed down is taken after them.
void LayoutNode(Transform& t, const UIRect& parentRect) {
    GameObject& go = t.GetGameObject();
    if (!Active(go)) return;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt) rt->SyncIn(parentRect);
    if (SafeArea* sa = go.GetComponent<SafeArea>(); sa && sa->IsEnabled()) sa->Apply();
    if (LayoutGroup* lg = go.GetComponent<LayoutGroup>(); lg && lg->IsEnabled()) lg->ApplyLayout();
    if (t.GetChildCount() == 0) return;
    const UIRect own = rt ? rt->RectIn(parentRect) : UIRect{};
    for (int i = 0; i < t.GetChildCount(); ++i) LayoutNode(*t.GetChild(i), own);
}

// parent * child for two placement matrices, term for term the product Transform::LocalToWorld forms
// (grouped from the root down), so a world matrix built while walking down is bit-identical to the one
// LocalToWorld would return for the same object.
glm::mat4 ComposePlacement(const glm::mat4& p, const glm::mat4& c) {
    glm::mat4 m(0.0f);
    m[0][0] = p[0][0] * c[0][0] + p[1][0] * c[0][1];
    m[0][1] = p[0][1] * c[0][0] + p[1][1] * c[0][1];
    m[1][0] = p[0][0] * c[1][0] + p[1][0] * c[1][1];
    m[1][1] = p[0][1] * c[1][0] + p[1][1] * c[1][1];
    m[2][2] = p[2][2] * c[2][2];
    m[3][0] = p[0][0] * c[3][0] + p[1][0] * c[3][1] + p[3][0];
    m[3][1] = p[0][1] * c[3][0] + p[1][1] * c[3][1] + p[3][1];
    m[3][2] = p[2][2] * c[3][2] + p[3][2];
    m[3][3] = 1.0f;
    return m;
}

// Canvases in drawing order: roots and nested canvases that override sorting.
void DrawCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->IsRootCanvas() || c->GetOverrideSorting()) out.push_back(c);
    }
    // Serials are unique, so this order is total and a plain sort gives what a stable one would,
    // without the stable sort's temporary buffer every frame.
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->GetSortOrder() != b->GetSortOrder()) return a->GetSortOrder() < b->GetSortOrder();
        return a->Serial() < b->Serial();
    });
}

struct WalkState {
    float alpha;
    bool raycastable;
    bool clip;
    glm::vec4 clipRect;
};

// The walk hands each level its parent's rectangle and world matrix (taken after the parent's Sync;
// nothing below changes either), so no node walks up through its parents. raycastOnly keeps only the
// graphics a pointer can hit (raycast targets under groups that let pointers through); the walk is
// otherwise the same, Syncs included.
void Walk(Transform& t, Canvas& canvas, const glm::mat4& worldToScreen, WalkState st, bool isRoot, int layer, int& order,
          std::vector<UISystem::Entry>& out, const UIRect& parentRect, const glm::mat4* parentWorld, bool raycastOnly) {
    GameObject& go = t.GetGameObject();
    if (!Active(go)) return;
    if (Canvas* c = go.GetComponent<Canvas>(); c && !isRoot) {
        if (!c->IsEnabled()) return;             // a disabled canvas hides its tree
        if (c->GetOverrideSorting()) return;     // drawn as its own layer
    }
    if (CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->IsEnabled()) {
        st.alpha = g->GetIgnoreParentGroups() ? g->GetAlpha() : st.alpha * g->GetAlpha();
        st.raycastable = g->GetIgnoreParentGroups() ? g->GetBlocksRaycasts() : st.raycastable && g->GetBlocksRaycasts();
    }
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt) rt->SyncIn(parentRect);
    const UIRect own = rt ? rt->RectIn(parentRect) : UIRect{};
    const glm::mat4 world = parentWorld ? ComposePlacement(*parentWorld, t.LocalMatrix()) : t.LocalToWorld();
    // Scratch shared by the whole walk: filled and used up here before the walk goes down a level.
    static std::vector<Graphic*> graphics;
    graphics.clear();
    go.GetComponents(graphics);
    for (Graphic* gr : graphics) {
        if (!gr->IsActiveAndEnabled() || !rt) continue;
        if (raycastOnly && !(st.raycastable && gr->GetRaycastTarget())) continue;
        UISystem::Entry e;
        e.graphic = gr;
        e.canvas = &canvas;
        e.toScreen = worldToScreen * world;
        e.rect = own;
        e.clip = st.clip;
        e.clipRect = st.clipRect;
        e.alpha = st.alpha;
        e.raycastable = st.raycastable;
        e.layer = layer;
        e.order = order++;
        out.push_back(e);
    }
    if (RectMask* m = go.GetComponent<RectMask>(); m && m->IsEnabled() && rt) {
        const glm::vec4 r = m->ScreenClipRect();
        if (st.clip) {
            st.clipRect = {std::max(st.clipRect.x, r.x), std::max(st.clipRect.y, r.y), std::min(st.clipRect.z, r.z),
                           std::min(st.clipRect.w, r.w)};
        } else {
            st.clipRect = r;
        }
        st.clip = true;
    }
    for (int i = 0; i < t.GetChildCount(); ++i)
        Walk(*t.GetChild(i), canvas, worldToScreen, st, false, layer, order, out, own, &world, raycastOnly);
}

}  // namespace

void UISystem::Install() {
    if (installed) return;
    Engine::Get().AddSystem(FramePhase::UILayout, &Instance());
    installed = true;
}

void UISystem::Tick(FramePhase phase) {
    if (phase != FramePhase::UILayout) return;
    EnsureDrawer();
    LayoutPass();
    if (EventSystem* es = EventSystem::Current()) es->Process();
}

// The passes below run every frame; their lists are kept between frames so that a frame does not
// allocate. Each is taken out of its keeper while in use, so a pass set off from inside another (a
// layout hook asking for a raycast) simply gets a fresh list.
namespace {
std::vector<Canvas*>& RootsKeeper() {
    static std::vector<Canvas*> kept;
    return kept;
}
std::vector<Canvas*>& CanvasesKeeper() {
    static std::vector<Canvas*> kept;
    return kept;
}
}  // namespace

void UISystem::LayoutPass() {
    std::vector<Canvas*> roots = std::move(RootsKeeper());
    roots.clear();
    for (Canvas* c : Canvas::All())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) {
        c->UpdatePlacement();
        RectTransform& rt = RectTransform::Of(c->GetGameObject());
        LayoutNode(c->GetTransform(), rt.ParentRect());
    }
    RootsKeeper() = std::move(roots);
}

void UISystem::BuildSequence(std::vector<Entry>& out) { BuildSequence(out, false); }

void UISystem::BuildSequence(std::vector<Entry>& out, bool raycastTargetsOnly) {
    out.clear();
    std::vector<Canvas*> canvases = std::move(CanvasesKeeper());
    DrawCanvases(canvases);
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        Canvas* root = c->RootCanvas();
        WalkState st{1.f, true, false, {0, 0, 0, 0}};
        if (c != root) {
            // A nested canvas with its own sorting still sits under its parents' groups and masks.
            st.alpha = CanvasGroup::AlphaAt(c->GetTransform());
            st.raycastable = CanvasGroup::BlocksRaycastsAt(c->GetTransform());
            for (Transform* p = c->GetTransform().GetParent(); p; p = p->GetParent()) {
                RectMask* m = p->GetGameObject().GetComponent<RectMask>();
                if (!m || !m->IsEnabled()) continue;
                const glm::vec4 r = m->ScreenClipRect();
                st.clipRect = st.clip ? glm::vec4(std::max(st.clipRect.x, r.x), std::max(st.clipRect.y, r.y),
                                                  std::min(st.clipRect.z, r.z), std::min(st.clipRect.w, r.w))
                                      : r;
                st.clip = true;
            }
        }
        int order = 0;
        RectTransform* rt = c->GetGameObject().GetComponent<RectTransform>();
        Walk(c->GetTransform(), *c, root->WorldToScreenMatrix(), st, true, int(i), order, out,
             rt ? rt->ParentRect() : UIRect{}, nullptr, raycastTargetsOnly);
    }
    CanvasesKeeper() = std::move(canvases);
}

int UISystem::Collect(DrawList& list, RenderBackend& backend) {
    static std::vector<Entry> seq;
    BuildSequence(seq);
    int quads = 0;
    for (const Entry& e : seq) {
        if (e.alpha <= 0.f) continue;
        UIDrawContext ctx;
        ctx.list = &list;
        ctx.backend = &backend;
        ctx.key.layer = e.layer;
        ctx.key.order = e.order;
        ctx.toScreen = Affine2{glm::vec2(e.toScreen[0]), glm::vec2(e.toScreen[1]), glm::vec2(e.toScreen[3])};
        ctx.pixelScale = glm::length(glm::vec2(e.toScreen[0]));
        ctx.clip = e.clip;
        ctx.clipRect = e.clipRect;
        ctx.alpha = e.alpha;
        ctx.tint = e.graphic->GetTransitionTint();
        UIMesh mesh(ctx);
        e.graphic->Populate(mesh, e.rect);
        quads += ctx.quads;
    }
    seq.clear();
    return quads;
}

int UISystem::LastQuadCount() { return lastQuads; }

}  // namespace engine
