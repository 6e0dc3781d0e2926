#pragma once
// A headless stage-like scene for the actor tests: the engine at 1/60 s frames, the easing host, the
// built sprite atlas, the actor templates registered from the real data files, a private data folder,
// and helpers to place a player and enemies. Stage links start at their defaults (multipliers 1, every
// position valid, no damage numbers) and are cleared after each test. The gameplay random source is
// seeded per test.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/templates/CharacterTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/PlayerTemplate.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyStageLinks.h"
#include "game/flow/GameController.h"
#include "game/player/PlayerBehavior.h"
#include "game/player/PlayerStageLinks.h"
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
        nf::EnemyStageLinks::Reset();
        nf::PlayerStageLinks::Reset();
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
        nf::EnemyStageLinks::Reset();
        nf::PlayerStageLinks::Reset();
        nf::GameController::ClearRegistry();
        engine::Paths::SetPersistentDataPath({});
        engine::Prefs::Reload();
        std::filesystem::remove_all(dataDir);
    }

    static nf::PlayerBehavior* SpawnPlayer(glm::vec3 at = {0, 0, 0}) {
        auto t = engine::Resources::Load<engine::Template>("Player");
        engine::GameObject* go = engine::Instantiate(*t, at);
        return go->GetComponent<nf::PlayerBehavior>();
    }
    // A copy of the type's template, placed and started as the spawner does.
    static nf::EnemyBehavior* SpawnEnemy(nf::EnemyType type, glm::vec3 at, const nf::WaveOverride* wave = nullptr) {
        const nf::EnemyData* data = engine::Resources::Load<nf::EnemiesDatabase>(nf::EnemiesDatabase::kResourcePath)->GetEnemyData(type);
        engine::GameObject* go = engine::Instantiate(*data->Prefab(), at);
        auto* enemy = go->GetComponent<nf::EnemyBehavior>();
        enemy->SetData(data);
        enemy->SetWaveOverride(wave);
        enemy->Play();
        return enemy;
    }
    static void RunSeconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    int64_t NewErrors() const { return engine::Log::ErrorCount() - errorsAtStart; }

    std::string dataDir;
    int64_t errorsAtStart = 0;
};

}  // namespace actortest
