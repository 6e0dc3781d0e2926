#pragma once
// EnumerableExtensions: uniform random picks over containers, drawn from the one gameplay random source
// (engine::Random), so a seeded run picks the same elements.
//
// - Random(list): the element at a uniform index in [0, count) (one draw).
// - Random(range) for any other range (maps, sets, lists): counts the elements, draws k in [0, count) and
//   walks to the (k+1)-th; a map yields one of its distinct keys with its value.
// - PopRandom(list): removes the element at a uniform index (later ones move up) and returns it.
// Empty inputs return the type's empty value (nullptr, 0, an empty pair...), draw nothing and change
// nothing.
#include <cstddef>
#include <iterator>
#include <ranges>
#include <vector>

#include "platform/core/Random.h"

namespace nf::EnumerableExtensions {

template <std::ranges::forward_range R>
auto Random(const R& range) -> std::ranges::range_value_t<R> {
    using V = std::ranges::range_value_t<R>;
    const auto count = static_cast<int>(std::ranges::distance(range));
    if (count <= 0) return V{};
    const int k = engine::Random::Range(0, count);
    return *std::ranges::next(std::ranges::begin(range), k);
}

template <class T, class A>
T PopRandom(std::vector<T, A>& list) {
    if (list.empty()) return T{};
    const int index = engine::Random::Range(0, static_cast<int>(list.size()));
    T value = std::move(list[static_cast<std::size_t>(index)]);
    list.erase(list.begin() + index);
    return value;
}

}  // namespace nf::EnumerableExtensions
