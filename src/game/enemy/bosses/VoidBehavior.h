#pragma once
// VoidBehavior: the void boss. It never walks. Two routines run side by side while it lives:
//
// - Holes: five tries at opening a black hole, 0.1 s apart (a place inside the arena whose extent touches
//   no open hole and covers neither the void nor the player; 20 draws, else no hole this time); 2 s later
//   five shades crawl out, one every 2 s, from the open holes in turn (none when no hole opened or the
//   enemy cap is reached); then, once a running charge has ended, every hole closes, and after 1 s it
//   starts again. A hole hurts Damage = blackHoleDamage x the stage's enemy damage per second stood in it.
// - Teleport and charge: every 5 s it blinks to a random arena point outside every hole (50 draws, else it
//   stays; the jump itself is the "Teleport" animation event); 4 s later, while holes are open, every hole
//   fires three rings of ten shots, 0.6 s apart ("Is Charging" meanwhile).
// - Death: both routines stop, every hole and its shots go at once, every living shade is killed; then
//   the enemy's own death.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/enemy/EnemyBehavior.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/core/Routine.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Animator;
class Template;
}  // namespace engine

namespace nf {

class SimpleEnemyProjectileBehavior;
class VoidBlackHoleBehavior;
template <class T>
class PoolComponent;

class VoidBehavior : public EnemyBehavior, public engine::AnimationEventReceiver {
public:
    // ---- authored
    engine::Animator* animator = nullptr;
    const engine::Template* blackHolePrefab = nullptr;
    const engine::Template* projectilePrefab = nullptr;
    float blackHoleDamage = 5;

    static constexpr int kHoles = 5;
    static constexpr float kBetweenHoles = 0.1f;
    static constexpr float kBeforeShades = 2.f;
    static constexpr int kShades = 5;
    static constexpr float kBetweenShades = 2.f;
    static constexpr float kAfterHiding = 1.f;
    static constexpr int kPlaceTries = 20;
    static constexpr int kTeleportTries = 50;
    static constexpr float kBeforeTeleport = 5.f;
    static constexpr float kBeforeCharge = 4.f;
    static constexpr int kCharges = 3;
    static constexpr float kBetweenCharges = 0.6f;
    static constexpr const char* kHoleSound = "Sounds/BlackHole";
    static constexpr const char* kTeleportSound = "Sounds/VoidTeleport";
    static constexpr const char* kRingSound = "Sounds/VoidRing";

    VoidBehavior();
    ~VoidBehavior() override;

    void Play() override;
    void Die(bool flash) override;
    // The jump of a pending teleport (the teleport animation's event).
    void Teleport();

    bool IsHolesActive() const { return holesActive; }
    bool IsCharging() const { return charging; }
    bool IsTeleporting() const { return isTeleporting; }
    const std::vector<VoidBlackHoleBehavior*>& BlackHoles() const { return blackHoles; }
    std::vector<EnemyBehavior*> Shades() const;

protected:
    void Awake() override;

private:
    struct Shade {
        engine::WeakRef<EnemyBehavior> enemy;
        uint64_t subscription = 0;
    };
    engine::Routine HoleRoutine();
    engine::Routine TeleportRoutine();
    bool IsNotCharging() const { return !charging; }
    void OpenHole();
    void SpawnShade(int index);
    void OnShadeDied(EnemyBehavior& shade);
    void SetChargingFlag(bool value);

    std::unique_ptr<PoolComponent<VoidBlackHoleBehavior>> blackHolesPool;
    std::unique_ptr<PoolComponent<SimpleEnemyProjectileBehavior>> projectilesPool;
    std::vector<VoidBlackHoleBehavior*> blackHoles;
    std::vector<Shade> shades;
    bool isTeleporting = false;
    glm::vec2 teleportDestination{0, 0};
    bool holesActive = false;
    bool charging = false;
    engine::RoutineHandle teleportCoroutine, behaviorCoroutine;
};

}  // namespace nf
