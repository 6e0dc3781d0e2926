#pragma once
// AbilityKinds: which data class (and so which level record) each AbilityType is read into.
//
// Every ability kind is one registration: AbilityKinds::Register<TData>() with a data class that has
// kType (its AbilityType), kIsWeapon and kClassName. The database loader looks the kind up by the entry's
// "type" name, creates the data record, reads its levels strictly and forces its type (and, for weapons,
// isWeaponAbility). So adding entries for a registered kind is data only; a new kind adds its classes and
// one line to RegisterBuiltInAbilityKinds (AbilityKinds.cpp). An entry of a type without a registered kind
// is an authoring error reported by the loader.
// Registration is not thread-safe; the built-in kinds are registered on first use.
#include <functional>
#include <memory>

#include "game/abilities/AbilityData.h"

namespace nf {

struct AbilityKind {
    AbilityType type = AbilityType::ShootingStar;
    const char* dataClass = "";
    bool isWeapon = false;
    // A fresh data record of the kind's class with `type` (and the weapon flag) forced.
    std::function<std::shared_ptr<AbilityData>()> create;
    // Reads the "levels" array into a record made by create (throws engine::DataError).
    std::function<void(AbilityData& data, const engine::DataNode& levels)> readLevels;
};

class AbilityKinds {
public:
    template <class TData>
    static void Register() {
        AbilityKind kind;
        kind.type = TData::kType;
        kind.dataClass = TData::kClassName;
        kind.isWeapon = TData::kIsWeapon;
        kind.create = [] {
            auto data = std::make_shared<TData>();
            data->type = TData::kType;
            if (TData::kIsWeapon) data->isWeaponAbility = true;
            return std::static_pointer_cast<AbilityData>(data);
        };
        kind.readLevels = [](AbilityData& data, const engine::DataNode& levels) {
            auto& typed = static_cast<TData&>(data);
            typed.levels.clear();
            for (size_t i = 0; i < levels.Size(); ++i) {
                typename TData::LevelType level;
                ReadAbilityLevel(levels[i], level);
                typed.levels.push_back(std::move(level));
            }
        };
        Add(std::move(kind));
    }

    // nullptr when no kind is registered for the type.
    static const AbilityKind* Find(AbilityType type);

private:
    static void Add(AbilityKind kind);  // replaces an earlier kind of the same type
};

// The kinds the game ships (called once, on first use of AbilityKinds).
void RegisterBuiltInAbilityKinds();

}  // namespace nf
