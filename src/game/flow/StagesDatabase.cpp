/*
 * Turns authored JSON into the stage list and the preset records, and hands out stages by index.
 * Load builds the whole list in file order, with ReadStage checking one record at a time and
 * loading its timeline along the way, so a single bad record fails the entire load. Default wraps
 * Load with a one-time cache and turns a data error into a log entry and a null result. GetStage
 * then only looks up what was loaded, correcting an index outside the list.
 */
#include "game/flow/StagesDatabase.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/flow/PresetData.h"
#include "game/timeline/StageTimeline.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/timeline/Timeline.h"

namespace nf {

const char* StageTypeName(StageType type) {
    switch (type) {
        case StageType::Endless: return "Endless";
        case StageType::VerticalEndless: return "VerticalEndless";
        case StageType::HorizontalEndless: return "HorizontalEndless";
        case StageType::Rect: return "Rect";
    }
    return "";
}

namespace {

// Requires exactly four numbers, so a colour without alpha is rejected rather than completed; a
// component outside 0..1 is refused, not clamped.
engine::Color ReadColor(const engine::DataNode& n) {
    if (!n.IsArray() || n.Size() != 4) n.Fail("a colour [r, g, b, a]");
    float c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = n[i].Float(0, 1);
    }
    return {c[0], c[1], c[2], c[3]};
}

// A multiplier of the enemies' numbers.
float ReadPositive(const engine::DataNode& n) { return n.Positive(engine::datalimits::kFactor); }

std::shared_ptr<StageData> ReadStage(const engine::DataNode& s) {
    // A new member has to be added to this list as well as read below.
    s.AllowOnly({"icon", "displayName", "displayNameCh", "timeline", "stageType", "stageFieldData", "spawnProp",
                 "removePropFromBossfight", "spotlightColor", "spotlightShadowColor", "enemyDamage", "enemyHP", "music"});
    auto stage = std::make_shared<StageData>();
    stage->icon = s["icon"].String();
    stage->displayName = s["displayName"].String();
    stage->displayNameCh = s["displayNameCh"].String();
    // The node is kept so that a rejected path is reported against this member. The ".." test
    // matches anywhere in the text, so "timelines/a..b.json" is refused too.
    const engine::DataNode timeline = s["timeline"];
    stage->timelinePath = timeline.String();
    // Only a plain relative path below the assets folder: the data never picks an arbitrary file.
    if (stage->timelinePath.empty() || stage->timelinePath.front() == '/' ||
        stage->timelinePath.find("..") != std::string::npos)
        timeline.Fail("a path relative to the assets folder, e.g. \"timelines/stage1.json\"");
    stage->stageType = s["stageType"].Enum<StageType>({{"Endless", StageType::Endless},
                                                       {"VerticalEndless", StageType::VerticalEndless},
                                                       {"HorizontalEndless", StageType::HorizontalEndless},
                                                       {"Rect", StageType::Rect}});
    stage->stageFieldDataName = s["stageFieldData"].String();
    if (stage->stageFieldDataName.empty()) s["stageFieldData"].Fail("the name of a field record");
    stage->spawnProp = s["spawnProp"].Bool();
    stage->removePropFromBossfight = s["removePropFromBossfight"].Bool();
    stage->spotlightColor = ReadColor(s["spotlightColor"]);
    stage->spotlightShadowColor = ReadColor(s["spotlightShadowColor"]);
    stage->enemyDamage = ReadPositive(s["enemyDamage"]);
    stage->enemyHP = ReadPositive(s["enemyHP"]);
    // The stage's own tune, a sound resource ("Sounds/BGM_Marsh"); without one the menu's tune plays on.
    if (std::optional<engine::DataNode> music = s.Optional("music")) {
        // "Sounds/" is 7 characters long, so size 7 means that no name follows it. The search
        // starts at 7 to skip the prefix's own slash: "Sounds/BGM_Marsh" passes, while
        // "Sounds/a/b" and "Sounds/BGM.ogg" fail.
        stage->music = music->String();
        if (stage->music.rfind("Sounds/", 0) != 0 || stage->music.size() == 7 ||
            stage->music.find_first_of("./\\", 7) != std::string::npos)
            music->Fail("a sound resource such as \"Sounds/BGM\"");
    }
    stage->timeline = engine::TimelineAsset::Load(engine::Paths::Asset(stage->timelinePath), stage->timelinePath);
    return stage;
}

}  // namespace

std::shared_ptr<const StageData> StagesDatabase::GetStage(int stageId) const {
    // Must come before the clamp below: with no stages its upper bound would be -1, under the
    // lower bound 0, which std::clamp does not allow.
    if (stages.empty()) {
        engine::Log::Error("StagesDatabase: no stages, cannot give stage {}", stageId);
        return nullptr;
    }
    if (stageId < 0 || stageId >= StagesCount()) {
        // With 3 stages, 5 becomes 2 and -1 becomes 0.
        const int clamped = std::clamp(stageId, 0, StagesCount() - 1);
        engine::Log::Error("StagesDatabase: stage {} is outside 0 .. {}; playing stage {}", stageId,
                           StagesCount() - 1, clamped);
        stageId = clamped;
    }
    return stages[static_cast<size_t>(stageId)];
}

std::shared_ptr<StagesDatabase> StagesDatabase::Load(const std::string& path) {
    // Has to run before any record is read, because ReadStage loads the stage's timeline.
    RegisterStageTimelineKinds();
    engine::DataFile file = engine::DataFile::Load(path, "data/stages.json");
    const engine::DataNode root = file.Root();
    root.AllowOnly({"stages", "comment"});
    const engine::DataNode list = root["stages"];
    if (list.Size() == 0) list.Fail("at least one stage");
    auto db = std::make_shared<StagesDatabase>();
    // The position in the file becomes the stage index, so reordering records changes which stage
    // a stored id means.
    for (size_t i = 0; i < list.Size(); ++i) db->stages.push_back(ReadStage(list[i]));
    return db;
}

std::string StagesDatabase::DefaultPath() { return engine::Paths::Asset("data/stages.json"); }

std::shared_ptr<StagesDatabase> StagesDatabase::Default() {
    static std::shared_ptr<StagesDatabase> db;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a failed load is not repeated: later calls return the null
        // pointer without logging again.
        tried = true;
        try {
            db = Load(DefaultPath());
        } catch (const engine::DataError& e) {
            engine::Log::Error("{}", e.what());
        }
    }
    return db;
}

std::shared_ptr<PresetData> PresetData::Load(const std::string& path) {
    engine::DataFile file = engine::DataFile::Load(path);
    const engine::DataNode root = file.Root();
    root.AllowOnly({"startTime", "bossClip", "xpLevel", "abilities", "comment"});
    auto preset = std::make_shared<PresetData>();
    if (auto clip = root.Optional("bossClip")) preset->bossClip = clip->Int(0, 1000);
    // startTime may be left out only when bossClip is given. With neither, the condition holds and
    // the required lookup reports the missing member; with both, both are read.
    if (preset->bossClip < 0 || root.Optional("startTime"))
        preset->startTime = root["startTime"].Float(0, engine::datalimits::kTimelineSeconds);
    preset->xpLevel = root["xpLevel"].Int(0, 1000000);
    const engine::DataNode abilities = root["abilities"];
    // Entries keep their file order and repeats are not merged; an empty list gives a preset
    // without abilities.
    for (size_t i = 0; i < abilities.Size(); ++i) {
        const engine::DataNode a = abilities[i];
        a.AllowOnly({"abilityType", "level"});
        preset->abilities.push_back({a["abilityType"].Int(0, 100000), a["level"].Int(0, 1000)});
    }
    return preset;
}

}  // namespace nf
