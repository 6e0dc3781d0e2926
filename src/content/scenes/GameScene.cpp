#include "content/scenes/GameScene.h"

#include "content/templates/AbilityTemplates.h"
#include "content/templates/DropTemplates.h"

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "game/abilities/AbilityManager.h"
#include "game/enemy/BossfightData.h"
#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/SpawnTally.h"
#include "game/field/BossFenceBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/camera/CameraManager.h"
#include "game/camera/FollowPlayerBehavior.h"
#include "game/flow/GameController.h"
#include "game/flow/PresetData.h"
#include "game/stage/BossfightController.h"
#include "game/stage/StageController.h"
#include "game/flow/StagesDatabase.h"
#include "game/player/PlayerBehavior.h"
#include "game/progression/ExperienceData.h"
#include "game/progression/ExperienceManager.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "game/services/PoolsManager.h"
#include "game/shell/ShellUpgrades.h"
#include "game/shell/panels/ShellRules.h"
#include "platform/core/DataFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timeline/PlayableDirector.h"

namespace nf {

namespace {

constexpr float kCameraSize = 5.f;  // half height in world units; the timeline's camera clips change it
constexpr float kCameraZ = -10.f;
// The light around the player and the shadow over the rest of the view lie on the ground, above the
// field's walls and under every actor's shadow: they shade the field, never the monsters on it.
constexpr int kSpotlightOrder = 10, kSpotlightShadowOrder = 20;
constexpr float kSpotlightScale = 3.f;  // the 2.56-unit light sprite, over most of the view's width

// What the command line hands to the scene builder. fresh is used up by the first build, while
// preset stays set and is given to every later build as well.
struct PendingRun {
    bool fresh = false;
    std::shared_ptr<const PresetData> preset;
};
// A function-local static, so the one record is shared by ConfigureStageRun and BuildGameScene and
// exists from its first use.
PendingRun& Pending() {
    static PendingRun run;
    return run;
}

// A new run, as the level panel starts one.
void ResetStageRecord() {
    // Without a save manager or a stage record there is nothing to reset, and the run starts
    // without complaint.
    ISaveManager* saves = GameController::SaveManager();
    std::shared_ptr<StageSave> record = saves ? saves->GetSave<StageSave>(GameController::kStageSaveKey) : nullptr;
    if (!record) return;
    record->SetTime(0);
    record->SetIsPlaying(true);
    record->SetResetStageData(true);
    record->SetXPLEVEL(0);
    record->SetXP(0);
}

// [SECTION] the scene

void BuildGameScene(engine::Scene&) {
    // A restart straight into the stage (no loading scene between): the old stage is gone now, so the
    // fresh run it asked for can no longer be overwritten by it.
    ShellRules::ApplyPendingFreshRun();
    if (Pending().fresh) {
        Pending().fresh = false;
        ResetStageRecord();
    }

    std::shared_ptr<engine::Template> playerTemplate = engine::Resources::Load<engine::Template>("Player");
    engine::GameObject* player = playerTemplate ? engine::Instantiate(*playerTemplate, glm::vec3(0, 0, 0)) : nullptr;
    if (!player) engine::Log::Error("GameScene: no \"Player\" template; the stage runs without a player");

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", nullptr, false);
    cameraObject->GetTransform().SetPosition({0, 0, kCameraZ});
    cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(kCameraSize);
    auto* cameraManager = cameraObject->AddComponent<CameraManager>();
    if (player) cameraManager->SetTarget(&player->GetTransform());
    // The spotlight follows the player; its shadow rides with the camera and is kept the view's size.
    engine::GameObject* spotlight = engine::GameObject::Create("Spotlight");
    spotlight->GetTransform().SetLocalScale({kSpotlightScale, kSpotlightScale, 1});
    auto* light = spotlight->AddComponent<engine::SpriteRenderer>();
    light->SetSprite(engine::Atlas::Find("fx/spotlight"));
    light->SetSortingLayerName("Ground");
    light->SetSortingOrder(kSpotlightOrder);
    spotlight->AddComponent<FollowPlayerBehavior>();
    if (player) {
        FollowPlayerBehavior::SetPlayer(&player->GetTransform());
        spotlight->GetTransform().SetPosition(player->GetTransform().GetPosition());
    }
    engine::GameObject* shadowObject = engine::GameObject::Create("Spotlight Shadow", &cameraObject->GetTransform());
    shadowObject->GetTransform().SetLocalPosition({0, 0, -kCameraZ});
    auto* shadow = shadowObject->AddComponent<engine::SpriteRenderer>();
    shadow->SetSprite(engine::Atlas::Find("fx/spotlight_shadow"));
    shadow->SetDrawMode(engine::SpriteDrawMode::Sliced);
    shadow->SetSortingLayerName("Ground");
    shadow->SetSortingOrder(kSpotlightShadowOrder);
    cameraManager->SetSpotlightRenderer(light);
    cameraManager->SetSpotlightShadowRenderer(shadow);
    cameraObject->SetActive(true);

    auto* fieldManager = engine::GameObject::Create("Field Manager")->AddComponent<StageFieldManager>();
    if (player) fieldManager->SetPlayer(&player->GetTransform());

    auto* director = engine::GameObject::Create("Timeline")->AddComponent<engine::PlayableDirector>();

    std::vector<PoolData> pools;
    std::shared_ptr<engine::Template> warningCircle = engine::Resources::Load<engine::Template>("Enemies/WarningCircle");
    if (warningCircle) pools.push_back({"Warning Circle", warningCircle.get(), 4});
    auto* poolsManager = engine::GameObject::Create("Pools")->AddComponent<PoolsManager>(std::move(pools));

    engine::GameObject* spawnerObject = engine::GameObject::Create("Enemies Spawner", nullptr, false);
    auto* spawner = spawnerObject->AddComponent<EnemiesSpawner>();
    spawner->database = engine::Resources::Load<EnemiesDatabase>(EnemiesDatabase::kResourcePath);
    if (!spawner->database) engine::Log::Error("GameScene: no enemies database; waves spawn nothing");
    spawner->bossfightDatabase = engine::Resources::Load<BossfightDatabase>(BossfightDatabase::kResourcePath);
    if (!spawner->bossfightDatabase) engine::Log::Error("GameScene: no bossfight database; boss clips fight nothing");
    // The fence of a boss is the one its record names; a boss without a record keeps the fence the field
    // registers for its type.
    fieldManager->SetFenceTemplateLookup([db = spawner->bossfightDatabase](BossType type) -> const engine::Template* {
        const BossfightData* data = db ? db->GetBossfight(type) : nullptr;
        if (data) return data->FencePrefab();
        return engine::Resources::Load<engine::Template>(std::string("Field/Fences/") + BossTypeName(type)).get();
    });
    spawnerObject->AddComponent<SpawnTally>();
    spawnerObject->AddComponent<DamageTally>();
    spawnerObject->SetActive(true);

    const content::ProgressionManagers progression =
        content::AddProgressionManagers(*engine::GameObject::Create("Progression"));

    engine::GameObject* controllerObject = engine::GameObject::Create("Stage Controller", nullptr, false);
    auto* controller = controllerObject->AddComponent<StageController>();
    controller->database = StagesDatabase::Default();
    controller->director = director;
    controller->spawner = spawner;
    controller->fieldManager = fieldManager;
    controller->poolsManager = poolsManager;
    controller->cameraManager = cameraManager;
    controller->abilityManager = AddAbilityManager(*controllerObject);
    controller->experienceManager = progression.experience;
    controller->dropManager = progression.drops;
    controller->testingPreset = Pending().preset;
    controllerObject->AddComponent<BossfightController>()->stage = controller;
    controllerObject->SetActive(true);
}

}  // namespace

std::string HeldAbilitiesSummary() {
    AbilityManager* manager = StageController::AbilityManager();
    std::string out;
    if (manager) {
        for (AbilityType type : manager->GetAquiredAbilityTypes()) {
            // The comma goes in front of each entry but the first, so there is none at the end.
            if (!out.empty()) out += ',';
            out += fmt::format("{}:{}", AbilityTypeName(type), manager->GetAbilityLevel(type));
        }
    }
    return out.empty() ? "none" : out;
}

// Outside the build order: the shell's scenes own the build indices.
void RegisterGameScene() { engine::SceneManager::Register(kGameSceneName, -1, BuildGameScene); }

bool ConfigureStageRun(const StageRunOptions& options, const SummaryFieldSink& summary, std::string& error) {
    if (options.level <= 0) return true;
    if (!options.preset.empty()) {
        try {
            Pending().preset = PresetData::Load(options.preset);
        } catch (const engine::DataError& e) {
            error = e.what();
            return false;
        }
    }
    Pending().fresh = true;
    StageController::SetRequestedLevel(options.level);
    // A headless run ends with the stage; a windowed one runs on (its player sees the result panel). Both
    // report the stage in their summary line.
    if (options.headless)
        StageController::onStageEnded.Subscribe([](StageOutcome) { engine::Engine::Get().RequestQuit(); });
    if (!summary) return true;
    summary("result", [] {
        StageController* c = StageController::Instance();
        return std::string(StageOutcomeName(c ? c->Outcome() : StageOutcome::None));
    });
    summary("time", [] {
        engine::PlayableDirector* d = StageController::Director();
        return fmt::format("{:.2f}", d ? d->GetTime() : 0.0);
    });
    summary("kills", [] {
        EnemiesSpawner* s = StageController::EnemiesSpawner();
        return std::to_string(s ? s->EnemiesDiedCounter() : 0);
    });
    summary("level", [] {
        StageController* c = StageController::Instance();
        return std::to_string(c ? c->PlayedStageIndex() + 1 : 0);
    });
    summary("hp", [] {
        PlayerBehavior* p = PlayerBehavior::Player();
        return fmt::format("{:.1f}", p ? p->HP() : 0.f);
    });
    summary("abilities", HeldAbilitiesSummary);
    summary("bosses_killed", [] {
        EnemiesSpawner* s = StageController::EnemiesSpawner();
        return std::to_string(s ? s->BossesKilled() : 0);
    });
    // The boss of a fight still running (its warning included), "none" otherwise.
    summary("boss", [] {
        BossfightController* f = BossfightController::Instance();
        const auto boss = f ? f->CurrentBoss() : std::nullopt;
        return std::string(boss ? BossTypeName(*boss) : "none");
    });
    // The character played (its English name) and the shell's bought upgrade levels the player applied.
    summary("character", [] {
        PlayerBehavior* p = PlayerBehavior::Player();
        const CharacterData* d = p ? p->Data() : nullptr;
        return d ? d->Name().en : std::string("none");
    });
    summary("upgrades", [] { return ShellUpgrades::BoughtSummary(); });
    summary("coins_earned", [] {
        StageController* c = StageController::Instance();
        return std::to_string(c ? c->CoinsEarned() : 0);
    });
    // Experience collected in this run: the targets of the levels gained plus the points towards the next.
    summary("experience", [] {
        ExperienceManager* m = StageController::ExperienceManager();
        if (!m) return std::string("0");
        double total = m->XP();
        for (int i = 0; i < m->Level(); ++i) total += m->experienceData ? m->experienceData->GetXP(i) : 0.f;
        return fmt::format("{:.0f}", total);
    });
    // The difficulty report: enemies and their hit points as they spawned, in total and per stage minute.
    summary("spawned", [] {
        SpawnTally* t = SpawnTally::Instance();
        return std::to_string(t ? t->Spawned() : 0);
    });
    summary("spawned_hp", [] {
        SpawnTally* t = SpawnTally::Instance();
        return fmt::format("{:.0f}", t ? t->SpawnedHP() : 0.0);
    });
    summary("spawned_per_min", [] {
        SpawnTally* t = SpawnTally::Instance();
        return t ? SpawnTally::Join(t->SpawnedPerMinute()) : std::string();
    });
    summary("hp_per_min", [] {
        SpawnTally* t = SpawnTally::Instance();
        return t ? SpawnTally::Join(t->HPPerMinute()) : std::string();
    });
    return true;
}

}  // namespace nf
