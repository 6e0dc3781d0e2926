#pragma once
// Fixture for abilities on a small stage: the ability fixture (engine, saves, camera, shipped ability
// content) plus the real player from its template (character 0 of the shipped characters), a spawner of
// standing test enemies (10 HP, a 0.3 circle on the enemies' layer) that the aimed weapons target, and a
// fixed random seed. Frames are engine frames of 1/60 s.
#include <glm/vec2.hpp>

#include "AbilityFixture.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/PlayerTemplate.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyData.h"
#include "game/player/PlayerBehavior.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider2D.h"

namespace abilitytest {

inline constexpr const char* kStandingEnemy = "Tests/Abilities/StandingEnemy";
inline constexpr float kStandingEnemyHP = 10;

class StageAbilityTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        engine::Random::InitState(20240611);
        ASSERT_TRUE(nf::RegisterCharacterTemplates());
        ASSERT_TRUE(nf::RegisterPlayerTemplate());
        engine::Resources::Put<engine::Template>(kStandingEnemy,
            std::make_shared<engine::Template>("Standing Enemy", [](engine::GameObject& root) {
                root.SetLayer(7);
                auto* enemy = root.AddComponent<nf::EnemyBehavior>();
                enemy->hp = kStandingEnemyHP;
                enemy->speed = 0;  // they stand still, so the geometry stays exact
                enemy->enemyCollider = root.AddComponent<engine::CircleCollider2D>(0.3f);
            }));
        spawner = engine::GameObject::Create("Spawner")->AddComponent<nf::EnemiesSpawner>();
        spawner->database = nf::EnemiesDatabase::Parse(R"({ "enemies": [
            { "type": "Bat", "prefab": "Tests/Abilities/StandingEnemy", "icon": "enemies/bat", "enemyDrop": [] } ] })",
                                                       "enemies.json");
        targets.spawner = spawner;

        auto t = engine::Resources::Load<engine::Template>("Player");
        ASSERT_NE(t, nullptr);
        player = engine::Instantiate(*t, glm::vec3(0, 0, 0))->GetComponent<nf::PlayerBehavior>();
        ASSERT_NE(player, nullptr);
        player->SetMovingAlowed(false);
        stage->SetResetStageData(true);
    }
    void TearDown() override {
        AbilityTest::TearDown();
        engine::Resources::Unregister(kStandingEnemy);
    }

    // A standing enemy whose Center is `offset` from the player's centre.
    nf::EnemyBehavior* EnemyAt(glm::vec2 offset) {
        nf::EnemyBehavior* e = spawner->Spawn(nf::EnemyType::Bat, nf::PlayerBehavior::CenterPosition() + offset);
        EXPECT_NE(e, nullptr);
        if (e) {  // its Center may sit off its pivot: move it so the Center lands on the spot
            const glm::vec2 shift = nf::PlayerBehavior::CenterPosition() + offset - e->Center();
            e->GetTransform().SetPosition(e->GetTransform().GetPosition() + glm::vec3(shift, 0));
        }
        return e;
    }
    float Lost(const nf::EnemyBehavior* e) const { return e->MaxHP() - e->HP(); }
    // Runs frames until the predicate holds (at most `limit`); true when it did.
    template <class F>
    static bool FramesUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    nf::EnemiesSpawner* spawner = nullptr;
    nf::PlayerBehavior* player = nullptr;
};

}  // namespace abilitytest
