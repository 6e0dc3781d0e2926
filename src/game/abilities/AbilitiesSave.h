#pragma once
// AbilitiesSave (key "Abilities Save"): the abilities of the run in progress and their level indices, so
// that a continued stage gets them back.
//
// Saved fields: `savedAbilities` (entries {abilityType, level} - the type's stored number and its level
// index) and `removedAbilities`, the types an evolution consumed during the run. The second one is an
// addition to the record: without it a continued run would offer an ability again that its evolution had
// already used up. Files written before it existed read it as empty.
// Live state: the type -> level map in first-added order (Init builds it; Flush writes it back). A type
// listed twice in the file is kept once, at its larger level. Types are stored as plain numbers, so a
// number this version does not know survives a read and a write untouched.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/vocabulary/AbilityType.h"
#include "game/save/ISave.h"

namespace nf {

struct AbilitySave {
    int32_t abilityType = 0;
    int32_t level = 0;

    AbilitySave() = default;
    AbilitySave(int32_t type, int32_t level) : abilityType(type), level(level) {}

    template <class V>
    void Describe(V& v) {
        v("abilityType", abilityType);
        v("level", level);
    }
};

class AbilitiesSave : public SaveRecord<AbilitiesSave> {
public:
    static constexpr const char* kKey = "Abilities Save";

    template <class V>
    void Describe(V& v) {
        v("savedAbilities", savedAbilities);
        v("removedAbilities", removedAbilities);
    }

    // Rebuilds the live map (and the removed list) from the saved fields.
    void Init() {
        abilitiesLevels.clear();
        removed.clear();
        if (savedAbilities) {
            for (const AbilitySave& s : *savedAbilities) {
                const auto type = static_cast<AbilityType>(s.abilityType);
                if (auto* entry = Find(type))
                    entry->second = std::max(entry->second, s.level);
                else
                    abilitiesLevels.emplace_back(type, s.level);
            }
        }
        if (removedAbilities)
            for (int32_t t : *removedAbilities) AddRemovedAbility(static_cast<AbilityType>(t));
        initialised = true;
    }

    // The held types in map order (first added first).
    std::vector<AbilityType> GetSavedAbilities() const {
        std::vector<AbilityType> out;
        out.reserve(abilitiesLevels.size());
        for (const auto& [type, level] : abilitiesLevels) out.push_back(type);
        return out;
    }
    // The stored level index, -1 when the type is not held.
    int32_t GetAbilityLevel(AbilityType ability) const {
        for (const auto& [type, level] : abilitiesLevels)
            if (type == ability) return level;
        return -1;
    }
    void SetAbilityLevel(AbilityType ability, int32_t level) {
        if (auto* entry = Find(ability))
            entry->second = level;
        else
            abilitiesLevels.emplace_back(ability, level);
    }
    void RemoveAbility(AbilityType ability) {
        for (auto it = abilitiesLevels.begin(); it != abilitiesLevels.end(); ++it)
            if (it->first == ability) {
                abilitiesLevels.erase(it);
                return;
            }
    }

    // Types consumed by an evolution during this run (kept once each, in the order they went).
    const std::vector<AbilityType>& GetRemovedAbilities() const { return removed; }
    void AddRemovedAbility(AbilityType ability) {
        if (std::find(removed.begin(), removed.end(), ability) == removed.end()) removed.push_back(ability);
    }

    // Forgets the run's abilities (the saved arrays are replaced at the next Flush).
    void Clear() {
        abilitiesLevels.clear();
        removed.clear();
    }

    void Flush() override {
        // A record that nobody initialised still holds exactly what was read: keep it.
        if (!initialised) return;
        // The saved arrays are rewritten in place: a periodic save allocates nothing once they have
        // their size.
        std::vector<AbilitySave>& out = savedAbilities ? *savedAbilities : savedAbilities.emplace();
        out.clear();
        for (const auto& [type, level] : abilitiesLevels) out.emplace_back(static_cast<int32_t>(type), level);
        std::vector<int32_t>& gone = removedAbilities ? *removedAbilities : removedAbilities.emplace();
        gone.clear();
        for (AbilityType t : removed) gone.push_back(static_cast<int32_t>(t));
    }

    bool IsInitialised() const { return initialised; }

    std::optional<std::vector<AbilitySave>> savedAbilities;  // saved
    std::optional<std::vector<int32_t>> removedAbilities;    // saved (added field; absent in older files)

private:
    std::pair<AbilityType, int32_t>* Find(AbilityType t) {
        for (auto& e : abilitiesLevels)
            if (e.first == t) return &e;
        return nullptr;
    }

    std::vector<std::pair<AbilityType, int32_t>> abilitiesLevels;  // live, in first-added order
    std::vector<AbilityType> removed;                                // live
    bool initialised = false;
};

}  // namespace nf
