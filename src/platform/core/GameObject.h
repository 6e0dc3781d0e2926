#pragma once
// GameObject: a scene object - name, tag, layer, own active flag, a Transform and ordered components.
//
// Created only through GameObject::Create and Instantiate (Template.h); the engine owns the memory.
// Lifetime: Destroy(obj) marks the object and its children destroyed at once (they stop updating, their
// checked references read empty, IsDestroyed() is true) and the end-of-frame sweep runs OnDisable and
// OnDestroy and frees them. Destroy is idempotent and accepts nullptr.
// Activation: SetActive runs the activation hooks of the whole affected subtree inside the call (see
// Component.h for the order). Finds walk the loaded scenes (and the persistent set) depth-first in
// sibling order and never return destroyed objects.
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeMemo.h"
#include "platform/core/Transform.h"
#include "platform/core/WeakRef.h"

namespace engine {

class Scene;

namespace detail {

// Component look-ups by type are dynamic casts over an object's components, thousands a frame (the UI
// walks ask every rectangle for five kinds of component), and a failing dynamic cast is the slow kind.
// Its answer depends only on the component's dynamic type, so it is remembered per (dynamic type,
// asked-for type): whether the asked-for type is reachable and where it lies in the complete object.
// Kept by RememberedByType (TypeMemo.h). Main thread only.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        struct Cast {
            std::ptrdiff_t offset = 0;  // from the complete object
            bool reachable = false;
        };
        const Cast k = RememberedByType<T, Cast, 128>(typeid(*c), [c] {
            T* t = dynamic_cast<T*>(c);
            return t ? Cast{reinterpret_cast<char*>(t) - static_cast<char*>(dynamic_cast<void*>(c)), true} : Cast{};
        });
        if (!k.reachable) return nullptr;
        return reinterpret_cast<T*>(static_cast<char*>(dynamic_cast<void*>(c)) + k.offset);
    }
}

}  // namespace detail

// Told when an object it watches lets go of itself: its own active flag goes off, it (or a component of
// it) is destroyed. A pool keeps its copies' free set this way instead of scanning them all.
class IReleaseWatch {
public:
    virtual void OnReleased(uint32_t tag) = 0;

protected:
    ~IReleaseWatch() = default;
};

class GameObject final : public Object {
public:
    // Makes an object in the scene being built, else the active scene, or under parent (then in the
    // parent's scene). Inactive when active is false (its components get no Awake until activated).
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool active = true);

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int GetLayer() const { return layer_; }
    void SetLayer(int layer);  // 0..31, clamped with an error logged

    // One watch per object (nullptr: none); `tag` is handed back with every release. The watch must
    // outlive the object or be cleared first.
    void SetReleaseWatch(IReleaseWatch* watch, uint32_t tag) {
        releaseWatch_ = watch;
        releaseTag_ = tag;
    }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return *transform_; }
    const Transform& GetTransform() const { return *transform_; }

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent();
    template <class T>
    void GetComponents(std::vector<T*>& out);  // appends
    template <class T>
    T* GetComponentInParent();  // self, then ancestors (inactive included)
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false);  // self first, then depth-first
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false);  // appends
    int GetComponentCount() const { return static_cast<int>(components_.size()); }
    // Every component in order, the transform first, destroyed ones included (skip those): for walks
    // that sort components by kind themselves. Not to be held across anything that adds or removes one.
    const std::vector<Component*>& ComponentList() const { return components_; }

    Scene* GetScene() const { return scene_; }
    bool IsDestroyed() const { return destroyed_; }
    WeakRef<GameObject> Weak() { return WeakRef<GameObject>(this); }

    static GameObject* Find(std::string_view name);  // active objects in loaded scenes
    static std::vector<GameObject*> FindWithTag(std::string_view tag);  // active objects

private:
    friend struct Lifecycle;
    friend class Transform;
    friend class SceneManager;

    explicit GameObject(std::string name);
    ~GameObject();
    void Attach(Component* c, uint8_t tickMask);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool dontDestroyOnLoad_ = false;
    uint32_t destroyedGeneration_ = 0;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<Component*> components_;  // [0] is the transform; owned
    IReleaseWatch* releaseWatch_ = nullptr;
    uint32_t releaseTag_ = 0;
    void Released() {
        if (releaseWatch_) releaseWatch_->OnReleased(releaseTag_);
    }
};

// Destroys obj and its children at the end of this frame (after delaySeconds of game time when > 0).
void Destroy(GameObject* obj, float delaySeconds = 0);
// Removes only this component (a Transform cannot be removed: logged, ignored).
void Destroy(Component* c);
// Moves a root object (and its children) into the persistent set that single-mode loads keep.
void DontDestroyOnLoad(GameObject* root);

namespace detail {
// Visits every object of the loaded scenes (and the persistent set) depth-first in sibling order until
// fn returns true. Destroyed objects are skipped; inactive ones only when includeInactive.
template <class F>
void ForEachObject(bool includeInactive, F&& fn);
void CollectSceneObjects(std::vector<GameObject*>& out);  // loaded scenes + persistent set, roots order
}  // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ------------------------------------------------------------------------------------------------
// Template definitions

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its one Transform");
    T* c = new T(std::forward<A>(args)...);
    Attach(c, Component::TickMask<T>());
    return c;
}

template <class T>
T* GameObject::GetComponent() {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_;
    } else {
        for (Component* c : components_)
            if (!c->destroyed_)
                if (T* t = detail::ComponentCast<T>(c)) return t;
        return nullptr;
    }
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) {
    for (Component* c : components_)
        if (!c->destroyed_)
            if (T* t = detail::ComponentCast<T>(c)) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInParent() {
    for (Transform* t = transform_; t; t = t->GetParent())
        if (T* c = t->GetGameObject().template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (int i = 0; i < transform_->GetChildCount(); ++i) {
        GameObject& child = transform_->GetChild(i)->GetGameObject();
        if (child.destroyed_) continue;
        if (T* c = child.template GetComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (int i = 0; i < transform_->GetChildCount(); ++i) {
        GameObject& child = transform_->GetChild(i)->GetGameObject();
        if (!child.destroyed_) child.template GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* Component::GetComponent() {
    return gameObject_->template GetComponent<T>();
}

namespace detail {
template <class F>
bool VisitTree(GameObject* go, bool includeInactive, F& fn) {
    if (go->IsDestroyed()) return false;
    if (!includeInactive && !go->ActiveInHierarchy()) return false;
    if (fn(go)) return true;
    Transform& t = go->GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        if (VisitTree(&t.GetChild(i)->GetGameObject(), includeInactive, fn)) return true;
    return false;
}

// A buffer for the roots of one walk over the scenes, kept between walks (a find in a frame allocates
// nothing); walks started from inside a walk get buffers of their own.
class SceneWalkRoots {
public:
    SceneWalkRoots();
    ~SceneWalkRoots();
    SceneWalkRoots(const SceneWalkRoots&) = delete;
    SceneWalkRoots& operator=(const SceneWalkRoots&) = delete;
    std::vector<GameObject*>& operator*() { return *list_; }

private:
    std::vector<GameObject*>* list_;
};

template <class F>
void ForEachObject(bool includeInactive, F&& fn) {
    SceneWalkRoots roots;
    CollectSceneObjects(*roots);
    for (GameObject* r : *roots)
        if (VisitTree(r, includeInactive, fn)) return;
}
}  // namespace detail

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::ForEachObject(includeInactive, [&](GameObject* go) {
        found = go->template GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::ForEachObject(includeInactive, [&](GameObject* go) {
        go->template GetComponents<T>(out);
        return false;
    });
    return out;
}

}  // namespace engine
