/*
 * Turns the enemy JSON into records and answers lookups on them. Load and Parse differ only in
 * where the text comes from; both go through Read, which converts each entry's names through the
 * constant tables below and its drops through ReadDropTable. The same tables serve the way back,
 * from number to name. A record keeps its template as a path, which Prefab looks up again on each
 * call.
 */
#include "game/enemy/EnemyData.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

namespace {

// Rows pair a name with a member, so gaps in the numbers (5, then 8) do not matter. A new member
// needs a row and a larger count here: without a row its name cannot be read and EnemyTypeName
// gives "" for it.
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

// Keep the count equal to the rows: a spare slot would be filled with an empty name and number 0,
// making "" readable as SmallGem.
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

// Copies a fixed table into a vector for DataNode::Enum. The names are views of string literals,
// so they stay valid after the vector is gone.
template <class E, size_t N>
std::vector<std::pair<std::string_view, E>> Table(const std::array<std::pair<std::string_view, E>, N>& a) {
    return {a.begin(), a.end()};
}

const engine::Template* FindTemplate(const std::string& path) {
    std::shared_ptr<engine::Template> t = engine::Resources::Load<engine::Template>(path);
    // Templates are registered for the run and never unloaded, so the raw pointer stays valid.
    return t.get();
}

}  // namespace

std::string_view EnemyTypeName(EnemyType type) {
    for (auto& [n, v] : kEnemyTypes)
        if (v == type) return n;
    return "";
}

// The match is exact, including case: "Bat" is found, "bat" gives nullopt. Unlike ReadEnemyType, a
// miss is left to the caller and raises no error.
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

// Entries keep their file order, and a repeated drop type stays as a separate entry. An empty list
// gives an empty table.
std::vector<EnemyDropData> ReadDropTable(const engine::DataNode& node) {
    std::vector<EnemyDropData> out;
    for (size_t i = 0; i < node.Size(); ++i) {
        engine::DataNode entry = node[i];
        entry.AllowOnly({"dropType", "chance"});
        EnemyDropData d;
        d.dropType = ReadDropType(entry["dropType"]);
        d.chance = entry["chance"].Float();
        // Written as a negated range so that NaN, which fails both comparisons, is rejected too. 0
        // and 100 pass, 100.5 does not.
        if (!(d.chance >= 0 && d.chance <= 100)) entry["chance"].Fail("a chance in percent, 0 to 100");
        out.push_back(d);
    }
    return out;
}

const engine::Template* EnemyData::Prefab() const { return FindTemplate(prefab); }

std::string EnemiesDatabase::DefaultPath() { return engine::Paths::Asset("data/enemies.json"); }

namespace {
// Fills a new database and returns it only after the last entry, so an exception leaves the caller
// without a partial one. Repeated types are accepted; lookup by type then finds the earlier
// record.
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
    // Must come before the clamp: with no records the upper bound would be -1, and index 5 would
    // be clamped to that.
    if (enemies.empty()) {
        engine::Log::Error("EnemiesDatabase: no enemy records (asked for index {})", index);
        return nullptr;
    }
    if (index < 0 || index >= EnemiesCount()) {
        // With 17 records, index -3 becomes 0 and index 20 becomes 16.
        const int clamped = index < 0 ? 0 : EnemiesCount() - 1;
        engine::Log::Error("EnemiesDatabase: enemy index {} is outside 0..{}; using {}", index, EnemiesCount() - 1,
                           clamped);
        index = clamped;
    }
    // Points into the enemies vector, so adding or removing records can leave it dangling.
    return &enemies[static_cast<size_t>(index)];
}

const EnemyData* EnemiesDatabase::GetEnemyData(EnemyType type) const {
    for (const EnemyData& d : enemies)
        if (d.type == type) return &d;
    return nullptr;
}

}  // namespace nf
