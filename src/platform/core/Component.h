#pragma once
// Component: a behaviour attached to a GameObject, with the engine's lifecycle hooks.
//
// Hook order (one place dispatches them, GameObject.cpp):
//   Awake      once; inside AddComponent / Instantiate / scene construction when the object is active,
//              else at its first activation. Awake runs even when the component is disabled.
//   OnEnable   inside SetActive(true) / SetEnabled(true) (and right after Awake when active and enabled).
//              On an activation, every Awake of the activated objects runs before any OnEnable.
//   Start      once, in the start-steps phase, before the first FixedUpdate/Update, only while active and
//              enabled; never for a component kept inactive.
//   FixedUpdate / Update / LateUpdate   every fixed step / frame, once started, while active and enabled.
//   OnDisable  inside SetActive(false) / SetEnabled(false), and at destruction when enabled.
//   OnDestroy  at the end-of-frame sweep after Destroy, and when the scene unloads - for every component
//              whose Awake ran, inactive pooled copies included.
// A destroyed component (Destroy called on it or its object) stops updating at once and its checked
// references read empty; its memory stays valid until the end of the frame.
// Deactivating the object stops the routines hosted on its components for good. SetEnabled(false) does
// not stop routines.
// Components are created only through GameObject::AddComponent; the engine owns and deletes them.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/WeakRef.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct ComponentEvents;
struct Lifecycle;

class Component : public Object {
public:
    virtual ~Component();

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const { return *transform_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;  // false once destroyed
    bool IsDestroyed() const { return destroyed_; }
    bool HasStarted() const { return started_; }

    template <class T>
    T* GetComponent();  // defined in GameObject.h

    WeakRef<Component> Weak() { return WeakRef<Component>(this); }

    // Routines (Routine.h). An inactive or destroyed host cannot start one: the routine is dropped with
    // a warning and the handle is empty.
    RoutineHandle StartRoutine(Routine r) { return detail::StartRoutineOn(this, std::move(r)); }
    void StopRoutine(RoutineHandle& h) { detail::StopRoutine(h); }
    void StopAllRoutines() { detail::StopRoutinesOf(this); }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger contacts, raised by the physics step only; other = the other party's collider.
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}

private:
    friend class GameObject;
    friend struct Lifecycle;
    friend struct ComponentEvents;

    enum TickBits : uint8_t { kTickFixed = 1, kTickUpdate = 2, kTickLate = 4 };

    // Which per-frame hooks T overrides, so components without them never enter the tick list.
    // A hook that cannot be named here (declared private in T) counts as overridden.
    template <class T>
    static constexpr uint8_t TickMask() {
        uint8_t m = 0;
        if constexpr (requires { &T::FixedUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kTickFixed;
        } else {
            m |= kTickFixed;
        }
        if constexpr (requires { &T::Update; }) {
            if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kTickUpdate;
        } else {
            m |= kTickUpdate;
        }
        if constexpr (requires { &T::LateUpdate; }) {
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kTickLate;
        } else {
            m |= kTickLate;
        }
        return m;
    }

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's transform (it never changes): one hop less on every use
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool startQueued_ = false;
    uint8_t tickMask_ = 0;
    int tickIndex_ = -1;
    uint32_t destroyedGeneration_ = 0;
    std::vector<RoutineHandle> routines_;  // routines hosted here (small)


public:
    // Engine detail: routine bookkeeping (Routine.cpp).
    std::vector<RoutineHandle>& HostedRoutines() { return routines_; }
};

// Entry points for engine modules that raise component hooks (the physics step raises trigger contacts).
struct ComponentEvents {
    static void TriggerEnter2D(Component& c, Collider2D& other) { c.OnTriggerEnter2D(other); }
    static void TriggerExit2D(Component& c, Collider2D& other) { c.OnTriggerExit2D(other); }
};

}  // namespace engine

#include "platform/core/Transform.h"
