#include "platform/render/Drawable.h"

#include <map>

#include "platform/core/Log.h"

namespace engine {

namespace {
std::vector<Drawable*>& ListedDrawables() {
    static std::vector<Drawable*> list;
    return list;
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

void SortingLayers::Define(std::string name, int rank) { LayerRanks()[std::move(name)] = rank; }

Drawable::Drawable() : serial(nextSerial++) {}

const std::vector<Drawable*>& Drawable::Listed() { return ListedDrawables(); }

void Drawable::OnEnable() {
    if (listIndex >= 0) return;
    auto& list = ListedDrawables();
    listIndex = static_cast<int>(list.size());
    list.push_back(this);
}

void Drawable::Unlist() {
    if (listIndex < 0) return;
    auto& list = ListedDrawables();
    Drawable* last = list.back();
    list[listIndex] = last;
    last->listIndex = listIndex;
    list.pop_back();
    listIndex = -1;
}

void Drawable::OnDisable() { Unlist(); }
void Drawable::OnDestroy() { Unlist(); }

}  // namespace engine
