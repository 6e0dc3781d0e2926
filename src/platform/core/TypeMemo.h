#pragma once
// RememberedByType: an answer that depends only on an object's dynamic type (may it be cast to T, which
// kinds of part it is), worked out once per type and then read from a small table. Walks that ask the
// same question of thousands of components a frame pay a typeid and a probe instead of dynamic_casts.
// One table per Tag, open-addressed on the type_info's address; a type that finds no free slot within
// kProbes probes has its answer worked out every time. Main thread only.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine::detail {

// Probes before a type gives up on a slot: enough that a table with room keeps every type it meets
// (address hashing clusters the type_infos of one library).
constexpr std::size_t kProbes = 32;

template <class Tag, class Value, std::size_t Size, class Compute>
Value RememberedByType(const std::type_info& type, Compute&& compute) {
    static_assert((Size & (Size - 1)) == 0, "the table size is a power of two");
    struct Entry {
        const std::type_info* type = nullptr;
        Value value{};
    };
    static Entry table[Size];
    const std::size_t start = (reinterpret_cast<std::uintptr_t>(&type) >> 4) & (Size - 1);
    for (std::size_t probe = 0; probe < kProbes && probe < Size; ++probe) {
        Entry& e = table[(start + probe) & (Size - 1)];
        if (e.type == &type) return e.value;
        if (!e.type) {
            e.value = compute();
            e.type = &type;
            return e.value;
        }
    }
    return compute();
}

}  // namespace engine::detail
