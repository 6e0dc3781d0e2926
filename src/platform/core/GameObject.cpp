// GameObject, Component and the lifecycle dispatcher.
//
// [SECTION] state        tick list, start queue, destruction queues, scratch buffers
// [SECTION] activation   SetActive / SetEnabled / AddComponent hook dispatch
// [SECTION] destruction  Destroy, the end-of-frame sweep, scene teardown
// [SECTION] frame        Start steps and the per-frame hooks
// [SECTION] finds
#include <algorithm>
#include <deque>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace engine {

// ------------------------------------------------------------------------------------------------
// [SECTION] state

namespace {

// Names the doomed object by handle, not by pointer: its memory may have gone with its owner
// before Sweep reaches the entry, and the lookup then gives null.
struct PendingDestroy {
    uint32_t slot;
    uint32_t generation;  // the destroyed (odd) generation: resolves until the memory is freed
    bool isComponent;
};

// The due time is on the Time::TimeAsDouble clock. The weak reference lets the object be destroyed
// earlier by other means; the entry is then simply dropped.
struct DelayedDestroy {
    WeakRef<GameObject> target;
    double due;
};

struct LifecycleState {
    std::vector<Component*> ticking;  // components overriding a per-frame hook; nullptr = freed
    bool tickDirty = false;
    std::vector<WeakRef<Component>> pendingStarts;
    std::vector<PendingDestroy> pendingDestroy;
    std::vector<DelayedDestroy> delayed;
    // Hooks may re-enter SetActive; each depth gets its own buffer (a deque keeps them in place).
    std::deque<std::vector<GameObject*>> scratch;
    size_t scratchDepth = 0;
};

LifecycleState& S() {
    static LifecycleState s;
    return s;
}

// Borrows the buffer of the current nesting depth and hands it back on scope exit. Instances must
// end in reverse order of creation, so keep them as locals. Clearing keeps the capacity for the
// next user.
class Scratch {
public:
    Scratch() {
        auto& s = S();
        if (s.scratchDepth == s.scratch.size()) s.scratch.emplace_back();
        list_ = &s.scratch[s.scratchDepth++];
        list_->clear();
    }
    ~Scratch() {
        list_->clear();
        --S().scratchDepth;
    }
    std::vector<GameObject*>& operator*() { return *list_; }
    std::vector<GameObject*>* operator->() { return list_; }

private:
    std::vector<GameObject*>* list_;
};

// Appends a parent before its children, so the hooks in TearDownRoots reach parents first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    Transform& t = go->GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) CollectSubtree(&t.GetChild(i)->GetGameObject(), out);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// [SECTION] activation

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    transform_ = new Transform();
    transform_->gameObject_ = this;
    // The Component base has its own transform pointer; for the transform itself it points back to
    // itself.
    static_cast<Component*>(transform_)->transform_ = transform_;
    // The transform has no behaviour of its own: it counts as awake and started from the outset.
    transform_->awoken_ = true;
    transform_->started_ = true;
    components_.push_back(transform_);
}

// Frees no components: Lifecycle::Free deletes them before it deletes the object.
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
    auto* go = new GameObject(std::move(name));
    go->activeSelf_ = active;
    if (parent && parent->GetGameObject().IsDestroyed()) {
        Log::Warning("GameObject '{}' created under destroyed parent '{}': made a root instead", go->name_,
                     parent->GetGameObject().GetName());
        parent = nullptr;
    }
    // Linking has two halves that must stay in step: the child's parent pointer and the parent's
    // child list. DetachRoot undoes both.
    if (parent) {
        go->scene_ = parent->GetGameObject().scene_;
        go->transform_->LinkParent(parent);
        parent->children_.push_back(go->transform_);
        go->activeInHierarchy_ = active && parent->GetGameObject().activeInHierarchy_;
    } else {
        go->scene_ = SceneManager::SceneForNewObjects();
        go->scene_->roots_.push_back(go);
        go->activeInHierarchy_ = active;
    }
    return go;
}

void GameObject::SetLayer(int layer) {
    // Out-of-range values are clamped after the error: 40 becomes 31 and -1 becomes 0.
    if (layer < 0 || layer > 31) {
        Log::Error("GameObject '{}': layer {} out of range 0..31", name_, layer);
        layer = std::clamp(layer, 0, 31);
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (destroyed_) return;  // a destroyed object runs no more hooks
    // The watch hears of the object's own flag going off before any OnDisable runs, and even when
    // an inactive parent means that no hook will run at all.
    if (!active) Released();
    Transform* p = transform_->parent_;
    Lifecycle::ApplyHierarchyActive(this, p ? p->GetGameObject().activeInHierarchy_ : true);
}

void GameObject::Attach(Component* c, uint8_t tickMask) { Lifecycle::Attach(this, c, tickMask); }

void Lifecycle::Attach(GameObject* go, Component* c, uint8_t mask) {
    c->gameObject_ = go;
    c->transform_ = go->transform_;
    c->tickMask_ = mask;
    go->components_.push_back(c);
    // Registered before Awake, yet not called early: Tick passes over a component until RunStarts
    // has set started_.
    if (mask) AddTick(c);
    if (go->destroyed_) {
        // Added to an object that is already on its way out: it shares the object's fate, silently.
        MarkDestroyed(c);
        return;
    }
    // Awake waits for the first activation, when ApplyHierarchyActive finds awoken_ still false.
    if (!go->activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Everything is tested again because Awake may have deactivated, disabled or destroyed its own
    // object, or switched it off and on, in which case OnEnable has already run.
    if (go->activeInHierarchy_ && c->enabled_ && !c->destroyed_ && !c->enableCalled_) {
        // The flag is set before the hook so that a nested SetActive or SetEnabled sees OnEnable
        // as done. Queueing first keeps this Start ahead of those queued by whatever OnEnable
        // itself activates.
        c->enableCalled_ = true;
        QueueStart(c);
        c->OnEnable();
    }
}

void Lifecycle::QueueStart(Component* c) {
    // Start runs once in a component's life, and a component switched on and off several times
    // before the next RunStarts holds a single place in the queue.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    S().pendingStarts.emplace_back(c);
}

void Lifecycle::ApplyHierarchyActive(GameObject* root, bool parentActive) {
    Scratch on, off;
    // Recompute the cached flags first, so every hook sees the final state of the whole subtree.
    struct Walk {
        static void Run(GameObject* go, bool parentActive, std::vector<GameObject*>& on,
                        std::vector<GameObject*>& off) {
            bool now = parentActive && go->activeSelf_;
            // Under a root being switched on, a child with its own flag off gives now = false,
            // equal to its cached value, so its whole subtree is left out.
            if (now == go->activeInHierarchy_) return;  // children keep their state as well
            go->activeInHierarchy_ = now;
            // A destroyed object still gets the new flag, but no activation hooks; TearDownRoots
            // runs its last ones.
            if (!go->destroyed_) (now ? on : off).push_back(go);
            Transform& t = *go->transform_;
            for (Transform* child : t.children_) Run(&child->GetGameObject(), now, on, off);
        }
    };
    Walk::Run(root, parentActive, *on, *off);

    // Routines of all deactivated objects stop before the first OnDisable. Components are walked
    // by index here and below because a hook may add one and reallocate the vector.
    for (GameObject* go : *off) {
        for (size_t i = 0; i < go->components_.size(); ++i) detail::StopRoutinesOf(go->components_[i]);
    }
    for (GameObject* go : *off) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i];
            // An earlier OnDisable may have reactivated this object, so its flag is read again.
            // enableCalled_ pairs the hooks: no OnDisable without an earlier OnEnable.
            if (c->enableCalled_ && !go->activeInHierarchy_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    // Every creation step of the activated objects runs before any activation hook.
    for (GameObject* go : *on) {
        // The loop condition rereads the object's state each time, since an Awake may deactivate
        // or destroy the object; its remaining components then wait or are never woken.
        for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_ && !go->destroyed_; ++i) {
            Component* c = go->components_[i];
            if (!c->awoken_ && !c->destroyed_) {
                c->awoken_ = true;
                c->Awake();
            }
        }
    }
    for (GameObject* go : *on) {
        for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_ && !go->destroyed_; ++i) {
            Component* c = go->components_[i];
            // The transform counts as awake from construction, so without this test it would be
            // given an OnEnable.
            if (c == go->transform_) continue;
            if (c->awoken_ && c->enabled_ && !c->enableCalled_ && !c->destroyed_) {
                c->enableCalled_ = true;
                QueueStart(c);
                c->OnEnable();
            }
        }
    }
}

void Lifecycle::SetSceneRecursive(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    for (Transform* child : go->transform_->children_) SetSceneRecursive(&child->GetGameObject(), scene);
}

Component::~Component() = default;


bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // For a destroyed or unattached component, or a transform, only the flag changes.
    if (destroyed_ || !gameObject_ || this == &gameObject_->GetTransform()) return;
    if (enabled) {
        // While the object is inactive no hook runs here; ApplyHierarchyActive reads enabled_ when
        // the object is next activated.
        if (gameObject_->ActiveInHierarchy() && awoken_ && !enableCalled_) {
            enableCalled_ = true;
            Lifecycle::QueueStart(this);
            OnEnable();
        }
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] destruction

void Lifecycle::MarkDestroyed(Component* c) {
    if (c->destroyed_) return;
    c->destroyed_ = true;
    // KillHandle ends the live handle, so checked references read empty from now on. The
    // generation it returns is what Sweep needs to find the component again.
    c->destroyedGeneration_ = c->KillHandle();
    detail::StopRoutinesOf(c);
    if (c->gameObject_) c->gameObject_->Released();
}

void Lifecycle::MarkDestroyed(GameObject* go) {
    if (!go->destroyed_) {
        go->destroyed_ = true;
        go->destroyedGeneration_ = go->KillHandle();
        // The watch can hear the same tag several times: an object with a transform and two live
        // components reports once for itself and three times for the components. OnReleased must
        // accept repeats.
        go->Released();
    }
    for (size_t i = 0; i < go->components_.size(); ++i) MarkDestroyed(go->components_[i]);
    // Its watch has heard of the end; the object itself goes later, when its watch (a pool) may be gone.
    go->releaseWatch_ = nullptr;
    for (Transform* child : go->transform_->children_) MarkDestroyed(&child->GetGameObject());
}

void Lifecycle::RequestDestroy(GameObject* go, float delay) {
    if (!go || go->destroyed_) return;
    if (delay > 0) {
        S().delayed.push_back({WeakRef<GameObject>(go), Time::TimeAsDouble() + delay});
        return;
    }
    MarkDestroyed(go);
    // Only the top object is queued. Its children were marked along with it, and TearDownRoots
    // collects them from the tree.
    S().pendingDestroy.push_back({go->HandleSlot(), go->destroyedGeneration_, false});
}

void Lifecycle::RequestDestroy(Component* c) {
    if (!c || c->destroyed_) return;
    // The transform must stay: the object's links to parent, children and scene run through it,
    // and this file uses transform_ without a null check.
    if (c == &c->GetGameObject().GetTransform()) {
        Log::Error("Destroy: the Transform of '{}' cannot be removed; destroy the object instead",
                   c->GetGameObject().GetName());
        return;
    }
    MarkDestroyed(c);
    S().pendingDestroy.push_back({c->HandleSlot(), c->destroyedGeneration_, true});
}

void Destroy(GameObject* obj, float delaySeconds) { Lifecycle::RequestDestroy(obj, delaySeconds); }
void Destroy(Component* c) { Lifecycle::RequestDestroy(c); }

void Lifecycle::RunDelayedDestroys() {
    auto& d = S().delayed;
    if (d.empty()) return;
    const double now = Time::TimeAsDouble();
    // Destroy may append; walk by index and drop what was handled afterwards.
    for (size_t i = 0; i < d.size(); ++i) {
        if (d[i].due <= now) {
            GameObject* go = d[i].target.Get();
            // Emptying the reference marks the entry as handled for the erase below. With a delay
            // of 2 requested at time 10, the entry is due at the first call where now is at least
            // 12.
            d[i].target.Reset();
            if (go) RequestDestroy(go, 0);
        }
    }
    // Also drops entries whose object was destroyed by other means before its time.
    std::erase_if(d, [](const DelayedDestroy& e) { return e.target.IsUnset() || !e.target.Get(); });
}

void Lifecycle::FreeComponent(Component* c) {
    // Empties the tick slot first, so the list never keeps a pointer to freed memory.
    RemoveTick(c);
    delete c;
}

void Lifecycle::Free(GameObject* go) {
    // Children go first, while this transform's child list still exists. Components then go in
    // reverse order, which leaves the transform at index 0 until last.
    for (Transform* child : go->transform_->children_) Free(&child->GetGameObject());
    go->transform_->children_.clear();
    for (size_t i = go->components_.size(); i-- > 0;) FreeComponent(go->components_[i]);
    go->components_.clear();
    delete go;
}

void Lifecycle::DetachRoot(GameObject* go) {
    Transform* p = go->transform_->parent_;
    if (p) {
        auto& ch = p->children_;
        // Relies on the parent's list holding every child that names it as parent; the result of
        // find is not checked.
        ch.erase(std::find(ch.begin(), ch.end(), go->transform_));
        go->transform_->LinkParent(nullptr);
    } else if (go->scene_) {
        auto& roots = go->scene_->roots_;
        auto it = std::find(roots.begin(), roots.end(), go);
        if (it != roots.end()) roots.erase(it);
    }
}

// Hooks for every object of the given (destroyed) trees first - OnDisable, then OnDestroy - and only
// then the memory, so a hook may still look at any other object going away in the same batch.
void Lifecycle::TearDownRoots(std::vector<GameObject*>& roots) {
    // The list is taken before any hook runs, so all passes below cover the same objects in the
    // same order.
    Scratch all;
    for (GameObject* r : roots) CollectSubtree(r, *all);
    for (GameObject* go : *all) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i];
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    // Cleared between the two hook passes: OnDisable still sees the objects' active flags as they
    // were, while OnDestroy finds the whole batch inactive.
    for (GameObject* go : *all) go->activeInHierarchy_ = false;
    for (GameObject* go : *all) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i];
            // A component that was never woken gets no OnDestroy.
            if (c->awoken_ && c != go->transform_) {
                c->awoken_ = false;  // OnDestroy runs once
                c->OnDestroy();
            }
        }
    }
    for (GameObject* r : roots) {
        DetachRoot(r);
        Free(r);
    }
}

void Lifecycle::Sweep() {
    auto& pending = S().pendingDestroy;
    std::vector<GameObject*> batch;
    std::vector<PendingDestroy> work;
    // Hooks may destroy more: keep going until nothing is pending.
    while (!pending.empty()) {
        // Swapping leaves pending empty for the hooks to append to, while this loop walks a list
        // that nobody else changes.
        work.swap(pending);
        batch.clear();
        for (const PendingDestroy& p : work) {
            Object* o = detail::ResolveObject(p.slot, p.generation);
            if (!o) continue;  // freed with its object already
            if (p.isComponent) {
                auto* c = static_cast<Component*>(o);
                if (c->enableCalled_) {
                    c->enableCalled_ = false;
                    c->OnDisable();
                }
                if (c->awoken_) {
                    c->awoken_ = false;
                    c->OnDestroy();
                }
                auto& comps = c->gameObject_->components_;
                // Taken out of the object's list before it is freed, so later walks over the
                // components cannot meet it.
                comps.erase(std::find(comps.begin(), comps.end(), c));
                FreeComponent(c);
            } else {
                auto* go = static_cast<GameObject*>(o);
                // A child of a destroyed object goes with that object (its entry is in this batch or a
                // later one).
                bool underBatch = false;
                // If a child and then its parent are destroyed in one frame, both have entries.
                // The child finds a destroyed ancestor and is skipped, and the parent's teardown
                // frees it once.
                for (Transform* t = go->transform_->parent_; t && !underBatch; t = t->parent_)
                    underBatch = t->GetGameObject().destroyed_;
                if (!underBatch) batch.push_back(go);
            }
        }
        // Whole objects are torn down after the single components of the same round.
        if (!batch.empty()) TearDownRoots(batch);
        work.clear();
    }
}

void Lifecycle::TearDownScene(Scene* scene) {
    // Objects made by the teardown's own hooks land here too; a few rounds clear them.
    for (int round = 0; round < 8 && !scene->roots_.empty(); ++round) {
        // A copy, because DetachRoot erases from the scene's own list while the teardown goes on.
        std::vector<GameObject*> roots = scene->roots_;
        for (GameObject* r : roots) MarkDestroyed(r);
        TearDownRoots(roots);
    }
    if (!scene->roots_.empty())
        Log::Error("scene '{}': objects kept being created during unload; {} left", scene->GetName(),
                   scene->roots_.size());
}

void DontDestroyOnLoad(GameObject* root) {
    if (!root || root->IsDestroyed()) return;
    if (root->GetTransform().GetParent()) {
        Log::Warning("DontDestroyOnLoad('{}'): only root objects can survive scene loads", root->GetName());
        return;
    }
    // The object moves at once, and its children follow through SetSceneRecursive.
    Lifecycle::MoveRootToScene(root, SceneManager::GetPersistentScene());
}

void Lifecycle::MoveRootToScene(GameObject* root, Scene* to) {
    if (root->scene_ == to) return;
    if (Scene* from = root->scene_) {
        auto& roots = from->roots_;
        auto it = std::find(roots.begin(), roots.end(), root);
        if (it != roots.end()) roots.erase(it);
    }
    // The root joins at the end of the new scene's order. Its persistent flag follows the target,
    // so moving it to an ordinary scene clears the flag.
    to->roots_.push_back(root);
    SetSceneRecursive(root, to);
    root->dontDestroyOnLoad_ = to->IsPersistent();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] frame

void Lifecycle::AddTick(Component* c) {
    auto& t = S().ticking;
    // The component remembers its place, so RemoveTick needs no search.
    c->tickIndex_ = static_cast<int>(t.size());
    t.push_back(c);
}

void Lifecycle::RemoveTick(Component* c) {
    if (c->tickIndex_ < 0) return;
    // The slot is emptied rather than erased because Tick may be walking the list by index, and a
    // shift would make it miss a component.
    S().ticking[static_cast<size_t>(c->tickIndex_)] = nullptr;
    c->tickIndex_ = -1;
    S().tickDirty = true;
}

// Closes the gaps in order and renews the stored indices: [A, null, B] becomes [A, B] and B's
// index goes from 2 to 1. Must not run inside a Tick pass, whose index would then be off.
void Lifecycle::CompactTicks() {
    auto& s = S();
    if (!s.tickDirty) return;
    size_t w = 0;
    for (size_t r = 0; r < s.ticking.size(); ++r) {
        if (Component* c = s.ticking[r]) {
            c->tickIndex_ = static_cast<int>(w);
            s.ticking[w++] = c;
        }
    }
    s.ticking.resize(w);
    s.tickDirty = false;
}

void Lifecycle::RunStarts() {
    auto& q = S().pendingStarts;
    // Start may create objects whose Start is due too: they join the same pass.
    for (size_t i = 0; i < q.size(); ++i) {
        // The pointer is taken out before Start is called, since Start may grow the queue and move
        // its entries.
        Component* c = q[i].Get();
        if (!c) continue;
        // Cleared before the tests below; otherwise a component skipped while inactive could not
        // be queued again.
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;  // re-queued at its next OnEnable
        c->started_ = true;
        c->Start();
    }
    q.clear();
}

template <class F>
void Lifecycle::Tick(uint8_t bit, F call) {
    auto& t = S().ticking;
    // The size is read on each turn, so a component added during the pass is reached, but it is
    // skipped while its Start is still due.
    for (size_t i = 0; i < t.size(); ++i) {
        Component* c = t[i];
        if (c && (c->tickMask_ & bit) && c->started_ && c->IsActiveAndEnabled()) call(c);
    }
}

void Lifecycle::RunFixedUpdate() { Tick(Component::kTickFixed, [](Component* c) { c->FixedUpdate(); }); }
void Lifecycle::RunUpdate() { Tick(Component::kTickUpdate, [](Component* c) { c->Update(); }); }
void Lifecycle::RunLateUpdate() { Tick(Component::kTickLate, [](Component* c) { c->LateUpdate(); }); }

// Drops all queued work without running it. Live components stay in the tick list, which only
// loses its empty slots.
void Lifecycle::Reset() {
    auto& s = S();
    s.pendingStarts.clear();
    s.pendingDestroy.clear();
    s.delayed.clear();
    CompactTicks();
}

// Counts queue entries, including those RunStarts will pass over because the component is gone or
// inactive.
int Lifecycle::PendingStartCount() { return static_cast<int>(S().pendingStarts.size()); }

// ------------------------------------------------------------------------------------------------
// [SECTION] finds

namespace {
struct SceneWalks {
    std::deque<std::vector<GameObject*>> buffers;  // one per nesting depth; a deque keeps them in place
    size_t depth = 0;
};
SceneWalks& Walks() {
    static SceneWalks w;
    return w;
}
}  // namespace

// Takes the buffer for this nesting depth, so a find started inside another walk's callback leaves
// the outer list of roots alone.
detail::SceneWalkRoots::SceneWalkRoots() {
    SceneWalks& w = Walks();
    if (w.depth == w.buffers.size()) w.buffers.emplace_back();
    list_ = &w.buffers[w.depth++];
    list_->clear();
}

detail::SceneWalkRoots::~SceneWalkRoots() {
    list_->clear();
    --Walks().depth;
}

void detail::CollectSceneObjects(std::vector<GameObject*>& out) { SceneManager::CollectRoots(out); }

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    detail::ForEachObject(false, [&](GameObject* go) {
        // Returning true ends the walk at the first exact match in walk order; with no match the
        // result is null.
        if (go->name_ == name) found = go;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::ForEachObject(false, [&](GameObject* go) {
        if (go->tag_ == tag) out.push_back(go);
        // Returning false keeps the walk going, so all matches are gathered in walk order. The
        // pointers are not owned by the caller.
        return false;
    });
    return out;
}

}  // namespace engine
