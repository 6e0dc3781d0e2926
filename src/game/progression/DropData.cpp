/*
 * Turns the drop JSON into a DropDatabase, checking it record by record. Load and Parse differ
 * only in where the text comes from; both go through Read, so they apply the same rules. Records
 * keep their file order, which is also the order DropManager builds its pools in.
 */
#include "game/progression/DropData.h"

#include <utility>

#include "platform/core/DataFile.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

namespace {

std::shared_ptr<DropDatabase> Read(const engine::DataFile& file) {
    const engine::DataNode root = file.Root();
    root.AllowOnly({"gems"});
    const engine::DataNode list = root["gems"];
    auto db = std::make_shared<DropDatabase>();
    for (size_t i = 0; i < list.Size(); ++i) {
        const engine::DataNode entry = list[i];
        entry.AllowOnly({"dropType", "prefab", "affectedByMagnet", "dropCooldown"});
        DropData data;
        data.dropType = ReadDropType(entry["dropType"]);
        // Looks only at records already added, so the error points at the later of two equal
        // kinds.
        if (db->GetGemData(data.dropType))
            entry["dropType"].FailMessage("a second record of this drop kind (the first one would shadow it)");
        const engine::DataNode prefab = entry["prefab"];
        data.prefab = engine::Resources::Load<engine::Template>(prefab.String());
        if (!data.prefab) prefab.FailMessage("no template is registered under \"" + prefab.String() + "\"");
        data.affectedByMagnet = entry["affectedByMagnet"].Bool();
        const engine::DataNode cooldown = entry["dropCooldown"];
        data.dropCooldown = cooldown.Float(0, engine::datalimits::kSeconds);  // 0: no cooldown
        db->gems.push_back(data);
    }
    return db;
}

}  // namespace

// A linear search. The pointer leads into the gems vector, so it stays valid only while that
// vector is neither changed nor destroyed.
const DropData* DropDatabase::GetGemData(DropType dropType) const {
    for (const DropData& d : gems)
        if (d.dropType == dropType) return &d;
    return nullptr;
}

std::shared_ptr<DropDatabase> DropDatabase::Load(const std::string& path) { return Read(engine::DataFile::Load(path)); }

std::shared_ptr<DropDatabase> DropDatabase::Parse(std::string_view json, const std::string& displayName) {
    return Read(engine::DataFile::Parse(json, displayName));
}

}  // namespace nf
