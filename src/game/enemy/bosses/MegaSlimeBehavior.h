#pragma once
// The mega slime boss and its swords.
//
// EnemyMegaSlimeBehavior's cycle, in game time: (standing) swordsWavesCount charges durationBetweenSword-
// Waves s apart - each charge animation calls SwordsAttack, a volley of one sword per swordSpawnPoint 0.2 s
// apart; movingDuration s walking at the player; (standing) spawningWavesCount summon waves durationBetween-
// Spawning s apart - each puts spawnedEnemiesCount warning circles at random points of the arena (0.5 in)
// and, durationBetweenWarningAndSpawning s later, an ordinary spawnedEnemyType enemy on each; movingDuration
// s walking; and again.
// A sword (EnemyMegaSlimeProjectileBehavior) rises out of sight above the view (0.3 s, harmless); a red
// circle then follows the player with a drag of 3 x the frame time for 2 s; the sword falls onto where the
// circle stands (0.5 s) and hurts the player only during the 0.3 s after it lands (swordDamage x the
// stage's enemy damage), lies there until 2 s after the fall began and goes back to its pool. It neither
// flies nor expires by itself.
// Killing the slime stops its cycle, every volley and summon wave still pending, and puts every sword and
// pending circle away; enemies already summoned stay.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/IEnemyStage.h"
#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/enemy/WarningCircleBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "game/vocabulary/EnemyType.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Routine.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Animator;
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
class Template;
class Transform;
}  // namespace engine

namespace nf {

template <class T>
class PoolComponent;

class EnemyMegaSlimeProjectileBehavior : public SimpleEnemyProjectileBehavior {
public:
    // ---- authored
    engine::Collider2D* projectileCollider = nullptr;
    engine::SpriteRenderer* visuals = nullptr;
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* hitParticle = nullptr;

    static constexpr float kRise = 0.3f, kAim = 2.f, kFall = 0.5f, kHarmful = 0.3f, kLying = 2.f;
    static constexpr float kAboveView = 2.f;
    static constexpr const char* kLandSound = "Sounds/SwordLand";

    EnemyMegaSlimeProjectileBehavior() { hideOnHit = false; }
    // stage: where the sword takes its warning circle once it is out of sight (nullptr, or no circle: it
    // falls where the player is at the end of the aim).
    void Launch(glm::vec2 position, IEnemyStage* stage);
    void Clear();

    bool IsHarmful() const;
    bool IsFalling() const { return falling; }
    WarningCircleBehavior* Circle() const { return warningCircle.Get(); }

protected:
    void Update() override {}
    void OnDisable() override;

private:
    engine::Routine Attack();
    engine::WeakRef<WarningCircleBehavior> warningCircle;
    IEnemyStage* stage = nullptr;
    IEasingCoroutine easingCoroutine;
    bool falling = false;
    bool landed = false;
};

class EnemyMegaSlimeBehavior : public EnemyBehavior, public engine::AnimationEventReceiver {
public:
    // ---- authored
    engine::Animator* animator = nullptr;
    const engine::Template* swordProjectilePrefab = nullptr;
    int swordsWavesCount = 3;
    float durationBetweenSwordWaves = 1;
    float swordDamage = 10;
    std::vector<engine::Transform*> swordSpawnPoints;
    float movingDuration = 3;
    EnemyType spawnedEnemyType = EnemyType::Slime;
    int spawningWavesCount = 2;
    int spawnedEnemiesCount = 4;
    float durationBetweenSpawning = 1;
    float durationBetweenWarningAndSpawning = 0.5f;
    engine::ParticleSystem* spawningParticle = nullptr;

    static constexpr float kBetweenSwords = 0.2f;
    static constexpr const char* kThrowSound = "Sounds/SwordThrow";
    static constexpr const char* kSummonSound = "Sounds/Summon";

    EnemyMegaSlimeBehavior();
    ~EnemyMegaSlimeBehavior() override;

    void Play() override;
    void Die(bool flash) override;
    void SwordsAttack();

    int SwordsOut() const { return static_cast<int>(swords.size()); }
    const std::vector<EnemyMegaSlimeProjectileBehavior*>& Swords() const { return swords; }
    int PendingCircles() const { return static_cast<int>(warningCircles.size()); }

protected:
    void Awake() override;

private:
    engine::Routine Behaviour();
    engine::Routine Volley();
    engine::Routine SummonWave();
    void OnSwordFinished(SimpleEnemyProjectileBehavior& sword);

    std::unique_ptr<PoolComponent<EnemyMegaSlimeProjectileBehavior>> swordsPool;
    std::vector<EnemyMegaSlimeProjectileBehavior*> swords;
    std::vector<engine::WeakRef<WarningCircleBehavior>> warningCircles;
};

}  // namespace nf
