#pragma once
// Shared fixture for the ability tests: a fresh headless engine, a private persistent folder with a real
// save service (so a "continued run" goes through the file), a main camera over the origin, the shipped
// ability content (database, wand and bolt templates, the world atlas for the bolt's sprite), a probe
// ability kind for the manager's rules, and captured log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/templates/AbilityTemplates.h"
#include "game/abilities/AbilitiesDatabase.h"
#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/IAbilityStage.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/flow/GameController.h"
#include "game/progression/ProgressionStage.h"
#include "game/save/SaveService.h"
#include "game/flow/StageSave.h"
#include "game/services/EasingManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"

namespace abilitytest {

// ---- a probe ability: any type, levels carry one number, the behaviour records every level it got.
struct ProbeLevel : nf::AbilityLevel {
    float power = 0;
    template <class V>
    void Describe(V& v) {
        v("power", power);
    }
};

class ProbeAbilityData final : public nf::GenericAbilityData<ProbeLevel> {
public:
    static constexpr nf::AbilityType kType = nf::AbilityType::Fireball;
    static constexpr bool kIsWeapon = false;
    static constexpr const char* kClassName = "ProbeAbilityData";
    const char* DataClassName() const override { return kClassName; }
};

class ProbeAbilityBehavior : public nf::AbilityBehavior<ProbeAbilityData, ProbeLevel> {
public:
    std::vector<int> levelsSet;  // every SetAbilityLevel, in order
    static inline int destroyed = 0;

protected:
    void SetAbilityLevel(int id) override {
        AbilityBehavior::SetAbilityLevel(id);
        levelsSet.push_back(LevelId());
    }
    void OnDestroy() override {
        ++destroyed;
        AbilityBehavior::OnDestroy();
    }
};

inline constexpr const char* kProbeTemplate = "Tests/Abilities/Probe";

inline std::shared_ptr<ProbeAbilityData> MakeProbe(nf::AbilityType type, int levels, bool active = true) {
    auto d = std::make_shared<ProbeAbilityData>();
    d->type = type;
    d->title = nf::AbilityTypeName(type);
    d->prefab = kProbeTemplate;
    d->isActiveAbility = active;
    for (int i = 0; i < levels; ++i) {
        ProbeLevel l;
        l.power = static_cast<float>(i);
        d->levels.push_back(l);
    }
    return d;
}

// The stage's target query over a spawner, answered as the stage answers it (none without a spawner).
// Coin rewards go to `coins` and refresh `coinLabel` when the test sets them (else the run's store, no
// label); the screen is the scene's.
struct SpawnerTargets final : nf::IAbilityStage {
    nf::EnemiesSpawner* spawner = nullptr;
    nf::ICoinStore* coins = nullptr;
    nf::ICoinLabel* coinLabel = nullptr;
    nf::EnemyBehavior* GetClosestEnemy(glm::vec2 p) override { return spawner ? spawner->GetClosestEnemy(p) : nullptr; }
    nf::ICoinStore* Coins() override { return coins ? coins : nf::RunProgression().Coins(); }
    nf::ICoinLabel* CoinLabel() override { return coinLabel; }
    nf::IAbilityScreen* Screen() override { return nullptr; }  // the scene's, as without a stage
    nf::EnemyBehavior* GetRandomVisibleEnemy() override { return spawner ? spawner->GetRandomVisibleEnemy() : nullptr; }
    void GetEnemiesInRadius(glm::vec2 p, float r, std::vector<nf::EnemyBehavior*>& out) override {
        out.clear();
        if (spawner) spawner->GetEnemiesInRadius(p, r, out);
    }
};

// The progression's chest grant and offer window, as a stage answers them with its ability manager.
struct ManagerProgression final : nf::RunProgressionStage {
    nf::AbilityManager* manager = nullptr;
    nf::IChestGrant* Chest() override { return manager ? manager : nf::RunProgressionStage::Chest(); }
    nf::ILevelUpOffers* Offers() override { return manager; }
};

class AbilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Init(engine::EngineConfig{});
        engine::SceneManager::ClearRegistry();
        nf::EasingManager::Install();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              (std::string("nf-abilities-") + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
        sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            lines.emplace_back(level, std::string(text));
        });

        static bool atlasLoaded = false;
        if (!atlasLoaded) {
            engine::Atlas::LoadBuiltPages();
            atlasLoaded = true;
        }
        nf::RegisterAbilityContent();
        engine::Resources::Put<engine::Template>(
            kProbeTemplate, std::make_shared<engine::Template>("Probe", [](engine::GameObject& root) {
                root.AddComponent<ProbeAbilityBehavior>();
            }));
        ProbeAbilityBehavior::destroyed = 0;

        StartSaves();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(5.f);
    }
    void TearDown() override {
        engine::Engine::Get().Shutdown();
        nf::GameController::ClearRegistry();
        saves.reset();
        nf::EasingManager::Uninstall();
        engine::Resources::Unregister(kProbeTemplate);
        engine::Time::SetTimeScale(1);
        engine::Log::RemoveSink(sink);
        engine::Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }

    // A save service reading the folder's file, registered as the game's.
    void StartSaves() {
        saves = std::make_unique<nf::SaveService>(nf::SaveSettings{false, false, 30});
        saves->Start();
        nf::GameController::RegisterSaveManager(saves.get());
        stage = saves->GetSave<nf::StageSave>("Stage");
    }
    // Writes the file, then starts over from it as a new application run would.
    void RestartFromFile() {
        saves->ForceSave();
        nf::GameController::ClearRegistry();
        saves.reset();
        StartSaves();
    }

    // The stage's ability manager over a database (the shipped one when none is given).
    SpawnerTargets targets;  // every manager made here aims through it

    nf::AbilityManager* MakeManager(std::shared_ptr<nf::AbilitiesDatabase> db = nullptr) {
        engine::GameObject* go = engine::GameObject::Create("Stage Controller", nullptr, false);
        auto* m = go->AddComponent<nf::AbilityManager>();
        m->abilitiesDatabase = db ? db : nf::AbilitiesDatabase::LoadShared();
        m->stage = &targets;
        go->SetActive(true);
        return m;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().RunFrame();
    }
    int Count(engine::LogLevel level, const std::string& part) const {
        int n = 0;
        for (const auto& [l, t] : lines) n += (l == level && t.find(part) != std::string::npos);
        return n;
    }

    std::filesystem::path dir;
    std::unique_ptr<nf::SaveService> saves;
    std::shared_ptr<nf::StageSave> stage;
    int sink = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

}  // namespace abilitytest
