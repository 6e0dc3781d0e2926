#pragma once
// Enemy records: which template, icon and drop table belong to each EnemyType, read from
// assets/data/enemies.json (EnemiesDatabase). The enumerations the records use are the game's vocabulary
// (game/vocabulary/EnemyType.h).
//
// - The loader is strict (DataFile): a bad file is rejected with a message naming the file, the path
//   inside it and what was expected; nothing is half-loaded. Templates are looked up by path when first
//   asked for (Resources), so the database can be read before the template builders are registered.
// - GetEnemyData(index) clamps an index outside the list to the valid range and logs an error (an
//   authored index must never read past the list); GetEnemyData(type) gives nullptr for an absent type.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/vocabulary/EnemyType.h"

namespace engine {
class Template;
}  // namespace engine

namespace nf {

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
