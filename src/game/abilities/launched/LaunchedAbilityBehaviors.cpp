/*
 * Sets up each projectile that the shared attack routine takes from the pool: it is placed on the
 * player's centre, given the level's values and then started through its own Init or Spawn.
 * Fireballs and boomerangs aim at the nearest enemy, meteors draw an impact point in view, and the
 * daggers and recoilers work from angles. Pooled copies are reused, so every launch writes the
 * level's values again, which is also how an upgrade reaches them.
 */
#include "game/abilities/launched/LaunchedAbilityBehaviors.h"

#include <glm/geometric.hpp>

#include "game/abilities/IAbilityStage.h"
#include "game/abilities/launched/AbilityFx.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "game/camera/CameraManager.h"  // needs Camera.h first (its inline GetCamera)
#include "game/enemy/EnemyBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {

// Towards the nearest living enemy's Center; a random direction on an empty field; (0, 0) when the
// enemy sits on the point.
glm::vec2 AimFrom(IAbilityStage* stage, glm::vec2 from) {
    EnemyBehavior* target = stage ? stage->GetClosestEnemy(from) : nullptr;
    if (!target) return RandomPlanarDirection();
    const glm::vec2 to = target->Center() - from;
    // The length test avoids dividing by zero when the enemy is on the point.
    const float length = glm::length(to);
    return length > 1e-5f ? to / length : glm::vec2(0, 0);
}

void PlaceAt(engine::Component& c, glm::vec2 p) { c.GetTransform().SetPosition(glm::vec3(p, 0)); }

}  // namespace

void FireballAbilityBehavior::Launch(FireballProjectileBehavior& p, const FireballAbilityLevel& l, int) {
    const glm::vec2 centre = PlayerStats::CenterPosition();
    PlaceAt(p, centre);
    // Init takes no direction, so the rotation alone carries the aim and has to be set first. An
    // enemy exactly on the centre gives a zero direction, which becomes angle 0, straight up.
    p.GetTransform().SetRotation(UpToDirectionAngle(AimFrom(Stage(), centre)));
    p.DamageMultiplier = l.damage;
    p.Lifetime = l.fireballLifetime;
    p.Speed = l.speed;
    p.Size = l.projectileSize;
    p.ExplosionRadius = l.explosionRadius;
    p.damageSource = static_cast<int32_t>(GetAbilityType());
    p.stage = Stage();
    p.Init();
    PlayAbilitySound("Sounds/Whoosh");
}

void MeteorAbilityBehavior::Launch(MeteorProjectileBehavior& p, const MeteorAbilityLevel& l, int) {
    const glm::vec2 centre = PlayerStats::CenterPosition();
    PlaceAt(p, centre);
    p.DamageMultiplier = l.damage;
    p.ExplosionRadius = l.explosionRadius;
    p.damageSource = static_cast<int32_t>(GetAbilityType());
    p.stage = Stage();
    // Starting on the centre makes the distance 0, so the loop draws at least once.
    glm::vec2 impact = centre;
    for (int draws = 0; glm::length(impact - centre) < kMinImpactDistance && draws < kImpactDraws; ++draws)
        impact = CameraManager::GetPointInsideCamera(0);
    p.Init(impact);
}

void BoomerangAbilityBehavior::Launch(BoomerangProjectileBehavior& p, const BoomerangAbilityLevel& l, int) {
    const glm::vec2 centre = PlayerStats::CenterPosition();
    PlaceAt(p, centre);
    // Asked anew at each launch, so the boomerangs of one series can go to different enemies as
    // the field changes.
    const glm::vec2 direction = AimFrom(Stage(), centre);
    p.SetDamageMultiplier(l.damage);
    p.SetDamageSource(static_cast<int32_t>(GetAbilityType()));
    p.ProjectileLifetime = l.projectileLifetime;
    p.ProjectileTravelDistance = l.projectileTravelDistance;
    p.Size = l.projectileSize;
    p.Spawn(direction);
    PlayAbilitySound("Sounds/Whoosh");
}

void FlyingDaggerAbilityBehavior::Launch(FlyingDaggerProjectileBehavior& p, const FlyingDaggerAbilityLevel& l, int) {
    PlaceAt(p, PlayerStats::CenterPosition());
    // A spread of 30 draws an angle between -15 and 15 degrees from straight up.
    const glm::vec2 direction = UpRotated(engine::Random::Range(-l.spread / 2, l.spread / 2));
    p.SetDamageMultiplier(l.damage);
    p.SetDamageSource(static_cast<int32_t>(GetAbilityType()));
    p.ProjectileLifetime = l.projectileLifetime;
    p.Size = l.projectileSize;
    // The direction has length 1, so the vector's length is the force: a throwingForce of 10 with
    // a multiplier of 1.2 gives 12.
    p.Spawn(direction * (l.throwingForce * PlayerStats::ProjectileSpeedMultiplier()));
    PlayAbilitySound("Sounds/Whoosh");
}

void TwinDaggerAbilityBehavior::Launch(SimplePlayerProjectileBehavior& p, const TwinDaggerAbilityLevel& l, int index) {
    const glm::vec2 centre = PlayerStats::CenterPosition();
    PlaceAt(p, centre);
    p.SetDamageMultiplier(l.damage);
    p.SetDamageSource(static_cast<int32_t>(GetAbilityType()));
    const int count = std::max(1, l.projectileCount);
    // With 4 daggers, index 1 is turned 90 degrees counter-clockwise and leaves to the left, (-1,
    // 0). The max above keeps the divisor at 1 or more.
    p.Init(centre, UpRotated(360.0f / static_cast<float>(count) * static_cast<float>(index)));
    p.SetKickBack(true);
    // The whole burst leaves in one go, so only its first dagger asks for the sound.
    if (index == 0) PlayAbilitySound("Sounds/Whoosh");
}

void RecoilerAbilityBehavior::Launch(RecoilerProjectileBehavior& p, const RecoilerAbilityLevel& l, int index) {
    PlaceAt(p, PlayerStats::CenterPosition());
    p.SetDamageMultiplier(l.damage);
    p.SetDamageSource(static_cast<int32_t>(GetAbilityType()));
    p.ProjectileLifetime = l.projectileLifetime;
    p.ProjectileTravelDistance = l.projectileTravelDistance;
    p.Size = l.projectileSize;
    p.AngularSpeed = l.angularSpeed;
    // Count() is fixed at 2 for this ability, so index is 0 or 1 and the two blades start on
    // opposite sides.
    p.Spawn(index == 0 ? 0.0f : 180.0f);
    if (index == 0) PlayAbilitySound("Sounds/Whoosh");
}

}  // namespace nf
