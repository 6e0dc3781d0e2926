/*
 * Checks the values of each stat level record and registers the data classes that hold them. Each
 * Validate receives the record's data node and reports a bad value on the child node of that
 * field, together with the range expected. Two shared helpers cover multipliers and percentages;
 * the heal interval and the coin amount have their own tests. The behaviours rely on these ranges
 * and do not check them again.
 */
#include "game/abilities/stats/StatAbilityData.h"

#include "game/abilities/AbilityKinds.h"

namespace nf {

namespace {

// The negated comparison also refuses NaN, which value < 0 would let through. Zero is accepted.
// The field name must match the key used in the record's Describe, so that the failure lands on
// the right node.
void NotNegative(float value, const engine::DataNode& node, const char* field) {
    if (!(value >= 0)) node[field].Fail("a number of at least 0");
}

// Both ends are allowed: 0 and 100 pass, -1 and 101 fail.
void Percent(int32_t value, const engine::DataNode& node, const char* field) {
    if (value < 0 || value > 100) node[field].Fail("a percentage from 0 to 100");
}

}  // namespace

void MagnetAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(radiusMultiplier, node, "radiusMultiplier");
}

void MoveSpeedAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(speedMultiplier, node, "speedMultiplier");
}

void DamageAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(damageMultiplier, node, "damageMultiplier");
}

void MaxHPAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(maxHPMultiplier, node, "maxHPMultiplier");
}

void XPAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(xpMultiplier, node, "xpMultiplier");
}

// Zero is allowed, so code that waits on cooldown x multiplier has to cope with a wait of 0, as
// the heal routine does by healing once per frame.
void CooldownAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(cooldownMultiplier, node, "cooldownMultiplier");
}

void RestoreHPAbilityLevel::Validate(const engine::DataNode& node) const {
    Percent(restoredHPPercent, node, "restoredHPPercent");
    // Stricter than the multipliers: 0 is refused here, as is NaN, so a zero wait can only come
    // from the player's multiplier.
    if (!(cooldown > 0)) node["cooldown"].Fail("a number above 0");
}

void DamageReductionAbilityLevel::Validate(const engine::DataNode& node) const {
    Percent(damageReductionPercent, node, "damageReductionPercent");
}

void ProjectileSpeedAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(projectileSpeedMultiplier, node, "projectileSpeedMultiplier");
}

void SizeAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(sizeMultiplier, node, "sizeMultiplier");
}

void DurationAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(durationMultiplier, node, "durationMultiplier");
}

void GoldAbilityLevel::Validate(const engine::DataNode& node) const {
    NotNegative(goldMultiplier, node, "goldMultiplier");
}

// The key is spelled as in Describe; changing it in one place only would break the match with the
// data.
void HealEndgameAbilityLevel::Validate(const engine::DataNode& node) const {
    Percent(healPersentage, node, "healPersentage");
}

void GoldEndgameAbilityLevel::Validate(const engine::DataNode& node) const {
    // Zero is valid and simply pays nothing.
    if (goldAmount < 0) node["goldAmount"].Fail("an integer of at least 0");
}

// Each data class needs its own line here, since registration is by type; a new stat ability has
// to be added to this list as well as to the header.
void RegisterStatAbilityKinds() {
    AbilityKinds::Register<MagnetAbilityData>();
    AbilityKinds::Register<MoveSpeedAbilityData>();
    AbilityKinds::Register<DamageAbilityData>();
    AbilityKinds::Register<MaxHPAbilityData>();
    AbilityKinds::Register<XPAbilityData>();
    AbilityKinds::Register<CooldownAbilityData>();
    AbilityKinds::Register<RestoreHPAbilityData>();
    AbilityKinds::Register<DamageReductionAbilityData>();
    AbilityKinds::Register<ProjectileSpeedAbilityData>();
    AbilityKinds::Register<SizeAbilityData>();
    AbilityKinds::Register<DurationAbilityData>();
    AbilityKinds::Register<GoldAbilityData>();
    AbilityKinds::Register<HealEndgameAbilityData>();
    AbilityKinds::Register<GoldEndgameAbilityData>();
}

}  // namespace nf
