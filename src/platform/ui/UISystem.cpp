#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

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

// The UI parts of one object, found in one pass over its components. The walks below need up to seven
// kinds per node every frame; asking GetComponent for each kind scans the components once per kind.
// Which kinds a component is depends only on its dynamic type, so that answer is remembered per type
// (a small table; a type finding no free slot is asked directly each time). Each field is what
// GetComponent<T> returns: the first live component of the kind, in component order.
enum PartKind : uint8_t {
    kCanvasPart = 1,
    kGroupPart = 2,
    kRectPart = 4,
    kGraphicPart = 8,
    kMaskPart = 16,
    kSafeAreaPart = 32,
    kLayoutPart = 64,
};

struct PartKindsTag {};

uint8_t KindsOf(Component* c) {
    return detail::RememberedByType<PartKindsTag, uint8_t, 512>(typeid(*c), [c] {
        uint8_t k = 0;
        if (dynamic_cast<Canvas*>(c)) k |= kCanvasPart;
        if (dynamic_cast<CanvasGroup*>(c)) k |= kGroupPart;
        if (dynamic_cast<RectTransform*>(c)) k |= kRectPart;
        if (dynamic_cast<Graphic*>(c)) k |= kGraphicPart;
        if (dynamic_cast<RectMask*>(c)) k |= kMaskPart;
        if (dynamic_cast<SafeArea*>(c)) k |= kSafeAreaPart;
        if (dynamic_cast<LayoutGroup*>(c)) k |= kLayoutPart;
        return k;
    });
}

struct NodeParts {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectTransform* rect = nullptr;
    RectMask* mask = nullptr;
    SafeArea* safeArea = nullptr;
    LayoutGroup* layout = nullptr;
    size_t graphicsBegin = 0, graphicsEnd = 0;  // in the graphics scratch
};

// Scratch shared by the walks: a node's entries are used up before the walk goes down a level, so the
// list is cut back to where it stood when the node is done.
std::vector<Graphic*>& GraphicScratch() {
    static std::vector<Graphic*> v;
    return v;
}

// Fills parts from go's live components; the node's graphics (in component order) are appended to
// GraphicScratch(). wantGraphics false leaves them out.
void FindParts(GameObject& go, NodeParts& parts, bool wantGraphics) {
    std::vector<Graphic*>& graphics = GraphicScratch();
    parts.graphicsBegin = graphics.size();
    for (Component* c : go.ComponentList()) {
        if (c->IsDestroyed()) continue;
        const uint8_t k = KindsOf(c);
        if (!k) continue;
        if ((k & kCanvasPart) && !parts.canvas) parts.canvas = detail::ComponentCast<Canvas>(c);
        if ((k & kGroupPart) && !parts.group) parts.group = detail::ComponentCast<CanvasGroup>(c);
        if ((k & kRectPart) && !parts.rect) parts.rect = detail::ComponentCast<RectTransform>(c);
        if ((k & kGraphicPart) && wantGraphics) graphics.push_back(detail::ComponentCast<Graphic>(c));
        if ((k & kMaskPart) && !parts.mask) parts.mask = detail::ComponentCast<RectMask>(c);
        if ((k & kSafeAreaPart) && !parts.safeArea) parts.safeArea = detail::ComponentCast<SafeArea>(c);
        if ((k & kLayoutPart) && !parts.layout) parts.layout = detail::ComponentCast<LayoutGroup>(c);
    }
    parts.graphicsEnd = graphics.size();
}

// parentRect: the parent object's rectangle (zero without one), as ParentRect() would find it. A node's
// safe area and layout group change only its own rectangle and its children's, never the parent's, so
// the rectangle handed down is taken after them.
void LayoutNode(Transform& t, const UIRect& parentRect) {
    GameObject& go = t.GetGameObject();
    if (!Active(go)) return;
    NodeParts parts;
    FindParts(go, parts, false);
    RectTransform* rt = parts.rect;
    if (rt) rt->SyncIn(parentRect);
    if (SafeArea* sa = parts.safeArea; sa && sa->IsEnabled()) sa->Apply();
    // The safe area's own writes cannot add or remove components, so the group found above still stands.
    if (LayoutGroup* lg = parts.layout; lg && lg->IsEnabled()) lg->ApplyLayout();
    if (t.GetChildCount() == 0) return;
    const UIRect own = rt ? rt->RectIn(parentRect) : UIRect{};
    for (int i = 0; i < t.GetChildCount(); ++i) LayoutNode(*t.GetChild(i), own);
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
    NodeParts parts;
    FindParts(go, parts, true);
    std::vector<Graphic*>& graphics = GraphicScratch();
    struct Release {  // the node's graphics leave the scratch however the node ends
        std::vector<Graphic*>& list;
        size_t begin;
        ~Release() { list.resize(begin); }
    } release{graphics, parts.graphicsBegin};
    if (Canvas* c = parts.canvas; c && !isRoot) {
        if (!c->IsEnabled()) return;             // a disabled canvas hides its tree
        if (c->GetOverrideSorting()) return;     // drawn as its own layer
    }
    if (CanvasGroup* g = parts.group; g && g->IsEnabled()) {
        st.alpha = g->GetIgnoreParentGroups() ? g->GetAlpha() : st.alpha * g->GetAlpha();
        st.raycastable = g->GetIgnoreParentGroups() ? g->GetBlocksRaycasts() : st.raycastable && g->GetBlocksRaycasts();
    }
    RectTransform* rt = parts.rect;
    if (rt) rt->SyncIn(parentRect);
    const UIRect own = rt ? rt->RectIn(parentRect) : UIRect{};
    // The world matrix only where something uses it (a leaf without a graphic to list has no use for it).
    glm::mat4 world;
    bool haveWorld = false;
    auto World = [&]() -> const glm::mat4& {
        if (!haveWorld) {
            world = parentWorld ? t.LocalToWorldUnder(*parentWorld) : t.LocalToWorld();
            haveWorld = true;
        }
        return world;
    };
    for (size_t gi = parts.graphicsBegin; gi < parts.graphicsEnd; ++gi) {
        Graphic* gr = graphics[gi];
        if (!gr->IsActiveAndEnabled() || !rt) continue;
        if (raycastOnly && !(st.raycastable && gr->GetRaycastTarget())) continue;
        UISystem::Entry e;
        e.graphic = gr;
        e.canvas = &canvas;
        e.toScreen = worldToScreen * World();
        e.rect = own;
        e.clip = st.clip;
        e.clipRect = st.clipRect;
        e.alpha = st.alpha;
        e.raycastable = st.raycastable;
        e.layer = layer;
        e.order = order++;
        out.push_back(e);
    }
    if (RectMask* m = parts.mask; m && m->IsEnabled() && rt) {
        const glm::vec4 r = m->ScreenClipRect();
        if (st.clip) {
            st.clipRect = {std::max(st.clipRect.x, r.x), std::max(st.clipRect.y, r.y), std::min(st.clipRect.z, r.z),
                           std::min(st.clipRect.w, r.w)};
        } else {
            st.clipRect = r;
        }
        st.clip = true;
    }
    if (t.GetChildCount() == 0) return;
    const glm::mat4& childParentWorld = World();
    for (int i = 0; i < t.GetChildCount(); ++i)
        Walk(*t.GetChild(i), canvas, worldToScreen, st, false, layer, order, out, own, &childParentWorld, raycastOnly);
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
