/*
 * Turns the boss file into a list of checked records and finds them by boss type. Load and Parse
 * differ only in where the text comes from; both hand it to Read, which returns a database only
 * after every record has passed. Records keep template paths, which are resolved anew each time
 * BossPrefab or FencePrefab is called.
 */
#include "game/enemy/BossfightData.h"

#include <utility>

#include "platform/core/DataFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

namespace {

const engine::Template* FindTemplate(const std::string& path) {
    // Templates are registered for the run and never unloaded, so the raw pointer stays valid.
    return engine::Resources::Load<engine::Template>(path).get();
}

std::shared_ptr<BossfightDatabase> Read(const engine::DataFile& file) {
    auto db = std::make_shared<BossfightDatabase>();
    engine::DataNode root = file.Root();
    root.AllowOnly({"comment", "bossfights"});
    engine::DataNode list = root["bossfights"];
    for (size_t i = 0; i < list.Size(); ++i) {
        engine::DataNode n = list[i];
        n.AllowOnly({"bossType", "displayName", "displayNameCh", "bossPrefab", "fencePrefab"});
        BossfightData d;
        const auto type = BossTypeFromName(n["bossType"].String());
        // Fail has to leave the function by throwing, since the next statement dereferences type.
        if (!type) n["bossType"].Fail("a boss type (Mask, MegaSlime, QueenWasp, Crab, Void, Bell)");
        d.bossType = *type;
        // Compares with the records accepted so far, so the error is reported at the second record
        // of a boss, not the first.
        for (const BossfightData& other : db->bossfights)
            if (other.bossType == d.bossType) n["bossType"].FailMessage("this boss already has a record");
        d.displayName = n["displayName"].String();
        d.displayNameCh = n["displayNameCh"].String();
        d.bossPrefab = n["bossPrefab"].String();
        // Both template paths must be non-empty, while the display names may be empty strings.
        if (d.bossPrefab.empty()) n["bossPrefab"].Fail("a template path");
        d.fencePrefab = n["fencePrefab"].String();
        if (d.fencePrefab.empty()) n["fencePrefab"].Fail("a template path");
        db->bossfights.push_back(std::move(d));
    }
    return db;
}

}  // namespace

const engine::Template* BossfightData::BossPrefab() const { return FindTemplate(bossPrefab); }
const engine::Template* BossfightData::FencePrefab() const { return FindTemplate(fencePrefab); }

std::string BossfightDatabase::DefaultPath() { return engine::Paths::Asset("data/bossfights.json"); }

std::shared_ptr<BossfightDatabase> BossfightDatabase::Load(const std::string& path) {
    return Read(engine::DataFile::Load(path));
}

std::shared_ptr<BossfightDatabase> BossfightDatabase::Parse(std::string_view json, std::string displayName) {
    return Read(engine::DataFile::Parse(json, std::move(displayName)));
}

// The pointer leads into the bossfights vector, so it holds only while the database lives and the
// vector is not changed.
const BossfightData* BossfightDatabase::GetBossfight(nf::BossType bossType) const {
    for (const BossfightData& d : bossfights)
        if (d.bossType == bossType) return &d;
    return nullptr;
}

}  // namespace nf
