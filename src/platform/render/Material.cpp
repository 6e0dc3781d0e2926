/*
 * Keeps shader properties in a small flat list that is searched linearly. Each entry is keyed by
 * an integer id plus its kind, colour or number. Names become ids through one table shared by the
 * whole process, and the setters and getters all work on those ids. The two default materials are
 * single shared objects, so a caller wanting private values goes through Clone first.
 */
#include "platform/render/Material.h"

#include <string>
#include <unordered_map>

namespace engine {

int MaterialProperties::PropertyToID(std::string_view name) {
    static std::unordered_map<std::string, int> ids;
    auto it = ids.find(std::string(name));
    if (it != ids.end()) return it->second;
    // Entries are never erased, so the table size yields a fresh id: the first name gets 1, the
    // second 2.
    const int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

int MaterialProperties::OverlayId() {
    static const int id = PropertyToID("_Overlay");
    return id;
}

int MaterialProperties::DissolveId() {
    static const int id = PropertyToID("_Disolve");
    return id;
}

const MaterialProperties::Entry* MaterialProperties::Find(int id, bool isColor) const {
    for (const Entry& e : entries)
        if (e.id == id && e.isColor == isColor) return &e;
    return nullptr;
}

void MaterialProperties::SetColor(int id, const Color& c) {
    for (Entry& e : entries)
        if (e.id == id && e.isColor) { e.value = c; return; }
    entries.push_back({id, true, c});
}

void MaterialProperties::SetFloat(int id, float v) {
    // The kind is part of the key, so one id can hold a number and a colour side by side.
    for (Entry& e : entries)
        if (e.id == id && !e.isColor) { e.value.r = v; return; }
    entries.push_back({id, false, Color(v, 0, 0, 0)});
}

Color MaterialProperties::GetColor(int id) const {
    const Entry* e = Find(id, true);
    return e ? e->value : Color::Clear();
}

float MaterialProperties::GetFloat(int id) const {
    const Entry* e = Find(id, false);
    return e ? e->value.r : 0.f;
}

bool MaterialProperties::HasColor(int id) const { return Find(id, true) != nullptr; }
bool MaterialProperties::HasFloat(int id) const { return Find(id, false) != nullptr; }

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor brings over the property list and blend mode; later changes to either
    // material leave the other alone.
    auto m = std::make_shared<Material>(*this);
    m->name = name + " (Instance)";
    return m;
}

std::shared_ptr<Material> Material::DefaultSprite() {
    static auto m = std::make_shared<Material>("Sprites-Default");
    return m;
}

std::shared_ptr<Material> Material::DefaultAdditive() {
    static auto m = std::make_shared<Material>("Sprites-Additive", BlendMode::Additive);
    return m;
}

}  // namespace engine
