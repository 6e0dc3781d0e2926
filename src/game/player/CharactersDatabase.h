#pragma once
// The playable characters (assets/data/characters.json): name, price, icon, visual template, optional
// starting ability and base stats. The list index is the shell shop's skin id and the stored choice
// "CurrentSkinNum".
//
// The loader is strict (DataFile): a bad file is rejected with a message naming the file, the path inside
// it and what was expected. GetCharacterData(index) gives the first character for an index outside the list and
// logs an error - a stored choice from another version must never read past the list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/UpgradesDatabase.h"  // LocalizedText

namespace engine {
class Template;
}

namespace nf {

struct CharacterData {
    LocalizedText name;
    int32_t cost = 0;
    std::string icon;      // sprite name in the ui atlas
    std::string prefab;    // template path in Resources ("Characters/Hunter")
    bool hasStartingAbility = false;
    int32_t startingAbility = 0;  // AbilityType value, given at level 0 at stage start
    float baseHP = 100;
    float baseDamage = 1;

    const LocalizedText& Name() const { return name; }
    int32_t Cost() const { return cost; }
    const std::string& Icon() const { return icon; }
    const engine::Template* Prefab() const;  // nullptr with a warning when not registered
    const std::string& PrefabPath() const { return prefab; }
    bool HasStartingAbility() const { return hasStartingAbility; }
    int32_t StartingAbility() const { return startingAbility; }
    float BaseHP() const { return baseHP; }
    float BaseDamage() const { return baseDamage; }
};

class CharactersDatabase {
public:
    static constexpr const char* kResourcePath = "Data/Characters";
    static std::string DefaultPath();  // <assets>/data/characters.json

    static std::shared_ptr<CharactersDatabase> Load(const std::string& path);  // throws engine::DataError
    static std::shared_ptr<CharactersDatabase> Parse(std::string_view json, std::string displayName);

    std::vector<CharacterData> characters;

    int CharactersCount() const { return static_cast<int>(characters.size()); }
    // Character 0 for an index outside the list (error logged); nullptr only for an empty database.
    const CharacterData* GetCharacterData(int index) const;
};

}  // namespace nf
