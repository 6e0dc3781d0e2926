/*
 * Keeps flat lists of the enabled drawables and maps sorting layer names to ranks. OnEnable adds a
 * drawable together with a blank cull record at the same index, and a second entry if it
 * simulates; OnDisable and OnDestroy undo this through Unlist. Each drawable stores its own list
 * positions, with -1 for not listed, so removal needs no search and repeated calls do nothing.
 */
#include "platform/render/Drawable.h"

#include <map>

#include "platform/core/Log.h"

namespace engine {

namespace {
std::vector<Drawable*>& ListedDrawables() {
    static std::vector<Drawable*> list;
    return list;
}
std::vector<CullRecord>& ListedCullRecords() {
    static std::vector<CullRecord> list;
    return list;
}
std::vector<Drawable*>& SimulatedDrawables() {
    static std::vector<Drawable*> list;
    return list;
}
// Listing and unlisting in constant time: the last entry takes the leaving one's place.
void ListIn(std::vector<Drawable*>& list, Drawable* d, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(d);
}
// Removing A from [A, B, C] moves C to slot 0, sets C's index to 0 and leaves [C, B]. The index is
// reset last, which also covers the case where the leaving entry is itself the last one.
template <class IndexOf>
void UnlistFrom(std::vector<Drawable*>& list, int& index, IndexOf indexOf) {
    if (index < 0) return;
    Drawable* last = list.back();
    list[index] = last;
    indexOf(last) = index;
    list.pop_back();
    index = -1;
}
uint64_t nextSerial = 1;

std::map<std::string, int, std::less<>>& LayerRanks() {
    static std::map<std::string, int, std::less<>> ranks = {
        {"Background", -200}, {"Ground", -100}, {"Default", 0}, {"Characters", 100},
        {"Effects", 200},     {"Foreground", 300}, {"UI", 1000}};
    return ranks;
}
}  // namespace

int SortingLayers::Rank(std::string_view name) {
    auto& r = LayerRanks();
    auto it = r.find(name);
    if (it != r.end()) return it->second;
    Log::Warning("unknown sorting layer '{}', drawn as 'Default'", name);
    return 0;
}

// Redefining a name does not touch drawables that already resolved it, since they store the rank
// as a number.
void SortingLayers::Define(std::string name, int rank) { LayerRanks()[std::move(name)] = rank; }

Drawable::Drawable(bool simulated) : serial(nextSerial++), simulated(simulated) {}

const std::vector<Drawable*>& Drawable::Listed() { return ListedDrawables(); }
const std::vector<Drawable*>& Drawable::ListedSimulated() { return SimulatedDrawables(); }
const std::vector<CullRecord>& Drawable::ListedCulls() { return ListedCullRecords(); }

// The pointer goes into a vector, so it must not be kept across a listing or unlisting.
CullRecord* Drawable::Cull() { return listIndex >= 0 ? &ListedCullRecords()[static_cast<size_t>(listIndex)] : nullptr; }

void Drawable::OnEnable() {
    // Must run before ListIn, which sets listIndex and would make this test fail, leaving the
    // records one short.
    if (listIndex < 0) ListedCullRecords().push_back(CullRecord{});
    ListIn(ListedDrawables(), this, listIndex);
    if (simulated) ListIn(SimulatedDrawables(), this, simulatedIndex);
}

void Drawable::Unlist() {
    // The records are moved first because UnlistFrom resets listIndex to -1.
    if (listIndex >= 0) {
        // The records move as the drawables do: the last takes the leaving one's place.
        auto& culls = ListedCullRecords();
        culls[static_cast<size_t>(listIndex)] = culls.back();
        culls.pop_back();
    }
    UnlistFrom(ListedDrawables(), listIndex, [](Drawable* d) -> int& { return d->listIndex; });
    UnlistFrom(SimulatedDrawables(), simulatedIndex, [](Drawable* d) -> int& { return d->simulatedIndex; });
}

void Drawable::OnDisable() { Unlist(); }
void Drawable::OnDestroy() { Unlist(); }

}  // namespace engine
