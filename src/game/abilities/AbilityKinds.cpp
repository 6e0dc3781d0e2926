/*
 * Keeps one process-wide list of ability kinds, searched by type. The first Find or Add fills it
 * with the built-in kinds, so no start-up call is needed, and a later registration of the same
 * type takes the earlier one's place.
 */
#include "game/abilities/AbilityKinds.h"

#include <vector>

#include "game/abilities/WoodenWand.h"
#include "game/abilities/bouncing/BouncingAbilityData.h"
#include "game/abilities/fields/FieldAbilityData.h"
#include "game/abilities/launched/LaunchedAbilityData.h"
#include "game/abilities/stats/StatAbilityData.h"
#include "game/abilities/strikes/StrikeAbilityData.h"
#include "game/abilities/weapons/WeaponData.h"

namespace nf {

namespace {

std::vector<AbilityKind>& Kinds() {
    static std::vector<AbilityKind> kinds;
    return kinds;
}

void EnsureBuiltIns() {
    static bool registered = false;
    if (registered) return;
    // Set before registering: each Register goes through Add, which calls back in here and would
    // otherwise recurse without end.
    registered = true;
    RegisterBuiltInAbilityKinds();
}

}  // namespace

void RegisterBuiltInAbilityKinds() {
    AbilityKinds::Register<WoodenWandWeaponAbilityData>();
    RegisterWeaponAbilityKinds();
    RegisterStatAbilityKinds();
    RegisterLaunchedAbilityKinds();
    RegisterStrikeAbilityKinds();
    RegisterBouncingAbilityKinds();
    RegisterFieldAbilityKinds();
}

const AbilityKind* AbilityKinds::Find(AbilityType type) {
    EnsureBuiltIns();
    for (const AbilityKind& k : Kinds())
        if (k.type == type) return &k;
    return nullptr;
}

void AbilityKinds::Add(AbilityKind kind) {
    // Built-ins go in first, so a kind added early replaces its built-in instead of being
    // overwritten by it later.
    EnsureBuiltIns();
    for (AbilityKind& k : Kinds())
        if (k.type == kind.type) {
            k = std::move(kind);
            return;
        }
    Kinds().push_back(std::move(kind));
}

}  // namespace nf
