// Fuzz target: every data loader. The input's first byte picks the loader, the rest is the file's text.
// A loader may only report a bad file with engine::DataError (or its own error result, logged); any
// other exception, a crash or a sanitizer report is a fault. Loaders that read a path get the text
// through a private temporary file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "content/templates/AbilityTemplates.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/DropTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/FieldTemplates.h"
#include "content/templates/PlayerTemplate.h"
#include "content/templates/WeaponTemplates.h"
#include "game/abilities/AbilitiesDatabase.h"
#include "game/enemy/EnemyData.h"
#include "game/services/EnemyDissolveSettings.h"
#include "game/field/StageFieldData.h"
#include "game/flow/StagesDatabase.h"
#include "game/input/InputAsset.h"
#include "game/player/CharactersDatabase.h"
#include "game/progression/DropData.h"
#include "game/progression/ExperienceData.h"
#include "game/save/CurrenciesDatabase.h"
#include "game/save/UpgradesDatabase.h"
#include "game/services/AudioDatabase.h"
#include "game/timeline/StageTimeline.h"
#include "game/ui/HudData.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/timeline/Timeline.h"

namespace {

std::string& TempPath() {
    static std::string path = "/tmp/nightfield-fuzz-data-" + std::to_string(::getpid()) + ".json";
    return path;
}

// Written for the loaders that read a path; removed after every input.
const std::string& AsFile(const std::string& text) {
    std::ofstream(TempPath(), std::ios::binary | std::ios::trunc) << text;
    return TempPath();
}

// The order is the selector byte's: fuzz/make_corpus.py lists the same names in the same order.
struct Loader {
    const char* name;  // the shipped file it reads (its seed is that file behind the selector byte)
    std::function<void(const std::string& text)> load;
};

const std::vector<Loader>& Loaders() {
    static const std::vector<Loader> loaders = {
        {"data/abilities.json", [](const std::string& t) { nf::AbilitiesDatabase::Parse(t, "abilities.json"); }},
        {"data/characters.json", [](const std::string& t) { nf::CharactersDatabase::Parse(t, "characters.json"); }},
        {"data/enemies.json", [](const std::string& t) { nf::EnemiesDatabase::Parse(t, "enemies.json"); }},
        {"data/experience.json", [](const std::string& t) { nf::ExperienceData::Parse(t, "experience.json"); }},
        {"data/drops.json", [](const std::string& t) { nf::DropDatabase::Parse(t, "drops.json"); }},
        {"data/fields.json", [](const std::string& t) { nf::StageFieldsDatabase::Parse(t, "fields.json"); }},
        {"data/dissolve.json", [](const std::string& t) { nf::DissolveSettings::Parse(t, "dissolve.json", "enemy"); }},
        {"data/stages.json", [](const std::string& t) { nf::StagesDatabase::Load(AsFile(t)); }},
        {"data/hud.json", [](const std::string& t) { nf::HudData::Load(AsFile(t)); }},
        {"data/upgrades.json",
         [](const std::string& t) {
             nf::UpgradesDatabase db;
             std::string e;
             nf::UpgradesDatabase::Load(AsFile(t), db, e);
         }},
        {"data/currencies.json",
         [](const std::string& t) {
             nf::CurrenciesDatabase db;
             std::string e;
             nf::CurrenciesDatabase::Load(AsFile(t), db, e);
         }},
        {"data/physics_layers.json",
         [](const std::string& t) {
             std::string e;
             engine::ParsePhysicsSettings(t, "physics_layers.json", e);
         }},
        {"timelines/stage1.json", [](const std::string& t) { engine::TimelineAsset::Parse(t, "stage1.json"); }},
        {"anim/enemies/Bat.json",
         [](const std::string& t) {
             std::string e;
             engine::ParseAnimatorController(t, "Bat.json", e);
         }},
        {"input/InputAsset.json",
         [](const std::string& t) { nf::InputAsset::Parse(engine::InputSystem::Get(), t, "InputAsset.json"); }},
        {"sounds/database/AudioDatabase.json", [](const std::string& t) { nf::AudioDatabase::LoadFile(AsFile(t)); }},
        {"data/abilities_templates.json",
         [](const std::string& t) {
             std::string e;
             nf::RegisterAbilityTemplates(t, "abilities_templates.json", e);
         }},
        {"data/weapons_templates.json",
         [](const std::string& t) {
             std::string e;
             nf::RegisterWeaponTemplates(t, "weapons_templates.json", e);
         }},
        {"data/drops_templates.json", [](const std::string& t) { nf::content::RegisterDropTemplates(AsFile(t)); }},
        {"data/enemies.json#templates", [](const std::string& t) { nf::RegisterEnemyTemplates(AsFile(t)); }},
        {"data/characters.json#templates", [](const std::string& t) { nf::RegisterCharacterTemplates(AsFile(t)); }},
        {"data/characters.json#player", [](const std::string& t) { nf::RegisterPlayerTemplate(AsFile(t)); }},
        {"data/fields.json#templates", [](const std::string& t) { nf::RegisterFieldTemplates(AsFile(t)); }},
    };
    return loaders;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    nf::RegisterStageTimelineKinds();
    // The loaders that look templates up find the shipped ones.
    nf::RegisterEnemyTemplates();
    nf::RegisterCharacterTemplates();
    nf::RegisterPlayerTemplate();
    nf::content::RegisterDropContent();
    nf::RegisterFieldTemplates();
    nf::RegisterAbilityContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto& loaders = Loaders();
    const Loader& loader = loaders[data[0] % loaders.size()];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        loader.load(text);
    } catch (const engine::DataError&) {
        // A bad file, reported with its path.
    }
    std::remove(TempPath().c_str());
    return 0;
}
