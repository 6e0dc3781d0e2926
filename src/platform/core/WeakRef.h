#pragma once
// WeakRef<T>: a checked reference to a scene object or component.
//
// Get() returns the target while it is alive and nullptr from the moment Destroy is called on it (or on
// the object that carries it), even though its memory stays valid until the end-of-frame sweep. It never
// dangles: the check goes through the handle table (Object.h), not through the target. Copyable, 8 bytes.
// Use it for every reference that may outlive its target (pools, class-wide instances, targets held
// across frames). T must derive from engine::Object (GameObject or a Component type).
#include <cstdint>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine {

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) {
            slot_ = static_cast<const Object*>(target)->HandleSlot();
            generation_ = static_cast<const Object*>(target)->HandleGeneration();
        }
    }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    WeakRef(const WeakRef<U>& other) : WeakRef(static_cast<T*>(other.Get())) {}

    T* Get() const {
        Object* o = detail::ResolveObject(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    void Reset() { slot_ = generation_ = 0; }
    // True when this reference was never set (as opposed to "set, target gone").
    bool IsUnset() const { return slot_ == 0; }

    bool operator==(const WeakRef& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
