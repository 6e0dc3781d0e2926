#pragma once
// QueenWaspBehavior: the queen wasp boss. While alive it repeats: follow the player for
// followingPlayerDuration s; chargesCount dashes; follow again; the mine phase.
//
// - Dash: a warning line (chargeSprite) grows linearly from the wasp to chargeSpriteDistance over
//   chargeWarningDuration s, turning towards the player every frame; then the wasp dashes along the last
//   aimed direction at chargeMovementSpeed for chargeMovementDuration s ("IsCharging"), stopping at the
//   arena's edge (kept fenceOffset inside it) but keeping the full duration. With the authored numbers
//   the dash covers the line's length, so the line is the telegraph of where it goes.
// - Mine phase: attacksCount attacks, each firing minesAmount honey mines ("IsShooting"; the shooting
//   animation's "Shoot" event fires one), each lobbed from mineSpawnPosition onto the player's centre
//   as it is at that shot, then timeBetweenAttacks s of pause. Mine damage = mineDamageMultiplier x the
//   stage's enemy damage.
// - Death: the routine stops, every mine (flying or landed) goes at once, the line is hidden; then the
//   enemy's own death.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/enemy/EnemyBehavior.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Routine.h"

namespace engine {
class Animator;
class ParticleSystem;
class SpriteRenderer;
class Template;
class Transform;
}  // namespace engine

namespace nf {

class HoneyMineBehavior;
template <class T>
class PoolComponent;

class QueenWaspBehavior : public EnemyBehavior, public engine::AnimationEventReceiver {
public:
    // ---- authored
    engine::Animator* animator = nullptr;
    glm::vec2 fenceOffset{0.5f, 0.5f};
    engine::SpriteRenderer* chargeSprite = nullptr;
    float chargeSpriteDistance = 6;
    float chargeWarningDuration = 0.8f;
    float chargeMovementDuration = 0.5f;
    float chargeMovementSpeed = 12;
    int chargesCount = 3;
    engine::ParticleSystem* shootParticle = nullptr;
    int minesAmount = 3;
    int attacksCount = 2;
    float timeBetweenAttacks = 1;
    const engine::Template* minePrefab = nullptr;
    engine::Transform* mineSpawnPosition = nullptr;
    float mineDamageMultiplier = 15;
    float followingPlayerDuration = 3;

    static constexpr float kShootInterval = 0.35f;  // between mines when no animation fires them
    static constexpr const char* kDashSound = "Sounds/WaspDash";
    static constexpr const char* kShotSound = "Sounds/HoneyShot";

    QueenWaspBehavior();
    ~QueenWaspBehavior() override;

    void Play() override;
    void Die(bool flash) override;
    // One mine (the shooting animation's event).
    void Shoot();

    bool IsWarning() const { return warning; }
    bool IsDashing() const { return dashing; }
    bool IsShooting() const { return shooting; }
    glm::vec2 DashDirection() const { return dashDirection; }
    const std::vector<HoneyMineBehavior*>& ActiveMines() const { return activeMines; }

protected:
    void Awake() override;

private:
    engine::Routine Behaviour();
    engine::Routine Follow();
    engine::Routine Dash();
    engine::Routine MinePhase();
    bool MinesPlaced() const { return placedMines >= minesAmount; }
    void AimLine(glm::vec2 direction, float length);
    void FaceX(float x);
    void OnMineExploded(HoneyMineBehavior& mine);
    void SetFlag(const char* name, bool value);

    std::unique_ptr<PoolComponent<HoneyMineBehavior>> minesPool;
    std::vector<HoneyMineBehavior*> activeMines;
    std::vector<uint64_t> mineSubscriptions;  // beside activeMines
    engine::RoutineHandle behaviorCoroutine;
    int placedMines = 0;
    bool warning = false, dashing = false, shooting = false;
    glm::vec2 dashDirection{0, 0};
    glm::vec3 lineBase{0, 0, 0};  // the line's local position at rest (its near end)
};

}  // namespace nf
