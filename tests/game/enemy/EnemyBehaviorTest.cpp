// Enemies in a running engine: their numbers from template, stage and wave; hits with flash, squash,
// damage numbers and one hit sound per frame; contacts with player damage sources (knock-back and
// effects, none on a killing hit); effects; walking and facing; the death dissolve and the next life.
#include <gtest/gtest.h>

#include <cmath>

#include "game/enemy/EnemyDamageSource.h"
#include "game/player/ActorFixture.h"
#include "game/services/BKMusic.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

using namespace nf;
using actortest::ActorTest;

namespace {

// Puts enemies into a running engine through the fixture, acts on them with hits, projectiles,
// effects or kills, then advances frames or seconds and reads the result from their state,
// transform and materials. An enemy draws with a shared material until a hit or its death switches
// it to its private effects material, and the tests check the way back too. The stage object of
// the fixture supplies the multipliers and receives the damage numbers. Time must be advanced
// between act and check wherever a flash, knock-back, walk or dissolve is measured.
class EnemyTest : public ActorTest {
protected:
    // Overrides the hit points alone. Enemies take the override by address, so the tests hold the
    // result in a named variable instead of passing a temporary.
    static WaveOverride HP(float hp) {
        WaveOverride w;
        w.useHPOverride = true;
        w.hpOverride = hp;
        return w;
    }
    // Reads whichever material the renderer uses at the moment, so the value shows what is really
    // drawn.
    static float Overlay(EnemyBehavior* e) {
        return e->spriteRenderer->GetSharedMaterial()->GetColor(engine::MaterialProperties::OverlayId()).a;
    }
    // Reads the private material even when the renderer is back on the shared one, so a leftover
    // dissolve value can still be seen.
    static float Dissolve(EnemyBehavior* e) {
        return e->EffectsMaterial()->GetFloat(engine::MaterialProperties::DissolveId());
    }
};

// A player damage source as the ability framework's projectiles will be.
class FakeProjectile final : public engine::Component, public IEnemyDamageSource {
public:
    float multiplier = 1;
    bool kickBack = false;
    // Effects() hands out a reference to this list, so the list has to live as long as the
    // component is in use.
    std::vector<EffectRef> effects;
    float DamageMultiplier() const override { return multiplier; }
    bool HasKickBack() const override { return kickBack; }
    const std::vector<EffectRef>& Effects() const override { return effects; }
};

// Builds a small circle on the player's projectile layer. Its values are filled in after the
// component is added, which is early enough because the contact is only raised by a physics step
// in a later frame.
FakeProjectile* MakeProjectile(glm::vec2 at, float multiplier, bool kickBack, std::vector<EffectRef> effects) {
    engine::GameObject* go = engine::GameObject::Create("Projectile");
    go->SetLayer(engine::Physics2D::NameToLayer("PlayerProjectile"));
    go->GetTransform().SetPosition({at, 0});
    go->AddComponent<engine::CircleCollider2D>(0.1f);
    auto* p = go->AddComponent<FakeProjectile>();
    p->multiplier = multiplier;
    p->kickBack = kickBack;
    p->effects = std::move(effects);
    return p;
}

}  // namespace

TEST_F(EnemyTest, NumbersComeFromTemplateStageAndWave) {
    // The first factor scales hit points and the second damage: 2.5 x 2 = 5 and 3 x 3 = 9. An
    // overridden damage of 2 still becomes 2 x 3 = 6, while an overridden 10 hit points stay 10.
    testStage.multipliers = {2, 3};
    struct Case {
        const char* label;
        WaveOverride wave;
        bool hasWave;
        float maxHP, damage, speed;
    };
    WaveOverride hp = HP(10), damage, speed, drops;
    damage.useDamageOverride = true, damage.damageOverride = 2;
    speed.useSpeedOverride = true, speed.speedOverride = 3;
    drops.useDropOverride = true, drops.dropOverride = {{DropType::Chest, 100}};
    const Case cases[] = {
        {"template x stage", {}, false, 5, 9, 1.0f},  // pumpkin: hp 2.5, damage 3, speed 1
        {"HP override is not scaled", hp, true, 10, 9, 1.0f},
        {"damage override is still scaled", damage, true, 5, 6, 1.0f},
        {"speed override", speed, true, 5, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyBehavior* e = SpawnEnemy(EnemyType::Pumpkin, {0, 0, 0}, c.hasWave ? &c.wave : nullptr);
        EXPECT_FLOAT_EQ(e->MaxHP(), c.maxHP);
        EXPECT_FLOAT_EQ(e->HP(), c.maxHP);
        EXPECT_FLOAT_EQ(e->GetDamage(), c.damage);
        EXPECT_FLOAT_EQ(e->Speed(), c.speed);
        EXPECT_EQ(e->GetDropData().front().GetDropType(), DropType::SmallGem);
        // The drop list follows the override at once, without a new spawn: the enemy's own list,
        // led by the small gem, gives way to the single chest.
        e->SetWaveOverride(&drops);
        EXPECT_EQ(e->GetDropData().size(), 1u);
        EXPECT_EQ(e->GetDropData().front().GetDropType(), DropType::Chest);
    }
}

TEST_F(EnemyTest, AHitFlashesAndSquashesOnThePrivateMaterialAndRestoresTheSharedOne) {
    EnemyBehavior* e = SpawnEnemy(EnemyType::Pumpkin, {0, 0, 0}, nullptr);
    // The sign of the x scale is the facing, so the squash has to change the width without losing
    // the minus.
    e->GetTransform().SetLocalScale({-1, 1, 1});  // facing left
    std::vector<std::pair<float, float>> health;
    e->onHealthChanged.Subscribe([&](float hp, float max) { health.emplace_back(hp, max); });
    ASSERT_EQ(e->spriteRenderer->GetSharedMaterial(), e->SharedMaterial());

    e->TakeDamage(1);
    ASSERT_EQ(health.size(), 1u);
    EXPECT_EQ(health[0], std::make_pair(1.5f, 2.5f));  // the pumpkin's 2.5 hit points
    EXPECT_EQ(e->spriteRenderer->GetSharedMaterial(), e->EffectsMaterial());
    EXPECT_TRUE(e->IsFlashing());
    EXPECT_TRUE(e->IsSquashing());
    Frames(3);
    EXPECT_GT(Overlay(e), 0.5f);
    const glm::vec3 squashed = e->GetTransform().GetLocalScale();
    // Between -0.99 and -0.79 the enemy is visibly narrower but not by much more than a fifth, and
    // the sign is kept. The height grows in the meantime.
    EXPECT_GT(squashed.x, -0.99f) << "narrower...";
    EXPECT_LT(squashed.x, -0.79f) << "...still facing left";
    EXPECT_GT(squashed.y, 1.05f);
    // The damage still counts, 1.5 down to 0.5; only the running flash and squash are left alone.
    // If they restarted, rapid hits could keep an enemy flashing.
    e->TakeDamage(1);  // while both run: neither restarts
    RunSeconds(0.2f);
    EXPECT_FALSE(e->IsFlashing());
    EXPECT_FALSE(e->IsSquashing());
    EXPECT_EQ(e->spriteRenderer->GetSharedMaterial(), e->SharedMaterial()) << "back on the shared material";
    // The private material is cleared as well as put aside, so the next switch to it does not
    // begin with an old flash.
    EXPECT_FLOAT_EQ(e->EffectsMaterial()->GetColor(engine::MaterialProperties::OverlayId()).a, 0);
    EXPECT_EQ(e->GetTransform().GetLocalScale(), glm::vec3(-1, 1, 1)) << "the squash keeps the facing";
    EXPECT_FLOAT_EQ(e->HP(), 0.5f);
}

TEST_F(EnemyTest, SmallHitsAddUpIntoOneDamageNumber) {
    std::vector<std::pair<glm::vec3, int>> numbers;
    testStage.damageText = [&](glm::vec3 p, int v) { numbers.emplace_back(p, v); };
    // Enough hit points that no hit in this test kills.
    const WaveOverride wave = HP(1000);
    EnemyBehavior* e = SpawnEnemy(EnemyType::Plant, {1, 2, 0}, &wave);
    e->TakeDamage(0.4f);
    e->TakeDamage(0.4f);
    EXPECT_TRUE(numbers.empty()) << "a total below 1 is never shown";
    // 0.4 three times makes 1.2, the first total to reach 1, and it is shown as 1.
    e->TakeDamage(0.4f);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].second, 1);
    // The number appears slightly scattered around the enemy at (1, 2): up to 0.1 to either side
    // and up to 0.1 above.
    EXPECT_GE(numbers[0].first.x, 0.9f);
    EXPECT_LE(numbers[0].first.x, 1.1f);
    EXPECT_GE(numbers[0].first.y, 2.0f);
    EXPECT_LE(numbers[0].first.y, 2.1f);
    e->TakeDamage(1);
    e->TakeDamage(1);  // within 0.2 s of the last number: kept for the next one
    EXPECT_EQ(numbers.size(), 1u);
    RunSeconds(0.25f);
    // The waiting 1 + 1 and this 0.5 make 2.5, shown as 2. The 0.2 lost when 1.2 was shown as 1 is
    // not carried over: it would make 2.7, shown as 3.
    e->TakeDamage(0.5f);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[1].second, 2) << "2.5 in all, rounded half to even";
}

TEST_F(EnemyTest, ManyEnemiesHitInOneFramePlayOneHitSound) {
    ASSERT_EQ(engine::AudioSystem::Init(engine::AudioOutput::Loopback), engine::AudioOutput::Loopback);
    engine::GameObject::Create("BKMusic")->AddComponent<BKMusic>();
    // Counts the temporary sound objects in the scene. Earlier sounds are still among them during
    // the few frames here, so a new sound raises the count by one.
    auto sounds = [] { return engine::GameObject::FindWithTag(BKMusic::kTempTag).size(); };
    const WaveOverride wave = HP(100);
    std::vector<EnemyBehavior*> enemies;
    for (int i = 0; i < 6; ++i) enemies.push_back(SpawnEnemy(EnemyType::Bat, {i * 2.0f, 30, 0}, &wave));
    Frames(1);
    for (EnemyBehavior* e : enemies) e->TakeDamage(1);
    EXPECT_EQ(sounds(), 1u);
    Frames(1);
    enemies[0]->TakeDamage(1);  // the same enemy again within 0.2 s: silent
    EXPECT_EQ(sounds(), 1u);
    // This enemy was also hit in the first frame, but its sound was held back then. Being heard
    // now shows that a held-back sound does not start the enemy's own 0.2 s wait.
    enemies[1]->TakeDamage(1);  // another one in a new frame: heard
    EXPECT_EQ(sounds(), 2u);
    // The engine goes down before the audio system its objects play through, and is then started
    // again so that whatever runs after this body finds one.
    engine::Engine::Get().Shutdown();
    engine::AudioSystem::Shutdown();
    engine::Engine::Get().Init(engine::EngineConfig{});
}

TEST_F(EnemyTest, PlayerShotsKnockBackAndLeaveEffectsOnlyOnEnemiesThatSurvive) {
    // The player stands to the left, so a knock-back moves an enemy towards +x and walking moves
    // it towards -x. The sign of x later tells the two apart.
    SpawnPlayer({-20, 0, 0});
    auto slow = std::make_shared<Effect>(EffectType::Speed, 0.5f);
    struct Case {
        const char* label;
        EnemyType type;
        float hp;
        bool kicked, slowed, dying;
    };
    const Case cases[] = {
        {"survives: pushed and slowed", EnemyType::Pumpkin, 100, true, true, false},
        {"cannot be kicked back: only slowed", EnemyType::Plant, 100, false, true, false},
        {"killed by the hit: neither", EnemyType::Pumpkin, 1, false, false, true},
    };
    float y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own row, five units from the last, so that what remains of one case
        // does not touch the next.
        y += 5;
        const WaveOverride wave = HP(c.hp);
        EnemyBehavior* e = SpawnEnemy(c.type, {0, y, 0}, &wave);
        const engine::Collider2D* body = e->enemyCollider;
        // Placed on the centre of the collider, which need not be the enemy's position, so that
        // the two surely overlap.
        MakeProjectile(body->GetBounds().center, 2, true, {slow});
        Frames(3);  // a physics step raises the contact
        // In the killing case 1 - 2 leaves -1: hit points are not cut off at zero.
        EXPECT_FLOAT_EQ(e->HP(), c.hp - 2) << "player damage 1 x multiplier 2";
        EXPECT_EQ(e->IsKnockedBack(), c.kicked);
        EXPECT_EQ(e->rb->IsSimulated(), !c.kicked) << "the body rests during a knock-back";
        EXPECT_EQ(e->EffectCount(EffectType::Speed), c.slowed ? 1 : 0);
        EXPECT_EQ(e->IsDying(), c.dying);
        // Longer than the knock-back, so the body has to be simulated again afterwards.
        RunSeconds(0.2f);
        EXPECT_TRUE(e->rb->IsSimulated());
        if (c.kicked) {
            EXPECT_GT(e->GetTransform().GetPosition().x, 0.5f) << "pushed away from the player";
        } else if (!c.dying) {
            EXPECT_LT(e->GetTransform().GetPosition().x, 0.0f);
        }
    }
}

TEST_F(EnemyTest, EffectsMultiplyAndFollowTheirModifier) {
    // The player is far to the left and never reached during the test, so the enemy walks along -x
    // and the drop in x is the distance walked.
    SpawnPlayer({-100, 0, 0});
    EnemyBehavior* e = SpawnEnemy(EnemyType::Bat, {0, 0, 0});  // speed 1.35, damage 3
    auto a = std::make_shared<Effect>(EffectType::Speed, 0.5f);
    // Equal to a in type and value but a separate object. Duplicates are judged by object, so a
    // and b both count while the second a in the list below does not.
    auto b = std::make_shared<Effect>(EffectType::Speed, 0.5f);
    auto weaker = std::make_shared<Effect>(EffectType::Damage, 0.5f);
    e->AddEffects({a, b, a, weaker});
    EXPECT_EQ(e->EffectCount(EffectType::Speed), 2) << "the same effect object is held once";
    EXPECT_FLOAT_EQ(e->GetDamage(), 1.5f);
    Frames(1);
    float x0 = e->GetTransform().GetPosition().x;
    RunSeconds(1);
    EXPECT_NEAR(x0 - e->GetTransform().GetPosition().x, 1.35f / 4, 0.01f) << "two halves: a quarter of the speed";
    // A modifier of 1 leaves the speed as it is, so only a still slows: 1.35 x 0.5 = 0.675 in one
    // second, against 1.35 x 0.25 = 0.3375 before.
    b->SetModifier(1);  // seen at once by every holder
    x0 = e->GetTransform().GetPosition().x;
    RunSeconds(1);
    EXPECT_NEAR(x0 - e->GetTransform().GetPosition().x, 1.35f / 2, 0.01f);
    e->RemoveEffect(a);
    // Removing an effect that is no longer held does nothing; in particular it does not take b,
    // which has the same type.
    e->RemoveEffect(a);
    EXPECT_EQ(e->EffectCount(EffectType::Speed), 1);
    e->Kill();
    EXPECT_EQ(e->EffectCount(EffectType::Speed), 0) << "death clears every effect";
    EXPECT_EQ(e->EffectCount(EffectType::Damage), 0);
}

TEST_F(EnemyTest, WalksToThePlayerFlipsAtMostEveryTenthOfASecondAndStopsOnTop) {
    PlayerBehavior* player = SpawnPlayer({0, 0, 0});
    EnemyBehavior* e = SpawnEnemy(EnemyType::Pumpkin, {3, 4, 0});  // 5 units away at 1/s
    Frames(1);
    EXPECT_LT(e->GetTransform().GetLocalScale().x, 0) << "walking left faces left";
    const std::string firstFrame = e->spriteRenderer->GetSprite()->name;
    EXPECT_EQ(firstFrame, "pumpkin/walk_0");
    RunSeconds(0.2f);
    EXPECT_NE(e->spriteRenderer->GetSprite()->name, firstFrame) << "the walk cycle plays";
    RunSeconds(0.8f);
    const glm::vec3 p = e->GetTransform().GetPosition();
    // One second at speed 1 shortens the distance from 5 to 4. The tolerance also takes in the
    // single frame run at the start.
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 5 - 1.0f, 0.03f);
    EXPECT_NEAR(p.y / p.x, 4.0f / 3.0f, 1e-3f) << "straight at the player";

    player->GetTransform().SetPosition({10, 4, 0});
    Frames(1);
    EXPECT_GT(e->GetTransform().GetLocalScale().x, 0);
    // The player changes sides right after a flip. Two frames are too few for another one, and the
    // six that follow carry the enemy past the wait.
    player->GetTransform().SetPosition({-10, 4, 0});
    Frames(2);
    EXPECT_GT(e->GetTransform().GetLocalScale().x, 0) << "no second flip within 0.1 s of real time";
    Frames(6);
    EXPECT_LT(e->GetTransform().GetLocalScale().x, 0);

    const float facing = e->GetTransform().GetLocalScale().x;
    // With no distance left there is no direction to walk or face. The comparison below is exact,
    // so neither a jitter around the player nor an invalid position would pass.
    player->GetTransform().SetPosition(e->GetTransform().GetPosition());
    RunSeconds(0.5f);
    EXPECT_EQ(e->GetTransform().GetPosition(), player->GetTransform().GetPosition()) << "on the player it stops";
    EXPECT_EQ(e->GetTransform().GetLocalScale().x, facing) << "...without flipping";
}

TEST_F(EnemyTest, DyingRaisesTheEventOnceDissolvesAndReturnsToThePoolReadyForTheNextLife) {
    std::vector<std::pair<glm::vec3, int>> numbers;
    testStage.damageText = [&](glm::vec3 p, int v) { numbers.emplace_back(p, v); };
    struct Case {
        const char* label;
        bool byHit;
    };
    for (const Case& c : {Case{"killed", false}, Case{"hit to death: flash first", true}}) {
        SCOPED_TRACE(c.label);
        EnemyBehavior* e = SpawnEnemy(EnemyType::Slime, {0, 50, 0});
        // The override is set before Play, which starts the life with its numbers. The hit of 5 is
        // more than these 3 hit points.
        WaveOverride wave = HP(3);
        e->SetWaveOverride(&wave);
        e->Play();
        // Taken before the death, because the dissolve fades the shadow to 0 and the next life
        // must bring this value back.
        const float shadowAlpha = e->shadowSprite->GetColor().a;
        int died = 0;
        e->onEnemyDied.Subscribe([&](EnemyBehavior& dead) {
            ++died;
            EXPECT_FALSE(dead.enemyCollider->IsEnabled()) << "the body is off before anyone hears of the death";
        });
        if (c.byHit) e->TakeDamage(5);
        else e->Kill();
        EXPECT_EQ(died, 1);
        EXPECT_TRUE(e->IsDying());
        EXPECT_EQ(e->GetWaveOverride(), nullptr) << "the wave's override is cleared";
        // Both ways of dying are tried again on the dying enemy, and neither may raise the event a
        // second time.
        e->Kill();
        e->TakeDamage(5);
        EXPECT_EQ(died, 1) << "once per life";
        Frames(3);
        // The red part tells the phases apart: high in the white flash after a hit, low in the
        // dark dissolve colour after a plain kill.
        const engine::Color overlay = e->EffectsMaterial()->GetColor(engine::MaterialProperties::OverlayId());
        if (c.byHit) EXPECT_GT(overlay.r, 0.5f) << "the white hit flash runs first";
        else EXPECT_LT(overlay.r, 0.2f) << "straight to the dark dissolve colour";
        RunSeconds(0.25f);
        // Wide limits, because the dissolve has not come equally far in the two cases: after a hit
        // the flash runs first.
        EXPECT_GT(Dissolve(e), 0.1f);
        EXPECT_LT(Dissolve(e), 0.9f);
        EXPECT_EQ(e->spriteRenderer->GetSharedMaterial(), e->EffectsMaterial());
        EXPECT_TRUE(e->GetGameObject().ActiveSelf());
        RunSeconds(0.3f);
        EXPECT_FALSE(e->GetGameObject().ActiveSelf()) << "back in the pool after the dissolve";
        EXPECT_EQ(e->spriteRenderer->GetSharedMaterial(), e->SharedMaterial());
        // Reset on the private material although the renderer no longer uses it; otherwise the
        // first hit of the next life would show a dissolved enemy.
        EXPECT_FLOAT_EQ(Dissolve(e), 0);
        EXPECT_FLOAT_EQ(e->shadowSprite->GetColor().a, 0);

        // The next life, as the spawner starts it.
        e->GetGameObject().SetActive(true);
        e->Play();
        EXPECT_TRUE(e->IsAlive());
        EXPECT_FALSE(e->IsDying());
        // Death cleared the override, so the new life starts with 2.3 and not with the 3 of the
        // previous one.
        EXPECT_FLOAT_EQ(e->HP(), 2.3f) << "the slime's own HP without a wave";
        EXPECT_TRUE(e->enemyCollider->IsEnabled());
        EXPECT_FLOAT_EQ(e->shadowSprite->GetColor().a, shadowAlpha);
        e->Kill();
        // The subscription from the first life is still there, so the count goes on to 2: one
        // death for each life.
        EXPECT_EQ(died, 2);
        // Lets this second dissolve end before the next case begins.
        RunSeconds(0.6f);
    }
}
