/*
 * Gives each Object a slot in the handle table at construction and takes it back at destruction,
 * chaining released slots through nextFree so that the last one freed is reused first.
 */
#include "platform/core/Object.h"

namespace engine {

namespace {
uint32_t g_freeHead = 0;  // 0 = no free slot
int g_liveCount = 0;
}  // namespace

Object::Object() {
    auto& slots = detail::ObjectSlots();
    if (g_freeHead != 0) {
        slot_ = g_freeHead;
        g_freeHead = slots[slot_].nextFree;
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        slots[slot_].generation = 0;
    }
    detail::ObjectSlot& s = slots[slot_];
    // Next even generation (a fresh slot starts at 2: generation 0 is the empty handle).
    s.generation = (s.generation | 1u) + 1u;
    s.ptr = this;
    s.nextFree = 0;
    generation_ = s.generation;
    ++g_liveCount;
}

Object::~Object() {
    auto& slots = detail::ObjectSlots();
    detail::ObjectSlot& s = slots[slot_];
    // Moves to the next even value whether or not KillHandle ran: 2 and 3 both become 4, so old
    // handles stop matching.
    s.generation = (s.generation | 1u) + 1u;
    s.ptr = nullptr;
    s.nextFree = g_freeHead;
    g_freeHead = slot_;
    --g_liveCount;
}

uint32_t Object::KillHandle() {
    detail::ObjectSlot& s = detail::ObjectSlots()[slot_];
    // A second call changes nothing: 2 has become 3, which no longer equals generation_.
    if (s.generation == generation_) s.generation = generation_ | 1u;
    return s.generation;
}

int Object::LiveObjectCount() { return g_liveCount; }

}  // namespace engine
