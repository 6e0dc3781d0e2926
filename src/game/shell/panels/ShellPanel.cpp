#include "game/shell/panels/ShellPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "game/services/BKMusic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIScreen.h"

namespace nf {

// [SECTION] panel

void ShellPanel::PlayButtonSound() {
    if (BKMusic* m = BKMusic::Instance()) m->PlaySound("Sounds/Button");
}

void ShellPanel::SetInputEnabled(bool on) {
    // A panel without a CanvasGroup keeps its input as it is; the hiding flag still takes it out
    // of the navigator's choice.
    if (engine::CanvasGroup* g = GetComponent<engine::CanvasGroup>()) {
        g->SetInteractable(on);
        g->SetBlocksRaycasts(on);
    }
}

void ShellPanel::ShowPanel() {
    // Undoes a hide that may still be running, so a panel reopened during its fade takes input
    // again.
    hiding = false;
    SetInputEnabled(true);
    BasePanel::ShowPanel();
}

void ShellPanel::HidePanel(std::function<void()> callback) {
    // Flag and input lock come before the base call, so the panel is already closed to input when
    // the fade or the callback starts.
    hiding = true;
    SetInputEnabled(false);
    BasePanel::HidePanel(std::move(callback));
}

// [SECTION] canvas fit

void ShellCanvasFit::Apply() {
    engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const glm::vec2 screen = engine::UIScreen::Size();
    const glm::vec2 design = scaler->GetReferenceResolution();
    // A zero height would divide by zero below; a screen without a size keeps the previous match.
    if (screen.x <= 0 || screen.y <= 0 || design.y <= 0) return;
    // With a 1080x1920 design (0.5625), a 1080x2400 screen (0.45) matches width and a 1920x1080
    // screen (1.78) matches height. Equal shapes take height, where both axes give the same scale.
    scaler->SetMatchWidthOrHeight(screen.x / screen.y < design.x / design.y ? 0.f : 1.f);
}

// [SECTION] navigator

void ShellNavigator::SetOverlayModal(engine::GameObject* root, engine::Selectable* first, engine::Button* cancel) {
    // Held as weak references, so an overlay destroyed without being cleared drops out of TopModal
    // by itself.
    overlayRoot = root;
    overlayFirst = first;
    overlayCancel = cancel;
}

void ShellNavigator::Awake() {
    // The first living navigator stays the instance; a later one does not replace it.
    if (instance.Get() && instance.Get() != this) return;
    instance = this;
}

void ShellNavigator::OnDestroy() {
    if (engine::EventSystem* es = hooked.Get()) es->onCancel.Unsubscribe(cancelSub);
    // A navigator that never became the instance must not clear the one that did.
    if (instance.Get() == this) instance.Reset();
}

namespace {

bool Drawable(engine::GameObject& go) { return go.ActiveInHierarchy() && !go.IsDestroyed(); }

// Drawing order of a panel among the others: its canvas's sort order first, then its place among its
// siblings (panels share the shell canvas).
struct Rank {
    // A panel without a canvas keeps the lowest sort order and ranks under those with a higher
    // one. Sort 10 at sibling 0 beats sort 5 at sibling 7.
    int sort = std::numeric_limits<int>::min();
    int sibling = -1;
    bool operator>(const Rank& o) const { return sort != o.sort ? sort > o.sort : sibling > o.sibling; }
};

Rank RankOf(BasePanel& p) {
    Rank r;
    engine::RectTransform& rt = engine::RectTransform::Of(p.GetGameObject());
    if (engine::Canvas* c = rt.GetCanvas()) r.sort = c->GetSortOrder();
    r.sibling = p.GetTransform().GetSiblingIndex();
    return r;
}

void Collect(engine::Transform& t, std::vector<engine::Selectable*>& out) {
    engine::GameObject& go = t.GetGameObject();
    // An inactive object ends the walk for its whole subtree. The list comes out parents first,
    // then children in sibling order, which also sets the order of Refresh's fallback choice.
    if (!go.ActiveInHierarchy()) return;
    // Scratch shared by the whole walk (the navigator runs every frame): used up before going down.
    static std::vector<engine::Selectable*> own;
    own.clear();
    go.GetComponents(own);
    for (engine::Selectable* s : own)
        if (s->IsActiveAndEnabled()) out.push_back(s);
    for (int i = 0; i < t.GetChildCount(); ++i) Collect(*t.GetChild(i), out);
}

// The sort order the object is drawn with: that of the nearest canvas above it that sorts on its own
// (a root canvas, or a nested one overriding the sorting); none: the lowest.
int DrawnSortOrder(engine::GameObject& go) {
    for (engine::Transform* t = &go.GetTransform(); t; t = t->GetParent())
        if (auto* c = t->GetGameObject().GetComponent<engine::Canvas>(); c && c->IsEnabled())
            if (c->GetOverrideSorting() || !t->GetParent()) return c->GetSortOrder();
    return std::numeric_limits<int>::min();
}

glm::vec4 ScreenBox(engine::Selectable& s) {
    glm::vec2 c[4];
    engine::RectTransform::Of(s.GetGameObject()).GetScreenCorners(c);
    // Stored as min x, min y, max x, max y. Taking extremes over all four corners gives a rotated
    // control its enclosing box.
    glm::vec4 b{c[0], c[0]};
    for (const glm::vec2& p : c) {
        b.x = std::min(b.x, p.x);
        b.y = std::min(b.y, p.y);
        b.z = std::max(b.z, p.x);
        b.w = std::max(b.w, p.y);
    }
    return b;
}

}  // namespace

void ShellNavigator::LinkByPlace(const std::vector<engine::Selectable*>& all) {
    static std::vector<glm::vec4> boxes;  // kept from frame to frame; refilled below
    boxes.clear();
    boxes.reserve(all.size());
    for (engine::Selectable* s : all) boxes.push_back(ScreenBox(*s));
    static const glm::vec2 dirs[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};  // up, down, left, right
    for (size_t i = 0; i < all.size(); ++i) {
        const glm::vec2 ci{(boxes[i].x + boxes[i].z) * 0.5f, (boxes[i].y + boxes[i].w) * 0.5f};
        engine::Selectable* best[4] = {nullptr, nullptr, nullptr, nullptr};
        float bestScore[4];
        for (float& f : bestScore) f = std::numeric_limits<float>::max();
        for (size_t j = 0; j < all.size(); ++j) {
            if (i == j) continue;
            const glm::vec2 cj{(boxes[j].x + boxes[j].z) * 0.5f, (boxes[j].y + boxes[j].w) * 0.5f};
            const glm::vec2 d = cj - ci;
            for (int k = 0; k < 4; ++k) {
                const float along = d.x * dirs[k].x + d.y * dirs[k].y;
                // Skips controls behind the move or level with it: two buttons in one row are not
                // up or down neighbours, even if their centres differ by a unit.
                if (along <= 1.f) continue;
                // The cross product with a unit direction gives the sideways distance from the
                // line of the move. A control 300 straight up scores 300, while one 150 up and 100
                // aside scores 150 + 250 = 400 and loses.
                const float across = std::abs(d.x * dirs[k].y - d.y * dirs[k].x);
                // Controls in line with the move win over nearer ones off to the side.
                const float score = along + 2.5f * across;
                // Strictly less, so on a tie the control earlier in the list is kept.
                if (score < bestScore[k]) {
                    bestScore[k] = score;
                    best[k] = all[j];
                }
            }
        }
        engine::Navigation& n = all[i]->navigation;
        // Explicit mode with a null neighbour leaves that direction without a target, instead of
        // letting automatic navigation find one in another panel.
        n.mode = engine::Navigation::Mode::Explicit;
        n.selectOnUp = best[0];
        n.selectOnDown = best[1];
        n.selectOnLeft = best[2];
        n.selectOnRight = best[3];
    }
}

namespace {

// Where a scene search (loaded scenes in load order, then the persistent set, each depth first in
// sibling order, an object's components in order) meets this panel: compared only between panels of
// equal rank, where the one the search meets first wins.
// Key: (scene, root index, child indices down to the object) - an ancestor is a prefix and so comes
// first - then the component's place among the object's panels.
std::pair<std::vector<int>, int> SearchOrderOf(BasePanel& p) {
    // Filled from the object up to its root, then the scene, and reversed for comparing from the
    // top. The third child of the second root in the first scene collects 2, 1, 0 and becomes 0,
    // 1, 2.
    std::vector<int> path;
    engine::GameObject& go = p.GetGameObject();
    for (engine::Transform* t = &go.GetTransform(); t; t = t->GetParent()) path.push_back(t->GetSiblingIndex());
    int scene = 0;
    const std::vector<engine::Scene*> loaded = engine::SceneManager::GetLoadedScenes();
    while (scene < static_cast<int>(loaded.size()) && loaded[static_cast<size_t>(scene)] != go.GetScene()) ++scene;
    // A scene missing from the loaded list gets the list's size as its index and so sorts after
    // every loaded one.
    path.push_back(scene);
    std::reverse(path.begin(), path.end());
    std::vector<BasePanel*> own;
    go.GetComponents(own);
    return {std::move(path), static_cast<int>(std::find(own.begin(), own.end(), &p) - own.begin())};
}

bool InSearchedScenes(engine::GameObject& go) {
    engine::Scene* s = go.GetScene();
    return s && (s->IsLoaded() || s == engine::SceneManager::GetPersistentScene());
}

}  // namespace

engine::GameObject* ShellNavigator::TopModal() {
    // An overlay that is set but inactive does not count, and the search goes on among the panels.
    if (engine::GameObject* o = overlayRoot.Get(); o && Drawable(*o)) return o;
    BasePanel* top = nullptr;
    Rank topRank;
    for (BasePanel* p : BasePanel::All()) {
        if (!Drawable(p->GetGameObject()) || !p->IsEnabled() || !InSearchedScenes(p->GetGameObject())) continue;
        if (p->hideCellBack) continue;  // closing
        if (p->GetGameObject().GetName() == "GamePanel") continue;  // the in-stage screen is not a modal
        if (auto* sp = dynamic_cast<ShellPanel*>(p); sp && sp->Hiding()) continue;
        const Rank r = RankOf(*p);
        // The search order is worked out only when neither rank is greater, which spares building
        // paths for most comparisons. It makes the winner independent of the order of
        // BasePanel::All().
        if (!top || r > topRank || (!(topRank > r) && SearchOrderOf(*p) < SearchOrderOf(*top))) {
            top = p;
            topRank = r;
        }
    }
    return top ? &top->GetGameObject() : nullptr;
}

void ShellNavigator::OnCancel() {
    // The reference is weak because the button may be destroyed between Refresh and the cancel
    // event; it is stored as a Component, hence the cast.
    if (engine::Component* c = cancelTarget.Get())
        if (auto* b = dynamic_cast<engine::Button*>(c)) b->Press();
}

void ShellNavigator::Refresh() {
    engine::EventSystem* es = engine::EventSystem::Current();
    if (es != hooked.Get()) {
        if (engine::EventSystem* old = hooked.Get()) old->onCancel.Unsubscribe(cancelSub);
        hooked = es;
        cancelSub = es ? es->onCancel.Subscribe([this] { OnCancel(); }) : 0;
    }
    controls.clear();
    cancelTarget.Reset();
    engine::GameObject* modal = TopModal();
    if (!modal || !es) return;
    // A window drawn over the top panel (a stage window over a message the player has not closed yet)
    // owns the selection and the cancel key while one of its controls is selected.
    if (engine::GameObject* sel = es->GetCurrentSelectedGameObject(); sel && sel->ActiveInHierarchy() &&
                                                                     sel->GetComponent<engine::Selectable>() &&
                                                                     DrawnSortOrder(*sel) > DrawnSortOrder(*modal))
        return;

    engine::Selectable* first = nullptr;
    engine::Button* cancel = nullptr;
    if (modal == overlayRoot.Get()) {
        first = overlayFirst.Get();
        cancel = overlayCancel.Get();
    } else if (auto* sp = modal->GetComponent<ShellPanel>()) {
        first = sp->firstSelected;
        cancel = sp->cancelButton;
    }
    cancelTarget = cancel;
    Collect(modal->GetTransform(), controls);
    LinkByPlace(controls);

    engine::GameObject* sel = es->GetCurrentSelectedGameObject();
    bool inside = false;
    if (sel && sel->ActiveInHierarchy())
        for (engine::Selectable* s : controls)
            if (&s->GetGameObject() == sel) inside = true;
    if (inside) return;
    engine::Selectable* pick = nullptr;
    if (first && first->IsActiveAndEnabled() && first->GetGameObject().ActiveInHierarchy() && first->IsInteractable())
        pick = first;
    for (size_t i = 0; !pick && i < controls.size(); ++i)
        if (controls[i]->IsInteractable()) pick = controls[i];
    if (!pick && !controls.empty()) pick = controls.front();
    es->SetSelectedGameObject(pick ? &pick->GetGameObject() : nullptr);
}

}  // namespace nf
