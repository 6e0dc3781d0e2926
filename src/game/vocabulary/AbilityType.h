#pragma once
// AbilityType: which ability a record, a behaviour or a saved entry is about. The numbers are stored in
// the save file ("Abilities Save") and are not contiguous (0-9, 100-111, 200-209, 1000-1001, 1100-1101,
// 2001-2002); never renumber them. Authored data names abilities by their member name ("WoodenWand").
#include <cstdint>
#include <optional>
#include <string_view>

namespace nf {

enum class AbilityType : int32_t {
    ShootingStar = 0,
    GuardianEye = 1,
    LightningAmulet = 2,
    RollingStone = 3,
    IceShard = 4,
    MagicRune = 5,
    Fireball = 6,
    Boomerang = 7,
    FlyingDagger = 8,
    SolarMagnifier = 9,
    Magnet = 100,
    MoveSpeed = 101,
    Damage = 102,
    MaxHP = 103,
    XP = 104,
    Cooldown = 105,
    RestoreHP = 106,
    DamageReduction = 107,
    ProjectileSpeed = 108,
    Size = 109,
    Duration = 110,
    IncreasedGold = 111,
    VoidStar = 200,
    TimeGazer = 201,
    ThunderRing = 202,
    MaceBall = 203,
    SilverStakes = 204,
    SpikyTrap = 205,
    Meteor = 206,
    Recoiler = 207,
    TwinDagger = 208,
    LunarProjector = 209,
    WoodenWand = 1000,
    SteelSword = 1001,
    AncientScepter = 1100,
    SacredBlade = 1101,
    HealEndgame = 2001,
    GoldEndgame = 2002,
};

inline constexpr int kAbilityTypeCount = 38;

// True for the 38 numbers above.
bool IsDefined(AbilityType type);
// The member name ("WoodenWand"), or "AbilityType(unknown)" for a number that is none of them (logs).
const char* AbilityTypeName(AbilityType type);
// The member of that exact name.
std::optional<AbilityType> ParseAbilityType(std::string_view name);
// Every member in number order.
const AbilityType* AllAbilityTypes();

}  // namespace nf
