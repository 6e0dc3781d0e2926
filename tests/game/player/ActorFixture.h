#pragma once
// A headless stage-like scene for the actor tests: the engine at 1/60 s frames, the easing host, the
// built sprite atlas, the actor templates registered from the real data files, a private data folder,
// and helpers to place a player and enemies. The stage they are placed in is the test's (testStage): its
// answers start at the defaults (multipliers 1, every position valid, no damage numbers, the run's
// upgrades and joystick) and are reset for each test. The gameplay random source is
// seeded per test.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "content/templates/CharacterTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/PlayerTemplate.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/IEnemyStage.h"
#include "game/flow/GameController.h"
#include "game/player/PlayerBehavior.h"
#include "game/player/IPlayerStage.h"
#include "game/services/GameEngineFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Atlas.h"

namespace actortest {

// The stage as the actors ask it, answered by the test; an unset answer is the default.
struct TestStage final : nf::IEnemyStage, nf::RunPlayerStage {
    Multipliers multipliers;
    std::function<void(glm::vec3, int)> damageText;
    std::function<bool(glm::vec2, glm::vec2, bool)> validator;
    std::function<float(nf::UpgradeType)> upgradeValue;
    std::function<bool(nf::UpgradeType)> upgradeOwned;
    std::function<nf::IJoystick*()> moveBar;

    Multipliers StageMultipliers() const override { return multipliers; }
    void SpawnDamageText(glm::vec3 p, int v) override {
        if (damageText) damageText(p, v);
    }
    bool ValidatePosition(glm::vec2 p, glm::vec2 offset, bool withFence) override {
        return validator ? validator(p, offset, withFence) : true;
    }
    float GetUpgradeValue(nf::UpgradeType t) override {
        return upgradeValue ? upgradeValue(t) : RunPlayerStage::GetUpgradeValue(t);
    }
    bool IsUpgradeAquired(nf::UpgradeType t) override {
        return upgradeOwned ? upgradeOwned(t) : RunPlayerStage::IsUpgradeAquired(t);
    }
    nf::IJoystick* MoveBar() override { return moveBar ? moveBar() : RunPlayerStage::MoveBar(); }
};

class ActorTest : public nftest::GameEngineTest {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dataDir = std::string(NIGHTFIELD_TEST_TMP) + "/actors-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter++);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Paths::SetPersistentDataPath(dataDir);
        engine::Prefs::Reload();
        GameEngineTest::SetUp();
        nf::GameController::ClearRegistry();
        testStage = TestStage{};
        engine::Random::InitState(20240611);
        if (!engine::Atlas::Page("world")) engine::Atlas::LoadBuiltPages();
        ASSERT_TRUE(nf::RegisterEnemyTemplates());
        ASSERT_TRUE(nf::RegisterCharacterTemplates());
        ASSERT_TRUE(nf::RegisterPlayerTemplate());
        ASSERT_NE(LoadScene("ActorTest", 1), nullptr);
        errorsAtStart = engine::Log::ErrorCount();
    }
    void TearDown() override {
        GameEngineTest::TearDown();
        testStage = TestStage{};
        nf::GameController::ClearRegistry();
        engine::Paths::SetPersistentDataPath({});
        engine::Prefs::Reload();
        std::filesystem::remove_all(dataDir);
    }

    static nf::PlayerBehavior* SpawnPlayer(glm::vec3 at = {0, 0, 0}) {
        auto t = engine::Resources::Load<engine::Template>("Player");
        engine::GameObject* go = engine::Instantiate(*t, at);
        auto* player = go->GetComponent<nf::PlayerBehavior>();
        player->SetStage(&testStage);
        return player;
    }
    // The same, with the test's stage handed over before the player's creation step (it reads its
    // upgrades there): the player is made under an inactive holder that is then switched on.
    static nf::PlayerBehavior* SpawnPlayerInStage(glm::vec3 at = {0, 0, 0}) {
        auto t = engine::Resources::Load<engine::Template>("Player");
        engine::GameObject* holder = engine::GameObject::Create("Stage", nullptr, false);
        engine::GameObject* go = engine::Instantiate(*t, at, &holder->GetTransform());
        auto* player = go->GetComponent<nf::PlayerBehavior>();
        player->SetStage(&testStage);
        holder->SetActive(true);
        return player;
    }
    // A copy of the type's template, placed and started as the spawner does.
    static nf::EnemyBehavior* SpawnEnemy(nf::EnemyType type, glm::vec3 at, const nf::WaveOverride* wave = nullptr) {
        const nf::EnemyData* data = engine::Resources::Load<nf::EnemiesDatabase>(nf::EnemiesDatabase::kResourcePath)->GetEnemyData(type);
        engine::GameObject* go = engine::Instantiate(*data->Prefab(), at);
        auto* enemy = go->GetComponent<nf::EnemyBehavior>();
        enemy->SetData(data);
        enemy->SetWaveOverride(wave);
        enemy->SetStage(&testStage);
        enemy->Play();
        return enemy;
    }
    static void RunSeconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    int64_t NewErrors() const { return engine::Log::ErrorCount() - errorsAtStart; }

    std::string dataDir;
    int64_t errorsAtStart = 0;
    static inline TestStage testStage;
};

}  // namespace actortest
