/*
 * Ties each ability number to its member name through one constant table, which the lookups in
 * both directions scan from the top. The plain list of members is derived from the same table at
 * compile time, so names, validity and listing cannot drift apart. Nothing here changes at run
 * time, so no call has to come before another.
 */
#include "game/vocabulary/AbilityType.h"

#include <array>
#include <utility>

namespace nf {

namespace {

using Entry = std::pair<AbilityType, const char*>;
// The row order is the order AllAbilityTypes hands out, so keep it ascending by number. A row
// beyond kAbilityTypeCount fails to compile, but a missing one leaves a trailing entry with number
// 0 and a null name, which ParseAbilityType would then compare against.
constexpr std::array<Entry, kAbilityTypeCount> kNames{{
    {AbilityType::ShootingStar, "ShootingStar"},
    {AbilityType::GuardianEye, "GuardianEye"},
    {AbilityType::LightningAmulet, "LightningAmulet"},
    {AbilityType::RollingStone, "RollingStone"},
    {AbilityType::IceShard, "IceShard"},
    {AbilityType::MagicRune, "MagicRune"},
    {AbilityType::Fireball, "Fireball"},
    {AbilityType::Boomerang, "Boomerang"},
    {AbilityType::FlyingDagger, "FlyingDagger"},
    {AbilityType::SolarMagnifier, "SolarMagnifier"},
    {AbilityType::Magnet, "Magnet"},
    {AbilityType::MoveSpeed, "MoveSpeed"},
    {AbilityType::Damage, "Damage"},
    {AbilityType::MaxHP, "MaxHP"},
    {AbilityType::XP, "XP"},
    {AbilityType::Cooldown, "Cooldown"},
    {AbilityType::RestoreHP, "RestoreHP"},
    {AbilityType::DamageReduction, "DamageReduction"},
    {AbilityType::ProjectileSpeed, "ProjectileSpeed"},
    {AbilityType::Size, "Size"},
    {AbilityType::Duration, "Duration"},
    {AbilityType::IncreasedGold, "IncreasedGold"},
    {AbilityType::VoidStar, "VoidStar"},
    {AbilityType::TimeGazer, "TimeGazer"},
    {AbilityType::ThunderRing, "ThunderRing"},
    {AbilityType::MaceBall, "MaceBall"},
    {AbilityType::SilverStakes, "SilverStakes"},
    {AbilityType::SpikyTrap, "SpikyTrap"},
    {AbilityType::Meteor, "Meteor"},
    {AbilityType::Recoiler, "Recoiler"},
    {AbilityType::TwinDagger, "TwinDagger"},
    {AbilityType::LunarProjector, "LunarProjector"},
    {AbilityType::WoodenWand, "WoodenWand"},
    {AbilityType::SteelSword, "SteelSword"},
    {AbilityType::AncientScepter, "AncientScepter"},
    {AbilityType::SacredBlade, "SacredBlade"},
    {AbilityType::HealEndgame, "HealEndgame"},
    {AbilityType::GoldEndgame, "GoldEndgame"},
}};

constexpr std::array<AbilityType, kAbilityTypeCount> MakeAll() {
    std::array<AbilityType, kAbilityTypeCount> all{};
    for (size_t i = 0; i < kNames.size(); ++i) all[i] = kNames[i].first;
    return all;
}
constexpr std::array<AbilityType, kAbilityTypeCount> kAll = MakeAll();

}  // namespace

// A scan rather than a range test, because the numbers have gaps: 9 and 100 are found, 10 is not.
bool IsDefined(AbilityType type) {
    for (const Entry& e : kNames)
        if (e.first == type) return true;
    return false;
}

const char* AbilityTypeName(AbilityType type) {
    for (const Entry& e : kNames)
        if (e.first == type) return e.second;
    return "AbilityType(unknown)";
}

// The match is exact and case-sensitive: "Fireball" gives 6, "fireball" gives nothing.
std::optional<AbilityType> ParseAbilityType(std::string_view name) {
    for (const Entry& e : kNames)
        if (name == e.second) return e.first;
    return std::nullopt;
}

// Points at kAbilityTypeCount elements with static lifetime; there is no end marker, so callers
// must bound their loop by that count.
const AbilityType* AllAbilityTypes() { return kAll.data(); }

}  // namespace nf
