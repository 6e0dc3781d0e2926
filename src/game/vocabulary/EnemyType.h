#pragma once
// The enemies' and drops' vocabulary, shared by the enemies, the wave tracks of the timeline, the field
// and progression: which enemy (EnemyType), which pick-up (DropType) and one entry of a drop table.
//
// - EnemyType and DropType carry fixed numbers (stored in timelines and drop tables); names are the
//   member names ("Enemy Bat" pools use EnemyTypeName).
// - The readers are strict (DataFile): a name outside the enumeration, or a chance outside 0..100, is
//   rejected with a DataError naming the file and member.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class DataNode;
}

namespace nf {

enum class EnemyType : int32_t {
    Pumpkin = 0,
    Bat = 1,
    Slime = 2,
    Vampire = 3,
    Plant = 4,
    Jellyfish = 5,
    Bug = 8,
    Wasp = 9,
    Hand = 10,
    Eye = 11,
    FireSlime = 12,
    PurpleJellyfish = 13,
    StagBeetle = 14,
    Shade = 15,
    ShadeJellyfish = 16,
    ShadeBat = 17,
    ShadeVampire = 18,
};
// Member name ("Bat"), or "" for a number outside the enumeration.
std::string_view EnemyTypeName(EnemyType type);
std::optional<EnemyType> EnemyTypeFromName(std::string_view name);
EnemyType ReadEnemyType(const engine::DataNode& node);  // by member name; throws DataError

// The kinds of pick-up an enemy can leave.
enum class DropType : int32_t {
    SmallGem = 0,
    MediumGem = 1,
    BigGem = 2,
    LargeGem = 3,
    Magnet = 10,
    Bomb = 20,
    Food = 30,
    Coin = 40,
    Chest = 100,
};
std::string_view DropTypeName(DropType type);
DropType ReadDropType(const engine::DataNode& node);  // by member name; throws DataError

// One entry of a drop table: chance in percent 0..100 (0 = never).
struct EnemyDropData {
    DropType dropType = DropType::SmallGem;
    float chance = 0;

    DropType GetDropType() const { return dropType; }
    float Chance() const { return chance; }
};
// Reads [{"dropType": "SmallGem", "chance": 100}, ...]; chances outside 0..100 are rejected.
std::vector<EnemyDropData> ReadDropTable(const engine::DataNode& node);

}  // namespace nf
