// The three bosses' attack cycles against a scripted player: each cycle hits a player that stands still
// and misses one that leaves what the attack telegraphs (the warning circles, the appearing hands, the
// circle under a falling sword). Also: killing a boss mid-attack takes every piece away at once; the
// crab's walk target is drawn a bounded number of times; bosses are spared by what spares bosses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/enemy/BossfightData.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/WarningCircleBehavior.h"
#include "game/enemy/bosses/CrabBehavior.h"
#include "game/enemy/bosses/EarthSpikeBehavior.h"
#include "game/enemy/bosses/MaskBehavior.h"
#include "game/enemy/bosses/MegaSlimeBehavior.h"
#include "game/player/ActorFixture.h"
#include "game/services/PoolObject.h"

using namespace nf;
using actortest::ActorTest;

namespace {

// The stage as a boss asks it: circles from a real pool, summons counted.
struct BossStage final : IEnemyStage {
    std::unique_ptr<PoolObject> circles;
    int summoned = 0;
    Multipliers StageMultipliers() const override { return {}; }
    void SpawnDamageText(glm::vec3, int) override {}
    WarningCircleBehavior* TakeWarningCircle() override { return circles->GetEntity<WarningCircleBehavior>(); }
    EnemyBehavior* SummonEnemy(EnemyType, glm::vec2) override {
        ++summoned;
        return nullptr;
    }
    std::vector<WarningCircleBehavior*> Shown() const {
        std::vector<WarningCircleBehavior*> out;
        for (int i = 0; i < circles->Count(); ++i)
            if (engine::GameObject* go = circles->EntityAt(i); go && go->ActiveSelf())
                out.push_back(go->GetComponent<WarningCircleBehavior>());
        return out;
    }
};

glm::vec2 Flat(glm::vec3 v) { return {v.x, v.y}; }

class BossesTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        stage.circles = std::make_unique<PoolObject>("Warning Circle",
                                                     *engine::Resources::Load<engine::Template>("Enemies/WarningCircle"), 8);
    }
    void TearDown() override {
        stage.circles.reset();
        ActorTest::TearDown();
    }
    template <class Boss>
    Boss* SpawnBoss(const char* path, glm::vec3 at) {
        auto t = engine::Resources::Load<engine::Template>(path);
        EXPECT_TRUE(t) << path;
        engine::GameObject* go = engine::Instantiate(*t, at);
        auto* boss = go->GetComponent<Boss>();
        boss->SetStage(&stage);
        boss->Play();
        return boss;
    }
    // Runs `seconds`, the boss held at `at` (out of the player's reach: only its attacks can hurt), and
    // `dodge` run every frame when given. Returns the hit points the player lost.
    float Fight(PlayerBehavior& player, EnemyBehavior& boss, glm::vec3 at, float seconds,
                const std::function<void()>& dodge) {
        const float before = player.HP();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            boss.GetTransform().SetPosition(at);
            if (dodge) dodge();
            Frames(1);
        }
        return before - player.HP();
    }
    static void Step(PlayerBehavior& player, glm::vec2 by) {
        player.GetTransform().SetPosition(player.GetTransform().GetPosition() + glm::vec3(by, 0));
    }

    BossStage stage;
};

}  // namespace

TEST_F(BossesTest, TheCrabsSpikeStarsHitAStillPlayerAndMissOneThatLeavesTheirCircles) {
    const glm::vec3 crabAt{0, -3.3f, 0};  // its spikes start 3 units below the player, an arm straight at it
    for (bool dodging : {false, true}) {
        SCOPED_TRACE(dodging ? "leaves the circles" : "stands still");
        PlayerBehavior* player = SpawnPlayer({0, 0, 0});
        auto* crab = SpawnBoss<CrabBehavior>("Bosses/Crab", crabAt);
        const glm::vec2 body = Flat(crabAt) + glm::vec2(0, 1);
        std::function<void()> dodge;
        int steps = 0;
        if (dodging) {
            dodge = [&] {
                auto threatened = [&](glm::vec2 p) {
                    for (WarningCircleBehavior* c : stage.Shown())
                        if (glm::length(Flat(c->GetTransform().GetPosition()) - p) < 1.0f) return true;
                    for (EarthSpikeBehavior* s : crab->Spikes())
                        if (s->IsOut() && glm::length(Flat(s->GetTransform().GetPosition()) - p) < 1.0f) return true;
                    return false;
                };
                const glm::vec2 p = Flat(player->GetTransform().GetPosition());
                if (!threatened(p)) return;
                for (int k = 0; k < 16; ++k) {
                    const float a = 6.2831853f * static_cast<float>(k) / 16;
                    const glm::vec2 to = p + 1.6f * glm::vec2(std::cos(a), std::sin(a));
                    if (!threatened(to) && glm::length(to - body) > 2.5f) {
                        Step(*player, to - p);
                        ++steps;
                        return;
                    }
                }
            };
        }
        // A walk (it never arrives while held: it gives up after its timeout), then the spike attack.
        float lost = Fight(*player, *crab, crabAt, CrabBehavior::kMovementTimeout + 2.f, dodge);
        EXPECT_GT(stage.Shown().size() + crab->SpikesOut(), 0u) << "the attack is under way";
        if (dodging) {
            lost += Fight(*player, *crab, crabAt, 4.f, dodge);  // the rest of the attack
            EXPECT_EQ(lost, 0.f);
            EXPECT_GT(steps, 0) << "it had circles to leave";
        } else {
            EXPECT_GT(lost, 0.f) << "the spikes burst under it";
            crab->Kill();
            EXPECT_EQ(crab->SpikesOut(), 0) << "killed mid-attack: every spike gone at once";
            EXPECT_TRUE(stage.Shown().empty()) << "and every pending circle";
        }
        engine::Destroy(&crab->GetGameObject());
        engine::Destroy(&player->GetGameObject());
        Frames(2);
    }
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(BossesTest, TheMasksHandsAndRingHitAStillPlayerAndMissOneThatStepsOffTheirLine) {
    const glm::vec3 maskAt{6, 0, 0};
    for (bool dodging : {false, true}) {
        SCOPED_TRACE(dodging ? "steps aside" : "stands still");
        PlayerBehavior* player = SpawnPlayer({0, 0, 0});
        auto* mask = SpawnBoss<EnemyMaskBehavior>("Bosses/Mask", maskAt);
        std::function<void()> dodge;
        std::vector<const EnemyMaskHandBehavior*> dodged;
        if (dodging) {
            // A hand shows where it will sweep while it appears: off that line, sideways.
            dodge = [&] {
                for (SimpleEnemyProjectileBehavior* piece : mask->Pieces()) {
                    auto* hand = dynamic_cast<EnemyMaskHandBehavior*>(piece);
                    if (!hand || !hand->IsAppearing || std::find(dodged.begin(), dodged.end(), hand) != dodged.end()) continue;
                    const glm::vec2 along = glm::normalize(glm::vec2(hand->Direction()));
                    Step(*player, 1.5f * glm::vec2(-along.y, along.x));
                    dodged.push_back(hand);
                }
            };
        }
        // Three s walking, then three hands 0.7 s apart, each 0.4 s appearing and 0.8 s sweeping.
        const float lost = Fight(*player, *mask, maskAt, 6.f, dodge);
        if (dodging) {
            EXPECT_EQ(lost, 0.f);
            EXPECT_EQ(dodged.size(), 3u) << "three hands, each seen coming";
        } else {
            EXPECT_GT(lost, 0.f) << "the hands sweep through where it stands";
        }

        // The ring: its first shot flies at the player, the others at 90-degree steps.
        const float before = player->HP();
        mask->WaveAttack();
        ASSERT_EQ(mask->PiecesOut(), mask->projectilesCount);
        if (dodging) Step(*player, {0, 1.5f});
        Fight(*player, *mask, maskAt, 2.5f, nullptr);
        if (dodging) EXPECT_EQ(player->HP(), before);
        else EXPECT_LT(player->HP(), before);

        mask->WaveAttack();
        Frames(1);
        mask->Kill();
        EXPECT_EQ(mask->PiecesOut(), 0) << "killed: every hand and shot gone at once";
        engine::Destroy(&mask->GetGameObject());
        engine::Destroy(&player->GetGameObject());
        Frames(2);
    }
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(BossesTest, TheMegaSlimesSwordsHitAStillPlayerAndMissOneThatLeavesTheCircleAsTheyFall) {
    const glm::vec3 slimeAt{6, 0, 0};
    for (bool dodging : {false, true}) {
        SCOPED_TRACE(dodging ? "leaves the circle" : "stands still");
        PlayerBehavior* player = SpawnPlayer({0, 0, 0});
        auto* slime = SpawnBoss<EnemyMegaSlimeBehavior>("Bosses/MegaSlime", slimeAt);
        std::function<void()> dodge;
        int dodges = 0;
        if (dodging) {
            // Once a sword falls its circle stands still where it will land: away from it.
            dodge = [&] {
                for (EnemyMegaSlimeProjectileBehavior* sword : slime->Swords()) {
                    WarningCircleBehavior* circle = sword->Circle();
                    if (!sword->IsFalling() || !circle) continue;
                    const glm::vec2 q = Flat(circle->GetTransform().GetPosition());
                    const glm::vec2 p = Flat(player->GetTransform().GetPosition());
                    if (glm::length(p - q) >= 1.2f) continue;
                    const glm::vec2 away = glm::length(p - q) > 0.01f ? glm::normalize(p - q) : glm::vec2(-1, 0);
                    Step(*player, 1.8f * away);
                    ++dodges;
                }
            };
        }
        // The first charge's swords: up 0.3 s, the circle follows 2 s, the fall 0.5 s.
        const float lost = Fight(*player, *slime, slimeAt, 4.f, dodge);
        if (dodging) {
            EXPECT_EQ(lost, 0.f);
            EXPECT_GT(dodges, 0);
        } else {
            EXPECT_GT(lost, 0.f) << "a sword lands where the circle caught it";
        }
        EXPECT_GT(slime->SwordsOut(), 0);
        slime->Kill();
        EXPECT_EQ(slime->SwordsOut(), 0) << "killed: every sword gone";
        EXPECT_TRUE(stage.Shown().empty()) << "and every circle";
        engine::Destroy(&slime->GetGameObject());
        engine::Destroy(&player->GetGameObject());
        Frames(2);
    }
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(BossesTest, TheSlimeSummonsItsBroodOnCirclesInsideTheArena) {
    PlayerBehavior* player = SpawnPlayer({0, 0, 0});
    auto* slime = SpawnBoss<EnemyMegaSlimeBehavior>("Bosses/MegaSlime", {6, 0, 0});
    // Swords (3 charges 1 s apart), 3 s walking, then the summon waves, each with its circles first.
    Fight(*player, *slime, {6, 0, 0}, 6.2f, nullptr);
    EXPECT_EQ(stage.summoned, 0);
    EXPECT_GT(slime->PendingCircles(), 0);
    Fight(*player, *slime, {6, 0, 0}, 0.5f + slime->durationBetweenSpawning * slime->spawningWavesCount, nullptr);
    EXPECT_EQ(stage.summoned, slime->spawnedEnemiesCount * slime->spawningWavesCount);
    EXPECT_EQ(slime->PendingCircles(), 0);
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(BossesTest, TheCrabsWalkTargetIsDrawnAtMostThirtyTimesThenTheClosestDraw) {
    struct Case {
        std::vector<glm::vec2> draws;  // cycled
        int expectedDraws;
        glm::vec2 expected;
    };
    const glm::vec2 player{10, 0};
    const std::vector<Case> cases = {
        {{{9, 0}}, 1, {9, 0}},                      // the first draw is near enough
        {{{0, 0}, {5, 0}, {8.5f, 0}}, 3, {8.5f, 0}},  // the third is
        {{{0, 0}}, 30, {0, 0}},                     // a tiny arena far from the player: every draw the centre
        {{{0, 0}, {6, 0}, {3, 0}}, 30, {6, 0}},     // never near enough: the closest of thirty
    };
    for (const Case& c : cases) {
        int drawn = 0;
        const glm::vec2 p = CrabBehavior::ChooseMovementPoint(player, CrabBehavior::kMovementDraws,
                                                              [&] { return c.draws[static_cast<size_t>(drawn++) % c.draws.size()]; });
        EXPECT_EQ(drawn, c.expectedDraws);
        EXPECT_EQ(p, c.expected);
    }
}

TEST_F(BossesTest, BossesAreSparedByTheBlastsThatSpareBossesAndTheBurrowedCrabByEverything) {
    engine::GameObject* holder = engine::GameObject::Create("Spawner", nullptr, false);
    auto* spawner = holder->AddComponent<EnemiesSpawner>();
    spawner->database = engine::Resources::Load<EnemiesDatabase>(EnemiesDatabase::kResourcePath);
    spawner->bossfightDatabase = engine::Resources::Load<BossfightDatabase>(BossfightDatabase::kResourcePath);
    holder->SetActive(true);
    spawner->SetStage(&stage);
    SpawnPlayer({0, 0, 0});
    for (BossType type : {BossType::Mask, BossType::MegaSlime, BossType::Crab}) {
        SCOPED_TRACE(BossTypeName(type));
        int died = 0;
        EnemyBehavior* boss = spawner->SpawnBoss(type, {4, 0}, [&](EnemyBehavior&) { ++died; });
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->Data(), nullptr);
        EnemyBehavior* bat = spawner->Spawn(EnemyType::Bat, {-4, 0});
        ASSERT_NE(bat, nullptr);
        const float full = boss->HP();
        // The bomb and the revive blast: every enemy but the boss.
        spawner->DealDamageToAllEnemies(1e7f);
        EXPECT_FALSE(bat->IsAlive());
        EXPECT_EQ(boss->HP(), full);
        EXPECT_EQ(spawner->AliveCount(), 1);
        boss->Kill();
        EXPECT_EQ(died, 1);
        Frames(2);
    }
    EXPECT_EQ(spawner->BossesKilled(), 3);

    // Underground the crab takes no damage at all; above ground it does.
    auto* crab = SpawnBoss<CrabBehavior>("Bosses/Crab", {0, -3, 0});
    for (int i = 0; i < 60 * 25 && !crab->IsBurrowed(); ++i) Frames(1);
    ASSERT_TRUE(crab->IsBurrowed());
    Frames(60);  // past its digging in
    const float hp = crab->HP();
    crab->TakeDamage(100);
    EXPECT_EQ(crab->HP(), hp);
    for (int i = 0; i < 60 * 10 && crab->IsBurrowed(); ++i) Frames(1);
    crab->TakeDamage(100);
    EXPECT_LT(crab->HP(), hp);
    EXPECT_EQ(NewErrors(), 0);
}
