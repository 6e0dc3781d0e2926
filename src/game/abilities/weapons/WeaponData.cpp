/*
 * Checks the numbers in the level records of the two slash weapons, reporting a bad one on its own
 * field's node, and registers the three weapon data classes.
 */
#include "game/abilities/weapons/WeaponData.h"

#include "game/abilities/AbilityKinds.h"

namespace nf {

namespace {

// A template because the two level structs share field names but no base that holds them.
template <class TLevel>
void ValidateSlashes(const TLevel& l, const engine::DataNode& node) {
    // Written as a negation so that NaN is refused too.
    if (!(l.abilityCooldown > 0)) node["abilityCooldown"].Fail("a number above 0");
    if (l.slashesCount < 1) node["slashesCount"].Fail("an integer of at least 1");
    if (l.damage < 0) node["damage"].Fail("a number of at least 0");
    if (!(l.slashSize > 0)) node["slashSize"].Fail("a number above 0");
    if (l.timeBetweenSlashes < 0) node["timeBetweenSlashes"].Fail("a number of at least 0");
}

}  // namespace

void SteelSwordWeaponAbilityLevel::Validate(const engine::DataNode& node) const { ValidateSlashes(*this, node); }

void SacredBladeAbilityLevel::Validate(const engine::DataNode& node) const {
    ValidateSlashes(*this, node);
    if (waveDamage < 0) node["waveDamage"].Fail("a number of at least 0");
}

void RegisterWeaponAbilityKinds() {
    AbilityKinds::Register<SteelSwordWeaponAbilityData>();
    AbilityKinds::Register<ScepterWeaponAbilityData>();
    AbilityKinds::Register<SacredBladeAbilityData>();
}

}  // namespace nf
