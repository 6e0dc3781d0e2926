#pragma once
// Enemy records: which template, icon and drop table belong to each EnemyType, read from
// assets/data/enemies.json (EnemiesDatabase), plus the enumerations the records use.
//
// - EnemyType and DropType carry fixed numbers (stored in timelines and drop tables); names are the
//   member names ("Enemy Bat" pools use EnemyTypeName).
// - The loader is strict (DataFile): a bad file is rejected with a message naming the file, the path
//   inside it and what was expected; nothing is half-loaded. Templates are looked up by path when first
//   asked for (Resources), so the database can be read before the template builders are registered.
// - GetEnemyData(index) clamps an index outside the list to the valid range and logs an error (an
//   authored index must never read past the list); GetEnemyData(type) gives nullptr for an absent type.
// DropType lives here until the drop manager brings its own header; it is the drop tables' vocabulary.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Template;
class DataNode;
}  // namespace engine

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

struct EnemyData {
    EnemyType type = EnemyType::Pumpkin;
    std::string prefab;  // template path in Resources ("Enemies/Pumpkin")
    std::string icon;    // sprite name in the world atlas
    std::vector<EnemyDropData> enemyDrop;

    EnemyType Type() const { return type; }
    // The template, looked up by path (nullptr with a warning when it is not registered).
    const engine::Template* Prefab() const;
    const std::string& PrefabPath() const { return prefab; }
    const std::string& Icon() const { return icon; }
    const std::vector<EnemyDropData>& EnemyDrop() const { return enemyDrop; }
};

class EnemiesDatabase {
public:
    static constexpr const char* kResourcePath = "Data/Enemies";
    static std::string DefaultPath();  // <assets>/data/enemies.json

    // Throws engine::DataError naming the file and member.
    static std::shared_ptr<EnemiesDatabase> Load(const std::string& path);
    static std::shared_ptr<EnemiesDatabase> Parse(std::string_view json, std::string displayName);

    std::vector<EnemyData> enemies;

    int EnemiesCount() const { return static_cast<int>(enemies.size()); }
    // Clamped to the list (error logged); nullptr only for an empty database.
    const EnemyData* GetEnemyData(int index) const;
    // The first record of that type, or nullptr.
    const EnemyData* GetEnemyData(EnemyType type) const;
};

}  // namespace nf
