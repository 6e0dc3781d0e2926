#pragma once
// Object: the identity shared by every scene object and component.
//
// Each Object owns one slot of a process-wide handle table. A slot carries a generation that changes
// when the object is destroyed (Destroy called) and again when its memory is released, so a checked
// reference ({slot, generation}, see WeakRef.h) can tell "still alive" from "gone" without touching the
// object itself. Slots are reused; generations never repeat for a slot within a run.
// Generation parity: even = alive, odd = destroyed but memory still valid (until the end-of-frame sweep).
// Main thread only.
#include <cstdint>
#include <vector>

namespace engine {

class Object;

namespace detail {

struct ObjectSlot {
    Object* ptr = nullptr;
    uint32_t generation = 0;
    uint32_t nextFree = 0;
};

// Slot 0 is never handed out, so a zero handle always reads empty. Inline: every checked reference
// resolves through it, thousands of times a frame.
inline std::vector<ObjectSlot>& ObjectSlots() {
    static std::vector<ObjectSlot> slots(1);
    return slots;
}

inline Object* ResolveObject(uint32_t slot, uint32_t generation) {
    auto& slots = ObjectSlots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const ObjectSlot& s = slots[slot];
    return s.generation == generation ? s.ptr : nullptr;
}

}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t HandleSlot() const { return slot_; }
    uint32_t HandleGeneration() const { return generation_; }  // the alive generation (even)
    // True until Destroy has been called on this object (or on the object that carries it).
    bool IsAlive() const { return detail::ObjectSlots()[slot_].generation == generation_; }

    // Number of objects whose memory is held (alive or awaiting the sweep); for tests and benchmarks.
    static int LiveObjectCount();

protected:
    Object();
    ~Object();
    // Marks the object destroyed: every checked reference to it reads empty from now on.
    // Returns the generation that identifies the destroyed-but-not-freed object (odd).
    uint32_t KillHandle();

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
