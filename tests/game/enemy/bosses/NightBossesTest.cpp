// The void, the queen wasp and the bell, and their pieces, in a running engine with the real templates:
// each attack hurts a player who stays put and spares one who leaves what it telegraphed; the honey mines
// fly along their curve; the void's holes and shades go with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <glm/geometric.hpp>

#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/enemy/bosses/BossPieces.h"
#include "game/enemy/bosses/EnemyBellBehavior.h"
#include "game/enemy/bosses/EnemyBellProjectile.h"
#include "game/enemy/bosses/HoneyMineBehavior.h"
#include "game/enemy/bosses/QueenWaspBehavior.h"
#include "game/enemy/bosses/VoidBehavior.h"
#include "game/enemy/bosses/VoidBlackHoleBehavior.h"
#include "game/player/ActorFixture.h"
#include "game/services/PoolComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

using namespace nf;
using actortest::ActorTest;

namespace {

// What a boss asks of its stage: multipliers, and shades summoned through the test.
struct BossStage final : IEnemyStage {
    Multipliers multipliers;
    // Empty by default, and SummonEnemy then returns null: a boss gets shades only in a test that
    // supplies this.
    std::function<EnemyBehavior*(EnemyType, glm::vec2)> summon;
    Multipliers StageMultipliers() const override { return multipliers; }
    void SpawnDamageText(glm::vec3, int) override {}
    EnemyBehavior* SummonEnemy(EnemyType type, glm::vec2 at) override { return summon ? summon(type, at) : nullptr; }
};

// Fixture for the bosses and their pieces. SpawnBoss starts a tuned boss on the shared stage,
// Place moves the player by hand, and RunUntil steps frames up to an attack's next phase, so the
// tests follow the phases and not exact frame numbers.
class NightBossesTest : public ActorTest {
protected:
    static const engine::Template& Template(const char* path) { return *engine::Resources::Load<engine::Template>(path); }

    template <class T>
    T* SpawnBoss(const char* path, glm::vec3 at, const std::function<void(T&)>& tune = {}) {
        // The holder starts inactive, so the boss created under it is not yet active in the scene.
        // That gap lets tune change the authored fields before the boss comes to life; tuning
        // after SetActive could come too late for values read on waking.
        engine::GameObject* holder = engine::GameObject::Create("Boss Holder", nullptr, false);
        engine::GameObject* go = engine::Instantiate(Template(path), at, &holder->GetTransform());
        T* boss = go->GetComponent<T>();
        if (tune) tune(*boss);
        holder->SetActive(true);
        // The stage goes in before Play, so whatever Play starts can already ask for multipliers
        // or summon enemies.
        boss->SetStage(&stage);
        boss->Play();
        return boss;
    }
    static void Place(PlayerBehavior& player, glm::vec2 at) { player.GetTransform().SetPosition({at.x, at.y, 0}); }
    static glm::vec2 At(const engine::Component& c) { return glm::vec2(c.GetTransform().GetPosition()); }
    // Runs frames until done() or `seconds` have passed; true when done() came.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame, so one that already holds costs no time. With
        // 0.5 s there are at most 30 frames, and the test after the loop covers the state the last
        // one left.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Bosses keep a pointer to this member. Tests change its fields before spawning the boss, so
    // the values are in place from its first frame.
    BossStage stage;
};

}  // namespace

// ---- honey mines

TEST_F(NightBossesTest, AHoneyMineFliesAlongItsBezierShapedByItsCurveThenLands) {
    PoolComponent<HoneyMineBehavior> pool(Template("Bosses/QueenWasp/HoneyMine"), 0);
    // The landing point does not lie along the throw direction, so a mine that merely flew
    // straight ahead would miss it.
    const glm::vec2 from{0, 0}, direction{1, 0}, landing{3, -4};
    struct Case {
        const char* name;
        std::shared_ptr<const engine::AnimationCurve> curve;  // nullptr: the template's own
    };
    // The late curve holds the mine back: at 0.8 of the flight time it gives 0.1, where the linear
    // one gives 0.8. The template case comes first, while no mine of this pool has had its curve
    // replaced.
    const Case cases[] = {
        {"template", nullptr},
        {"linear", std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0, 0, 1, 1))},
        {"late", std::make_shared<engine::AnimationCurve>(std::vector<engine::Keyframe>{{0, 0, 0, 0}, {0.8f, 0.1f, 0, 0}, {1, 1, 0, 0}})},
    };
    // One slot per case, in the order of the table: 0 template, 1 linear, 2 late.
    glm::vec2 midpoints[3];
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        HoneyMineBehavior* mine = pool.GetEntity();
        if (cases[k].curve) mine->movementCurve = cases[k].curve;
        const auto curve = mine->movementCurve;
        ASSERT_NE(curve, nullptr) << "the template authors the flight's curve";
        // Read with no frame between it and Spawn, so the progress computed below starts from the
        // same moment as the flight.
        const float start = engine::Time::GetTime();
        mine->Spawn(from, direction, landing);
        // From (0, 0) with direction (1, 0) the expected start is (-0.3, 0).
        EXPECT_NEAR(glm::length(At(*mine) - (from - direction * 0.3f)), 0, 1e-4f) << "leaves from behind the muzzle";
        EXPECT_FALSE(mine->IsLanded());
        for (int frame = 1; frame <= 27; ++frame) {
            Frames(1);
            const float progress = (engine::Time::GetTime() - start) / HoneyMineBehavior::kFlightDuration;
            // Past the end the mine is landing, and the checks for a mine in flight no longer
            // apply.
            if (progress >= 1) break;
            // The curve turns elapsed time into a position along the path, so the same progress
            // gives different points for different curves.
            const glm::vec2 expected = HoneyMineBehavior::FlightPoint(from, direction, landing, curve->Evaluate(progress));
            ASSERT_LT(glm::length(At(*mine) - expected), 0.02f) << "frame " << frame << " progress " << progress;
            EXPECT_FALSE(mine->IsLanded()) << "harmless in flight";
            // Frame 15 is a quarter of a second in. The slot is filled only here, so the flight
            // must last longer than that for the comparisons after the loop to mean anything.
            if (frame == 15) midpoints[k] = At(*mine);
        }
        // Six more frames after at most 27, which carries the mine past the end of its flight.
        RunSeconds(0.1f);
        EXPECT_LT(glm::length(At(*mine) - landing), 1e-3f);
        EXPECT_TRUE(mine->IsLanded());
        EXPECT_FLOAT_EQ(mine->GetTransform().GetLocalScale().x, 1.f) << "grown to full size on the way";
        mine->Clear();
    }
    EXPECT_GT(glm::length(midpoints[1] - midpoints[2]), 1.f) << "the curve, not the clock alone, places the mine";
    EXPECT_GT(glm::length(midpoints[0] - midpoints[1]), 0.05f);
}

TEST_F(NightBossesTest, ALandedMineBurstsASecondAfterItIsTouchedAndHurtsOnlyAPlayerStillNearIt) {
    PoolComponent<HoneyMineBehavior> pool(Template("Bosses/QueenWasp/HoneyMine"), 0);
    // Spawned far from the origin, where the mines land, so nothing touches a mine before the test
    // wants it to.
    PlayerBehavior* player = SpawnPlayer({20, 20, 0});
    struct Case {
        const char* name;
        glm::vec2 after;  // where the player is 0.5 s after touching the mine (relative to it)
        bool hurt;
    };
    for (const Case& c : {Case{"stays", {0, 0}, true}, Case{"runs off", {3, 0}, false}}) {
        SCOPED_TRACE(c.name);
        Place(*player, {20, 20});
        HoneyMineBehavior* mine = pool.GetEntity();
        mine->Damage = 7;
        int exploded = 0;
        const auto id = mine->onExploded.Subscribe([&](HoneyMineBehavior&) { ++exploded; });
        mine->Spawn({-1, 0}, {1, 0}, {0, 0});
        // Longer than the flight, so the mine lies at the origin before the player is brought to
        // it.
        RunSeconds(0.6f);
        ASSERT_TRUE(mine->IsLanded());
        const float hp = player->HP();
        Place(*player, {0, 0});
        ASSERT_TRUE(RunUntil([&] { return mine->IsShaking(); }, 0.2f)) << "the touch sets it shaking";
        // The fuse in numbers: the player moves 0.5 s after the shaking is seen, the mine must be
        // whole at 0.9 s and burst by 1.1 s. Where the player stands at the burst decides the
        // damage, not who touched it.
        RunSeconds(0.5f);
        Place(*player, c.after);
        Place(*player, c.after);  // out and back in would restart nothing: it is already shaking
        RunSeconds(0.4f);
        EXPECT_FALSE(mine->HasExploded()) << "a one-second fuse";
        RunSeconds(0.2f);
        EXPECT_TRUE(mine->HasExploded());
        EXPECT_FLOAT_EQ(player->HP(), c.hurt ? hp - 7 : hp);
        // The burst came before this wait began, so five seconds from here are at least five from
        // the burst.
        RunSeconds(5);
        EXPECT_EQ(exploded, 1);
        EXPECT_FALSE(mine->GetGameObject().ActiveSelf()) << "back in its pool five seconds after the burst";
        // The handler refers to the local counter, which ends with this pass, while the mine stays
        // in the pool and can be handed out again.
        mine->onExploded.Unsubscribe(id);
    }
}

// ---- black holes

TEST_F(NightBossesTest, ABlackHoleHurtsOnlyAPlayerWhoStaysInItASecondOrMore) {
    PoolComponent<VoidBlackHoleBehavior> pool(Template("Bosses/Void/BlackHole"), 0);
    VoidBlackHoleBehavior* hole = pool.GetEntity();
    hole->GetTransform().SetPosition({0, 0, 0});
    hole->Damage = 4;
    PlayerBehavior* player = SpawnPlayer({10, 0, 0});
    Frames(2);
    const float hp = player->HP();
    // In and out within a second: nothing.
    Place(*player, {0, 0});
    // Short of the one second a touch needs before it hurts.
    RunSeconds(0.8f);
    EXPECT_TRUE(hole->IsPlayerInside());
    Place(*player, {10, 0});
    // A timer that kept running after the player left would reach 2.3 s here and show up as lost
    // health.
    RunSeconds(1.5f);
    EXPECT_FLOAT_EQ(player->HP(), hp);
    // Standing in it: hurt once the touch has lasted a second, then every second.
    Place(*player, {0, 0});
    // Also proves that the new touch counts from zero: with the earlier 0.8 s carried over it
    // would stand at 1.7 s and have hurt already.
    RunSeconds(0.9f);
    EXPECT_FLOAT_EQ(player->HP(), hp);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(player->HP(), hp - 4);
    // The touch has now lasted 2.1 s, so there were two hits of 4, at one and at two seconds.
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(player->HP(), hp - 8);
    Place(*player, {10, 0});
    RunSeconds(2);
    EXPECT_FLOAT_EQ(player->HP(), hp - 8) << "stepping out stops it";
}

TEST_F(NightBossesTest, ABlackHoleChargesThenFiresARingOfTenAndTakesItsShotsBackWhenCleared) {
    PoolComponent<VoidBlackHoleBehavior> holes(Template("Bosses/Void/BlackHole"), 0);
    PoolComponent<SimpleEnemyProjectileBehavior> shots(Template("Bosses/Void/Shot"), 0);
    VoidBlackHoleBehavior* hole = holes.GetEntity();
    hole->GetTransform().SetPosition({2, 3, 0});
    // The second argument scales the damage: each shot must carry projectileDamage * 1.5.
    hole->Charge(shots, 1.5f);
    // The two waits bracket the glow: no shots at 0.55 s, the whole ring at 0.65 s.
    RunSeconds(0.55f);
    EXPECT_TRUE(hole->Projectiles().empty()) << "the glow comes first";
    RunSeconds(0.1f);
    ASSERT_EQ(hole->Projectiles().size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const SimpleEnemyProjectileBehavior* shot = hole->Projectiles()[i];
        // Ten shots share the full circle in steps of 36 degrees: shot 0 at 0, shot 3 at 108, shot
        // 9 at 324.
        const glm::vec2 expected = bosses::TurnedUp(36.f * static_cast<float>(i));
        EXPECT_LT(glm::length(glm::vec2(shot->Direction()) - expected), 1e-5f) << i;
        EXPECT_FLOAT_EQ(shot->Damage, hole->projectileDamage * 1.5f);
    }
    // Checked against a literal vector, because the loop compares only with TurnedUp and would not
    // notice if that helper's zero angle moved.
    EXPECT_LT(glm::length(glm::vec2(hole->Projectiles()[0]->Direction()) - glm::vec2(0, 1)), 1e-5f) << "the first straight up";
    hole->Clear();
    EXPECT_TRUE(hole->Projectiles().empty());
    // Goes through the whole shot pool, since the hole's own list is empty by now and could not
    // show a shot left flying.
    for (int i = 0; i < shots.Count(); ++i) EXPECT_FALSE(shots.EntityAt(i)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hole->GetGameObject().ActiveSelf());
}

// ---- the void

TEST_F(NightBossesTest, TheVoidsHolesNeverCoverItOrThePlayerNorEachOtherAndHurtAPlayerWhoStaysInOne) {
    PlayerBehavior* player = SpawnPlayer({0, 0, 0});
    // Set before the spawn, so the holes come out with doubled damage, which the checks below
    // expect.
    stage.multipliers.enemyDamage = 2;
    VoidBehavior* boss = SpawnBoss<VoidBehavior>("Bosses/Void", {3, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return boss->IsHolesActive(); }, 1));
    const auto& holes = boss->BlackHoles();
    ASSERT_FALSE(holes.empty());
    for (size_t i = 0; i < holes.size(); ++i) {
        EXPECT_FALSE(holes[i]->Contains(At(*boss)));
        EXPECT_FALSE(holes[i]->Contains(At(*player)));
        EXPECT_FLOAT_EQ(holes[i]->Damage, boss->blackHoleDamage * 2);
        // Starting at i + 1 tests each pair once and never a hole against itself.
        for (size_t j = i + 1; j < holes.size(); ++j) EXPECT_FALSE(holes[i]->Intersects(*holes[j]));
    }
    // A player who steps into a hole and out again at once is spared; one who stays is hurt.
    VoidBlackHoleBehavior* hole = holes.front();
    const float hp = player->HP();
    Place(*player, At(*hole));
    RunSeconds(0.5f);
    Place(*player, At(*hole) + glm::vec2(0, 20));
    RunSeconds(1);
    EXPECT_FLOAT_EQ(player->HP(), hp);
    Place(*player, At(*hole));
    // Two full seconds of touch and a margin, so two hits, each of blackHoleDamage times the
    // stage's 2.
    RunSeconds(2.1f);
    EXPECT_FLOAT_EQ(player->HP(), hp - 2 * boss->blackHoleDamage * 2);
}

TEST_F(NightBossesTest, TheVoidTeleportsOutsideItsHolesThenItsHolesFireRingsWhileOpen) {
    SpawnPlayer({0, 0, 0});
    VoidBehavior* boss = SpawnBoss<VoidBehavior>("Bosses/Void", {3, 0, 0});
    const glm::vec2 start = At(*boss);
    RunSeconds(4.9f);
    // Exact equality is meant: a boss that stands still keeps its position bit for bit, and the
    // wait below takes any change at all for the teleport.
    EXPECT_EQ(At(*boss), start) << "it never walks";
    ASSERT_TRUE(RunUntil([&] { return At(*boss) != start; }, 1.5f)) << "a teleport about 5 s in";
    for (const VoidBlackHoleBehavior* hole : boss->BlackHoles()) EXPECT_FALSE(hole->Contains(At(*boss)));
    ASSERT_TRUE(RunUntil([&] { return boss->IsCharging(); }, 4.5f)) << "4 s after the teleport, with holes open";
    // Longer than the glow of a charging hole, so the first ring of ten is out of each hole.
    RunSeconds(0.7f);
    size_t flying = 0;
    for (const VoidBlackHoleBehavior* hole : boss->BlackHoles()) flying += hole->Projectiles().size();
    EXPECT_EQ(flying, 10 * boss->BlackHoles().size()) << "one ring per hole so far";
}

TEST_F(NightBossesTest, KillingTheVoidKillsItsShadesAndTakesItsHolesAndTheirShotsAtOnce) {
    SpawnPlayer({0, 0, 0});
    // Shades come from the fixture's SpawnEnemy, so they are real enemies that can die with the
    // boss.
    stage.summon = [](EnemyType type, glm::vec2 at) { return SpawnEnemy(type, {at.x, at.y, 0}); };
    VoidBehavior* boss = SpawnBoss<VoidBehavior>("Bosses/Void", {3, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return boss->Shades().size() >= 3; }, 8)) << "shades crawl out of the holes";
    for (EnemyBehavior* shade : boss->Shades()) EXPECT_EQ(shade->Data()->Type(), EnemyType::Shade);
    ASSERT_TRUE(RunUntil([&] { return boss->IsCharging(); }, 6));
    // Lets the charge end in shots, so that the kill has holes, shades and flying shots to take
    // along.
    RunSeconds(0.7f);
    // Copies, not references: Kill empties the boss's own lists, and the checks after it still
    // need the pieces that were in them.
    std::vector<VoidBlackHoleBehavior*> holes = boss->BlackHoles();
    std::vector<EnemyBehavior*> shades = boss->Shades();
    std::vector<SimpleEnemyProjectileBehavior*> shots;
    for (VoidBlackHoleBehavior* hole : holes) shots.insert(shots.end(), hole->Projectiles().begin(), hole->Projectiles().end());
    ASSERT_FALSE(holes.empty());
    ASSERT_FALSE(shots.empty());
    boss->Kill();
    // No frame runs between Kill and these checks, so the cleanup must happen inside the call
    // itself.
    for (EnemyBehavior* shade : shades) EXPECT_TRUE(shade->IsDying());
    EXPECT_TRUE(boss->Shades().empty());
    EXPECT_TRUE(boss->BlackHoles().empty());
    for (VoidBlackHoleBehavior* hole : holes) EXPECT_FALSE(hole->GetGameObject().ActiveSelf());
    for (SimpleEnemyProjectileBehavior* shot : shots) EXPECT_FALSE(shot->GetGameObject().ActiveSelf());
    RunSeconds(3);
    for (VoidBlackHoleBehavior* hole : holes) EXPECT_FALSE(hole->GetGameObject().ActiveSelf()) << "no routine reopens one";
    EXPECT_EQ(NewErrors(), 0);
}

// ---- the queen wasp

TEST_F(NightBossesTest, TheQueenWaspsDashHitsAStillPlayerAndMissesOneWhoLeavesTheLine) {
    struct Case {
        const char* name;
        glm::vec2 leaveTo;  // where the player goes once the dash has started; (0, 0): nowhere
        bool hit;
    };
    for (const Case& c : {Case{"still", {0, 0}, true}, Case{"leaves", {5, 4}, false}}) {
        SCOPED_TRACE(c.name);
        PlayerBehavior* player = SpawnPlayer({5, 0, 0});
        QueenWaspBehavior* wasp = SpawnBoss<QueenWaspBehavior>("Bosses/QueenWasp", {0, 0, 0}, [](QueenWaspBehavior& w) {
            w.followingPlayerDuration = 0;  // straight to the dashes
        });
        ASSERT_TRUE(RunUntil([&] { return wasp->IsWarning(); }, 0.5f));
        const float hp = player->HP();
        // About half of the warning: the line should have reached half its full length, within
        // 0.15.
        RunSeconds(0.4f);
        EXPECT_TRUE(wasp->chargeSprite->IsEnabled()) << "the line shows the dash to come";
        EXPECT_NEAR(wasp->chargeSprite->GetSize().y, wasp->chargeSpriteDistance * 0.5f, 0.15f) << "grows linearly";
        ASSERT_TRUE(RunUntil([&] { return wasp->IsDashing(); }, 0.6f));
        EXPECT_FALSE(wasp->chargeSprite->IsEnabled());
        // From the origin to a player at (5, 0) the direction is (1, 0).
        EXPECT_LT(glm::length(wasp->DashDirection() - glm::vec2(1, 0)), 1e-4f) << "aimed at the player";
        // Moved only after the dash has begun, so its direction is already chosen; the checks
        // below require the wasp to keep to the old line and not turn after the player.
        if (c.leaveTo != glm::vec2(0, 0)) Place(*player, c.leaveTo);
        RunUntil([&] { return !wasp->IsDashing(); }, 1);
        // Duration times speed gives the distance from the origin; the tolerance absorbs a dash
        // that ends on a whole frame.
        EXPECT_NEAR(At(*wasp).x, wasp->chargeMovementDuration * wasp->chargeMovementSpeed, 0.25f) << "the full dash";
        EXPECT_NEAR(At(*wasp).y, 0, 1e-3f) << "along the line it showed";
        if (c.hit) EXPECT_LT(player->HP(), hp);
        else EXPECT_FLOAT_EQ(player->HP(), hp);
        wasp->Kill();
        engine::Destroy(&player->GetGameObject());
        Frames(1);
    }
}

TEST_F(NightBossesTest, TheQueenWaspsMinesLandOnThePlayerAndGoWithHer) {
    PlayerBehavior* player = SpawnPlayer({2, -3, 0});
    QueenWaspBehavior* wasp = SpawnBoss<QueenWaspBehavior>("Bosses/QueenWasp", {-3, 0, 0}, [](QueenWaspBehavior& w) {
        w.followingPlayerDuration = 0;
        w.chargesCount = 0;  // straight to the mines
        w.speed = 0;
    });
    // The second mine shows that the first was thrown a while ago, and the 0.6 s after it are
    // enough for the front one to land.
    ASSERT_TRUE(RunUntil([&] { return wasp->ActiveMines().size() >= 2; }, 3));
    RunSeconds(0.6f);
    const HoneyMineBehavior* landed = wasp->ActiveMines().front();
    EXPECT_TRUE(landed->IsLanded());
    EXPECT_LT(glm::length(At(*landed) - PlayerBehavior::CenterPosition()), 1e-3f) << "lobbed onto the player's centre";
    // Waits for a mine in the air, so that the list holds both a landed and a flying one when the
    // wasp dies.
    ASSERT_TRUE(RunUntil([&] { return wasp->ActiveMines().back()->IsFlying(); }, 3));
    // Copied because Kill empties ActiveMines().
    const std::vector<HoneyMineBehavior*> mines = wasp->ActiveMines();
    wasp->Kill();
    for (const HoneyMineBehavior* mine : mines) EXPECT_FALSE(mine->GetGameObject().ActiveSelf()) << "landed or flying";
    EXPECT_TRUE(wasp->ActiveMines().empty());
    (void)player;
}

// ---- the bell

TEST_F(NightBossesTest, TheBellsOrbsHitAStillPlayerAndBurstWhereAMovedPlayerWas) {
    struct Case {
        const char* name;
        bool moves;
    };
    for (const Case& c : {Case{"still", false}, Case{"moves", true}}) {
        SCOPED_TRACE(c.name);
        PlayerBehavior* player = SpawnPlayer({4, 0, 0});
        EnemyBellBehavior* bell = SpawnBoss<EnemyBellBehavior>("Bosses/Bell", {-2, 0, 0}, [](EnemyBellBehavior& b) {
            // A short cooldown and a single wave bring the orbs at once, and zero speed keeps the
            // bell's body away from the player, so any health lost is the orbs' doing.
            b.attackCooldown = 0.2f;
            b.simpleAttackWavesCount = 1;
            b.speed = 0;
        });
        const float hp = player->HP();
        ASSERT_TRUE(RunUntil([&] { return bell->CurrentAttack() == EnemyBellBehavior::Attack::Orbs; }, 1));
        RunSeconds(0.6f);
        ASSERT_EQ(bell->Projectiles().size(), 3u) << "one orb on each placement";
        for (SimpleEnemyProjectileBehavior* p : bell->Projectiles()) EXPECT_TRUE(static_cast<EnemyBellProjectile*>(p)->IsGathered());
        EXPECT_FLOAT_EQ(player->HP(), hp) << "a gathered orb is harmless";
        // A copy that keeps the launch order: orbs leave the bell's list when they burst, but the
        // test goes on following them.
        const std::vector<SimpleEnemyProjectileBehavior*> orbs = bell->Projectiles();
        auto* first = static_cast<EnemyBellProjectile*>(orbs.front());
        ASSERT_TRUE(RunUntil([&] { return first->IsActive(); }, 1.2f)) << "launched after the stay";
        // Taken at the first orb's launch, before the player is moved, as this is where that orb
        // should burst.
        const glm::vec2 aimed = PlayerBehavior::CenterPosition();
        // Each orb is aimed at the player as it is at that orb's launch: a moving player steps aside
        // after each one.
        for (size_t i = 0; c.moves && i < orbs.size(); ++i) {
            // Moving before the orb is active would move its target too. The player goes to y = 3,
            // 6 and 9, one step after each launch, and so is never where the last orb was aimed.
            ASSERT_TRUE(RunUntil([&] { return orbs[i]->IsActive(); }, 0.5f));
            Place(*player, {4, 3.f * static_cast<float>(i + 1)});
        }
        const auto orbsOut = [&] {
            // The list can hold projectiles of other kinds, such as those of a following attack,
            // so only the orbs are counted; waiting for an empty list could wait in vain.
            return std::count_if(bell->Projectiles().begin(), bell->Projectiles().end(),
                                 [](SimpleEnemyProjectileBehavior* p) { return dynamic_cast<EnemyBellProjectile*>(p) != nullptr; });
        };
        ASSERT_TRUE(RunUntil([&] { return orbsOut() == 0; }, 3));
        if (c.moves) {
            EXPECT_FLOAT_EQ(player->HP(), hp);
            EXPECT_LT(glm::length(At(*first) - aimed), 0.2f) << "it vanished where the player's centre was";
        } else {
            EXPECT_LT(player->HP(), hp);
        }
        EXPECT_EQ(bell->ExplosionsShown(), 3) << "every orb bursts";
        bell->Kill();
        // Read right after Kill, with no frame between, so the bursts must go within the call.
        EXPECT_EQ(bell->ExplosionsShown(), 0) << "the bell's death takes the bursts too";
        engine::Destroy(&player->GetGameObject());
        Frames(1);
    }
}

TEST_F(NightBossesTest, TheBellsSpikeRingsHitAPlayerOnASpokeAndMissOneBetweenSpokes) {
    struct Case {
        const char* name;
        float angle;  // of the player around the bell, from straight up
        bool hit;
    };
    // The ring has a spoke every 36 degrees. 72 is the third spoke; 90 lies 18 degrees from both
    // 72 and 108, which at 3 units leaves the player's position about 0.93 units (3 * sin 18) from
    // either line.
    for (const Case& c : {Case{"on a spoke", 72, true}, Case{"between", 90, false}}) {
        SCOPED_TRACE(c.name);
        const glm::vec2 at = bosses::TurnedUp(c.angle) * 3.f;
        PlayerBehavior* player = SpawnPlayer({at.x, at.y, 0});
        EnemyBellBehavior* bell = SpawnBoss<EnemyBellBehavior>("Bosses/Bell", {0, 0, 0}, [](EnemyBellBehavior& b) {
            b.attackCooldown = 0.1f;
            b.simpleAttackWavesCount = 0;  // the orbs pass at once: spikes next
            b.slowAttackWavesAmount = 1;
            b.speed = 0;
        });
        // The body itself never reaches the player: only the spikes can.
        ASSERT_TRUE(RunUntil([&] { return bell->CurrentAttack() == EnemyBellBehavior::Attack::Spikes; }, 1));
        // Read once the spikes have begun, so that the comparison covers this attack alone.
        const float hp = player->HP();
        EXPECT_EQ(bell->Projectiles().size(), 10u) << "a ring of ten";
        // Time for the spikes to fly out past the player's 3 units, so that a miss is a real miss
        // and not a spike still on its way.
        RunSeconds(2);
        if (c.hit) EXPECT_LT(player->HP(), hp);
        else EXPECT_FLOAT_EQ(player->HP(), hp);
        // Ends the attack and empties the projectile list before the next pass spawns its own bell
        // and player.
        bell->Kill();
        EXPECT_TRUE(bell->Projectiles().empty());
        engine::Destroy(&player->GetGameObject());
        Frames(1);
    }
}
