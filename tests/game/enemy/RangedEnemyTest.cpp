// Ranged enemies as authored: the plant's circular volleys and the eye's aimed, animated ones - their rate,
// their range, the shape of a volley and the shots' damage.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "game/enemy/RangedEnemyBehavior.h"
#include "game/player/ActorFixture.h"
#include "game/services/PoolComponent.h"

using namespace nf;
using actortest::ActorTest;

namespace {

// Fixture for the ranged enemies: HoldApart drives time and distance together, and ShotsOut then
// reads the projectile pool, so a test can check the shots themselves and not only the enemy's
// count of volleys.
class RangedEnemyTest : public ActorTest {
protected:
    // Shots of the enemy's template that are out now.
    static std::vector<SimpleEnemyProjectileBehavior*> ShotsOut(const RangedEnemyBehavior& enemy) {
        std::vector<SimpleEnemyProjectileBehavior*> out;
        // The pool is looked up by projectile template, not by enemy, so shots of another enemy
        // with the same template would be counted too. With no pool the result is empty.
        PoolComponent<SimpleEnemyProjectileBehavior>* pool = RangedEnemyBehavior::PoolFor(enemy.projectilePrefab);
        if (!pool) return out;
        // A pool also lists entities that are not in use, so a shot counts only when its object
        // and the shot itself are both active.
        for (int i = 0; i < pool->Count(); ++i)
            if (SimpleEnemyProjectileBehavior* s = pool->EntityAt(i); s && s->GetGameObject().ActiveSelf() && s->IsActive())
                out.push_back(s);
        return out;
    }
    // Keeps the player where it is and the enemy `distance` to its right, frame by frame, for `seconds`.
    static void HoldApart(PlayerBehavior& player, EnemyBehavior& enemy, float distance, float seconds) {
        // Sixty frames make a second, rounded to the nearest frame: 0.05 s gives 3 frames, 0.2 s
        // gives 12.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            const glm::vec3 p = player.GetTransform().GetPosition();
            // Set again before every frame, so the enemy's own movement cannot add up and change
            // the range under test. A negative distance puts it on the player's left.
            enemy.GetTransform().SetPosition({p.x + distance, p.y, 0});
            Frames(1);
        }
    }
};

float AngleBetween(glm::vec2 a, glm::vec2 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. The result is in degrees, 0 to 180; neither vector may have zero length.
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.f, 1.f)) * 57.29578f;
}

}  // namespace

TEST_F(RangedEnemyTest, EachFiresAtItsAuthoredRateWithinItsRangeAndNeverBeyondIt) {
    struct Case {
        EnemyType type;
        const char* name;
    };
    for (const Case& c : {Case{EnemyType::Plant, "plant"}, Case{EnemyType::Eye, "eye"}}) {
        SCOPED_TRACE(c.name);
        PlayerBehavior* player = SpawnPlayer({0, 0, 0});
        auto* enemy = dynamic_cast<RangedEnemyBehavior*>(SpawnEnemy(c.type, {3, 0, 0}));
        ASSERT_NE(enemy, nullptr) << "the template carries the ranged behaviour";
        const float range = enemy->minDistanceToPlayerForAttacking;
        const float cooldown = enemy->rangedAttackCooldown;

        // Just beyond its range it never fires, however long it waits.
        HoldApart(*player, *enemy, range + 0.3f, cooldown * 2.5f);
        EXPECT_EQ(enemy->VolleysStarted(), 0);

        // Just inside: a volley at once (its cooldown is long over), then one per cooldown.
        HoldApart(*player, *enemy, range - 0.3f, 1.f);
        // Still one volley after a full second, which holds only for a cooldown longer than that.
        EXPECT_EQ(enemy->VolleysStarted(), 1);
        HoldApart(*player, *enemy, range - 0.3f, cooldown * 3 - 0.5f);
        // The time in range is now 1 + 3 * cooldown - 0.5, half a second past the third cooldown.
        // Volleys at 0, 1, 2 and 3 cooldowns make four, with margin on both sides for frame
        // timing.
        EXPECT_EQ(enemy->VolleysStarted(), 4) << "one volley every " << cooldown << " s";

        // The next pass spawns its own player and enemy, so both of this pass are removed first
        // and two frames run in between.
        enemy->Kill();
        engine::Destroy(&enemy->GetGameObject());
        engine::Destroy(&player->GetGameObject());
        Frames(2);
    }
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(RangedEnemyTest, APlantsVolleyRingsItAndAnEyesShotsLeaveAimedAtThePlayer) {
    PlayerBehavior* player = SpawnPlayer({0, 0, 0});
    auto* plant = dynamic_cast<RangedEnemyBehavior*>(SpawnEnemy(EnemyType::Plant, {3, 0, 0}));
    ASSERT_NE(plant, nullptr);
    ASSERT_EQ(plant->attackType, RangedEnemyBehavior::AttackType::Circular);
    HoldApart(*player, *plant, 20, plant->rangedAttackCooldown + 0.1f);  // out of range until its cooldown is over
    // Three frames in range: enough for the volley to start, short enough to catch the ring just
    // after it leaves.
    HoldApart(*player, *plant, 3, 0.05f);
    const std::vector<SimpleEnemyProjectileBehavior*> ring = ShotsOut(*plant);
    ASSERT_GE(static_cast<int>(ring.size()), plant->minProjectilesPerAttack) << "the whole volley in one frame";
    ASSERT_LE(static_cast<int>(ring.size()), plant->maxProjectilesPerAttack);
    const glm::vec2 towardsPlayer = PlayerBehavior::CenterPosition() - plant->Center();
    // Starts above the 180 degrees that AngleBetween can return at most, so the first shot always
    // replaces it.
    float nearest = 360;
    for (SimpleEnemyProjectileBehavior* s : ring) {
        EXPECT_FLOAT_EQ(s->Damage, plant->projectileDamage) << "not scaled by the stage";
        nearest = std::min(nearest, AngleBetween(glm::vec2(s->Direction()), towardsPlayer));
    }
    EXPECT_LE(nearest, plant->projectileSpread + 0.5f) << "one shot of the ring flies at the player";
    plant->Kill();
    engine::Destroy(&plant->GetGameObject());
    Frames(2);

    // Set before the eye spawns: a shot scaled by the stage would carry three times
    // projectileDamage and fail the damage check below.
    testStage.multipliers.enemyDamage = 3;
    auto* eye = dynamic_cast<RangedEnemyBehavior*>(SpawnEnemy(EnemyType::Eye, {-3, 0, 0}));
    ASSERT_NE(eye, nullptr);
    ASSERT_TRUE(eye->useAttackAnimation);
    HoldApart(*player, *eye, -20, eye->rangedAttackCooldown + 0.1f);
    HoldApart(*player, *eye, -3, 0.2f);
    // Looked at 0.2 s after coming into range; the next look, at 0.6 s in all, must find the shots
    // out.
    EXPECT_TRUE(ShotsOut(*eye).empty()) << "the swelling of its attack animation comes first";
    HoldApart(*player, *eye, -3, 0.4f);
    const std::vector<SimpleEnemyProjectileBehavior*> aimed = ShotsOut(*eye);
    ASSERT_FALSE(aimed.empty());
    for (SimpleEnemyProjectileBehavior* s : aimed) {
        EXPECT_LE(AngleBetween(glm::vec2(s->Direction()), PlayerBehavior::CenterPosition() - eye->Center()),
                  eye->projectileSpread + 1.f);
        EXPECT_FLOAT_EQ(s->Speed, eye->projectileSpeed) << "the authored speed replaces the template's";
        EXPECT_FLOAT_EQ(s->Damage, eye->projectileDamage);
    }
    EXPECT_EQ(NewErrors(), 0);
}
