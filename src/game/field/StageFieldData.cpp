/*
 * Turns the JSON field records into shared objects with their templates already resolved, and
 * keeps one default database for the whole program. Load and Parse both pass their root node to
 * FromRoot, which builds each record through StageFieldData::FromNode and refuses repeated names.
 * Default fills a single static slot on demand, FindDefault looks names up through it, and
 * ResetDefault empties it. Templates have to be registered before loading, since a path is
 * resolved while its record is read.
 */
#include "game/field/StageFieldData.h"

#include <cmath>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

namespace {

std::shared_ptr<const engine::Template> TemplateAt(const engine::DataNode& node) {
    const std::string path = node.String();
    // Checked before loading so that an unregistered path and a path holding some other kind of
    // resource give different messages.
    if (!engine::Resources::Exists(path)) node.FailMessage("no template is registered as \"" + path + "\"");
    auto t = engine::Resources::Load<engine::Template>(path);
    if (!t) node.FailMessage("\"" + path + "\" is not a template");
    return t;
}

// Absent or null: not set.
std::shared_ptr<const engine::Template> OptionalTemplate(const engine::DataNode& node, std::string_view key) {
    std::optional<engine::DataNode> member = node.Optional(key);
    if (!member || member->IsNull()) return nullptr;
    return TemplateAt(*member);
}

// Returns a reference to the slot itself, so Default can fill it and ResetDefault can empty it;
// the static is created on first use.
std::shared_ptr<StageFieldsDatabase>& DefaultSlot() {
    static std::shared_ptr<StageFieldsDatabase> db;
    return db;
}

std::shared_ptr<StageFieldsDatabase> FromRoot(const engine::DataNode& root) {
    if (!root.IsObject()) root.Fail("an object");
    auto db = std::make_shared<StageFieldsDatabase>();
    const engine::DataNode list = root["fields"];
    // Other members of the root are not refused here, because the same file also carries data for
    // other readers.
    for (size_t i = 0; i < list.Size(); ++i) {
        std::shared_ptr<StageFieldData> f = StageFieldData::FromNode(list[i]);
        // The lookup runs before the push, so it sees only earlier records, and the error points
        // at the second use of the name. A failure drops the whole database, never leaving a
        // partly filled one.
        if (db->Find(f->name)) list[i]["name"].FailMessage("the name \"" + f->name + "\" is used twice");
        db->fields.push_back(std::move(f));
    }
    return db;
}

}  // namespace

std::shared_ptr<StageFieldData> StageFieldData::FromNode(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    // Optional members are silently unset when absent, so a misspelt key such as "leftPrefabs"
    // would just lose the wall if unknown keys were let through.
    node.AllowOnly({"name", "backgroundPrefab", "topPrefab", "bottomPrefab", "leftPrefab", "rightPrefab",
                    "topRightPrefab", "topLeftPrefab", "bottomRightPrefab", "bottomLeftPrefab", "propChances"});
    auto f = std::make_shared<StageFieldData>();
    f->name = node["name"].String();
    if (f->name.empty()) node["name"].FailMessage("a field needs a name");
    // The background goes through TemplateAt directly, which makes it mandatory, unlike the walls
    // and corners below.
    f->backgroundPrefab = TemplateAt(node["backgroundPrefab"]);
    f->topPrefab = OptionalTemplate(node, "topPrefab");
    f->bottomPrefab = OptionalTemplate(node, "bottomPrefab");
    f->leftPrefab = OptionalTemplate(node, "leftPrefab");
    f->rightPrefab = OptionalTemplate(node, "rightPrefab");
    f->topRightPrefab = OptionalTemplate(node, "topRightPrefab");
    f->topLeftPrefab = OptionalTemplate(node, "topLeftPrefab");
    f->bottomRightPrefab = OptionalTemplate(node, "bottomRightPrefab");
    f->bottomLeftPrefab = OptionalTemplate(node, "bottomLeftPrefab");
    const engine::DataNode props = node["propChances"];
    for (size_t i = 0; i < props.Size(); ++i) {
        const engine::DataNode p = props[i];
        p.AllowOnly({"prefab", "maxAmount", "chance"});
        StagePropData d;
        d.prefab = TemplateAt(p["prefab"]);
        // Out-of-range numbers are errors, not clamped: a maxAmount of 0 is refused, so a prop is
        // turned off with chance 0 or by leaving it out.
        d.maxAmount = p["maxAmount"].Int(1, 1000);
        d.chance = p["chance"].Float(0, 100);  // percent
        f->propChances.push_back(std::move(d));
    }
    return f;
}

std::shared_ptr<const StageFieldData> StageFieldsDatabase::Find(std::string_view name) const {
    // Linear scan with an exact, case-sensitive match.
    for (const auto& f : fields)
        if (f->name == name) return f;
    return nullptr;
}

std::shared_ptr<StageFieldsDatabase> StageFieldsDatabase::Load(const std::string& path) {
    return FromRoot(engine::DataFile::Load(path).Root());
}

std::shared_ptr<StageFieldsDatabase> StageFieldsDatabase::Parse(std::string_view text, std::string displayName) {
    return FromRoot(engine::DataFile::Parse(text, std::move(displayName)).Root());
}

std::string StageFieldsDatabase::DefaultPath() { return engine::Paths::Asset("data/fields.json"); }

std::shared_ptr<StageFieldsDatabase> StageFieldsDatabase::Default() {
    std::shared_ptr<StageFieldsDatabase>& slot = DefaultSlot();
    if (!slot) {
        try {
            // The slot is assigned only once Load has returned, so after a DataError it stays null
            // and the next call reads the file again.
            slot = Load(DefaultPath());
        } catch (const engine::DataError& e) {
            engine::Log::Error("Stage fields: {}", e.what());
        }
    }
    return slot;
}

std::shared_ptr<const StageFieldData> StageFieldsDatabase::FindDefault(std::string_view name) {
    std::shared_ptr<StageFieldsDatabase> db = Default();
    // A database that failed to load counts as a missing name, so that case logs two errors: the
    // load failure, then this one.
    std::shared_ptr<const StageFieldData> f = db ? db->Find(name) : nullptr;
    if (!f) engine::Log::Error("Stage fields: there is no field named \"{}\"", name);
    return f;
}

// Drops only the slot's own reference: records still held elsewhere stay alive with their old
// templates, while the next Default call builds new ones.
void StageFieldsDatabase::ResetDefault() { DefaultSlot().reset(); }

}  // namespace nf
