#pragma once
// CrabBehavior: the crab boss. While alive it repeats: walk to a point near the player inside the arena,
// send out stars of earth spikes, walk again, burrow and chase the player while it cannot be hurt.
//
// - Walking: a destination inside the arena (the active fence's GetRandomPointInside(1)) within 2 units of
//   the player. At most kMovementDraws draws: when none is that close (a tiny arena, the player far from
//   it) the closest draw is taken, so the choice always ends. It walks there at its speed until it is
//   closer than 0.2 units (or kMovementTimeout s have passed: slowed to a halt, it still goes on).
// - Spike attack ("Is Charging"): chargingWavesCount stars. A star's five arms start at spikeStartPoint
//   and grow at spikeSpeed to max(distance to the player, 2) + 1 units; every timeBetweenSpikes a ring of
//   five spikes is planted on the arms (72 degrees apart, each star turned 24 degrees further), only where
//   the arena accepts the point 0.2 units in. A star's spikes sink 1 s after it stops growing; 0.3 s
//   between stars, 0.7 s after the last. Spike damage = spikeDamage x the stage's enemy damage.
// - Burrow attack ("Is Burrowed"): 0.7 s digging in, then burrowedDuration s chasing the player at
//   burrowedMoveSpeed, invulnerable; then it comes up and waits 0.7 s.
// - Death: the routine stops and every spike and pending warning circle goes at once; then the enemy's
//   death (flash, dissolve). The claw effect (ClawHit, an animation event) plays only during a spike attack.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/enemy/EnemyBehavior.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Routine.h"

namespace engine {
class Animator;
class ParticleSystem;
class Template;
class Transform;
}  // namespace engine

namespace nf {

class EarthSpikeBehavior;
class BossFenceBehavior;
template <class T>
class PoolComponent;

class CrabBehavior : public EnemyBehavior, public engine::AnimationEventReceiver {
public:
    // ---- authored
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* burrowingParticle = nullptr;
    engine::ParticleSystem* burrowingTrail = nullptr;
    engine::ParticleSystem* hitParticle = nullptr;
    float burrowedDuration = 4;
    float burrowedMoveSpeed = 3;
    const engine::Template* spikePrefab = nullptr;
    engine::Transform* spikeStartPoint = nullptr;
    float chargingWavesCount = 3;
    float spikeSpeed = 5;
    float timeBetweenSpikes = 0.15f;
    float spikeDamage = 10;

    static constexpr int kMovementDraws = 30;
    static constexpr float kMovementTimeout = 8.f;
    static constexpr const char* kSpikeSound = "Sounds/EarthSpike";
    static constexpr const char* kBurrowSound = "Sounds/Burrow";

    CrabBehavior();
    ~CrabBehavior() override;

    void Play() override;
    void Die(bool flash) override;
    void ClawHit();

    bool IsHittingClaw() const { return isHittingClaw; }
    bool IsBurrowed() const { return isBurrowed; }
    int SpikesOut() const { return static_cast<int>(spikes.size()); }
    const std::vector<EarthSpikeBehavior*>& Spikes() const { return spikes; }

    // The walk destination: up to `draws` points from draw() (one per call), the first within 2 units of
    // player, else the closest of them.
    template <class Draw>
    static glm::vec2 ChooseMovementPoint(glm::vec2 player, int draws, Draw&& draw) {
        glm::vec2 best = draw();
        float bestDistance = Distance(best, player);
        for (int i = 1; i < draws && bestDistance > 2.f; ++i) {
            const glm::vec2 p = draw();
            const float d = Distance(p, player);
            if (d < bestDistance) best = p, bestDistance = d;
        }
        return best;
    }

protected:
    void Awake() override;

private:
    static float Distance(glm::vec2 a, glm::vec2 b);
    bool Arrived() const;
    engine::Routine Behaviour();
    engine::Routine Movement();
    engine::Routine SpikeAttack();
    engine::Routine BurrowAttack();
    engine::Routine HideWaveLater(std::vector<EarthSpikeBehavior*> wave);
    void SpawnRing(glm::vec2 start, glm::vec2 offset, float startAngle, std::vector<EarthSpikeBehavior*>& wave);
    void RemoveSpike(EarthSpikeBehavior& spike);
    void ClearSpikes();
    void SetFlag(const char* name, bool value);

    std::unique_ptr<PoolComponent<EarthSpikeBehavior>> spikesPool;
    std::vector<EarthSpikeBehavior*> spikes;
    engine::RoutineHandle behaviorCoroutine;
    bool isHittingClaw = false;
    bool isBurrowed = false;
    float movementStarted = 0;
};

}  // namespace nf
