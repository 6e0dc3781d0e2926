/*
 * Translates enemy and drop types between their enum values and the names used in authored data,
 * and reads drop tables from data nodes. One constant table per enum serves both the name lookups
 * and the node readers, so a new row reaches both. ReadDropTable builds on ReadDropType for each
 * of its entries.
 */
#include "game/vocabulary/EnemyType.h"

#include <array>
#include <utility>

#include "platform/core/DataFile.h"

namespace nf {

namespace {

// The size is written out by hand: raise it with each new row, since an extra row fails to compile
// and a size too large leaves blank entries at the end.
constexpr std::array<std::pair<std::string_view, EnemyType>, 17> kEnemyTypes{{
    {"Pumpkin", EnemyType::Pumpkin},
    {"Bat", EnemyType::Bat},
    {"Slime", EnemyType::Slime},
    {"Vampire", EnemyType::Vampire},
    {"Plant", EnemyType::Plant},
    {"Jellyfish", EnemyType::Jellyfish},
    {"Bug", EnemyType::Bug},
    {"Wasp", EnemyType::Wasp},
    {"Hand", EnemyType::Hand},
    {"Eye", EnemyType::Eye},
    {"FireSlime", EnemyType::FireSlime},
    {"PurpleJellyfish", EnemyType::PurpleJellyfish},
    {"StagBeetle", EnemyType::StagBeetle},
    {"Shade", EnemyType::Shade},
    {"ShadeJellyfish", EnemyType::ShadeJellyfish},
    {"ShadeBat", EnemyType::ShadeBat},
    {"ShadeVampire", EnemyType::ShadeVampire},
}};

constexpr std::array<std::pair<std::string_view, DropType>, 9> kDropTypes{{
    {"SmallGem", DropType::SmallGem},
    {"MediumGem", DropType::MediumGem},
    {"BigGem", DropType::BigGem},
    {"LargeGem", DropType::LargeGem},
    {"Magnet", DropType::Magnet},
    {"Bomb", DropType::Bomb},
    {"Food", DropType::Food},
    {"Coin", DropType::Coin},
    {"Chest", DropType::Chest},
}};

// Builds a new vector on each call; the names in it still view the string literals, so only the
// pairs are copied.
template <class E, size_t N>
std::vector<std::pair<std::string_view, E>> Table(const std::array<std::pair<std::string_view, E>, N>& a) {
    return {a.begin(), a.end()};
}

}  // namespace

std::string_view EnemyTypeName(EnemyType type) {
    for (auto& [n, v] : kEnemyTypes)
        if (v == type) return n;
    return "";
}

std::optional<EnemyType> EnemyTypeFromName(std::string_view name) {
    for (auto& [n, v] : kEnemyTypes)
        if (n == name) return v;
    return std::nullopt;
}

EnemyType ReadEnemyType(const engine::DataNode& node) { return node.Enum(Table(kEnemyTypes)); }

std::string_view DropTypeName(DropType type) {
    for (auto& [n, v] : kDropTypes)
        if (v == type) return n;
    return "";
}

DropType ReadDropType(const engine::DataNode& node) { return node.Enum(Table(kDropTypes)); }

// Entries keep their order in the data and repeated drop types stay separate; a node of size 0
// gives an empty table.
std::vector<EnemyDropData> ReadDropTable(const engine::DataNode& node) {
    std::vector<EnemyDropData> out;
    for (size_t i = 0; i < node.Size(); ++i) {
        engine::DataNode entry = node[i];
        entry.AllowOnly({"dropType", "chance"});
        EnemyDropData d;
        d.dropType = ReadDropType(entry["dropType"]);
        d.chance = entry["chance"].Float();
        // Both ends are accepted, so 0 and 100 pass and 100.5 fails. The negated form also catches
        // NaN, for which every comparison is false.
        if (!(d.chance >= 0 && d.chance <= 100)) entry["chance"].Fail("a chance in percent, 0 to 100");
        out.push_back(d);
    }
    return out;
}

}  // namespace nf
