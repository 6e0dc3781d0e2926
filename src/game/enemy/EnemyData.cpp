/*
 * Turns the enemy JSON into a list of records and answers lookups in it. Load and Parse differ
 * just in where the text comes from and share one reader, so both apply the same checks. Records
 * hold template paths, which Prefab resolves when asked.
 */
#include "game/enemy/EnemyData.h"

#include <utility>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

namespace {

const engine::Template* FindTemplate(const std::string& path) {
    std::shared_ptr<engine::Template> t = engine::Resources::Load<engine::Template>(path);
    // Templates are registered for the run and never unloaded, so the raw pointer stays valid.
    return t.get();
}

}  // namespace

const engine::Template* EnemyData::Prefab() const { return FindTemplate(prefab); }

std::string EnemiesDatabase::DefaultPath() { return engine::Paths::Asset("data/enemies.json"); }

namespace {
// Records keep the file's order, which is what GetEnemyData(index) counts by.
std::shared_ptr<EnemiesDatabase> Read(const engine::DataFile& file) {
    auto db = std::make_shared<EnemiesDatabase>();
    engine::DataNode root = file.Root();
    engine::DataNode list = root["enemies"];
    for (size_t i = 0; i < list.Size(); ++i) {
        engine::DataNode e = list[i];
        // "tuning" holds the template's numbers; the template builders read it from the same file.
        e.AllowOnly({"type", "prefab", "icon", "enemyDrop", "tuning"});
        EnemyData d;
        d.type = ReadEnemyType(e["type"]);
        d.prefab = e["prefab"].String();
        // An empty path is reported while its place in the file is still known, rather than at a
        // later Prefab call.
        if (d.prefab.empty()) e["prefab"].Fail("a template path");
        d.icon = e["icon"].String();
        d.enemyDrop = ReadDropTable(e["enemyDrop"]);
        db->enemies.push_back(std::move(d));
    }
    return db;
}
}  // namespace

std::shared_ptr<EnemiesDatabase> EnemiesDatabase::Load(const std::string& path) {
    return Read(engine::DataFile::Load(path));
}

std::shared_ptr<EnemiesDatabase> EnemiesDatabase::Parse(std::string_view json, std::string displayName) {
    return Read(engine::DataFile::Parse(json, std::move(displayName)));
}

const EnemyData* EnemiesDatabase::GetEnemyData(int index) const {
    // Tested first because clamping needs a last record; with none, the upper bound would be -1.
    if (enemies.empty()) {
        engine::Log::Error("EnemiesDatabase: no enemy records (asked for index {})", index);
        return nullptr;
    }
    if (index < 0 || index >= EnemiesCount()) {
        // With five records, index 7 becomes 4 and index -2 becomes 0.
        const int clamped = index < 0 ? 0 : EnemiesCount() - 1;
        engine::Log::Error("EnemiesDatabase: enemy index {} is outside 0..{}; using {}", index, EnemiesCount() - 1,
                           clamped);
        index = clamped;
    }
    // Points into the vector, so adding or removing records can invalidate it.
    return &enemies[static_cast<size_t>(index)];
}

const EnemyData* EnemiesDatabase::GetEnemyData(EnemyType type) const {
    // When a type is listed twice, the earlier record wins.
    for (const EnemyData& d : enemies)
        if (d.type == type) return &d;
    return nullptr;
}

}  // namespace nf
