#pragma once
// The six launched-projectile abilities (LaunchedAbilityBehavior gives them their routine, pool and
// live list; LaunchedProjectiles.h tells how each projectile flies):
//   - FireballAbilityBehavior (series): from the player's centre towards the nearest living enemy's
//     Center, a random direction on an empty field; explodes on the first enemy or at the end of its flight.
//   - MeteorAbilityBehavior (series): falls onto a random point of the view at least 0.5 units from the
//     player's centre (at most 11 draws; the last is kept) and explodes there.
//   - BoomerangAbilityBehavior (series): thrown towards the nearest living enemy (random direction when
//     there is none), out and back along its curve.
//   - FlyingDaggerAbilityBehavior (series): thrown upwards within +-spread/2 degrees with an impulse of
//     throwingForce x ProjectileSpeedMultiplier; gravity brings it down in an arc.
//   - TwinDaggerAbilityBehavior (burst): projectileCount straight daggers in an even star, the first one
//     straight up, with knock-back.
//   - RecoilerAbilityBehavior (burst): two blades starting at 0 and 180 degrees spiralling outwards.
// Every projectile's damage multiplier is the level's damage; its hits count for the ability in the
// damage tally.
#include "game/abilities/launched/LaunchedAbilityData.h"
#include "platform/render/SpriteRenderer.h"
#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "game/abilities/launched/LaunchedAbilityBehavior.h"
#include "game/abilities/launched/LaunchedProjectiles.h"

namespace nf {

class FireballAbilityBehavior final
    : public LaunchedAbilityBehavior<FireballAbilityData, FireballAbilityLevel, FireballProjectileBehavior> {
public:
    static constexpr const char* kPoolName = "Fireball Ability Projectile";
    static constexpr int kPoolSize = 6;

protected:
    const char* PoolName() const override { return kPoolName; }
    int PoolSize() const override { return kPoolSize; }
    int Count(const FireballAbilityLevel& l) const override { return l.projectilesCount; }
    float TimeBetween(const FireballAbilityLevel& l) const override { return std::max(0.0f, l.timeBetweenFireballs); }
    void Launch(FireballProjectileBehavior& p, const FireballAbilityLevel& l, int index) override;
    void TakeBack(FireballProjectileBehavior& p) override { p.Clear(); }
};

class MeteorAbilityBehavior final
    : public LaunchedAbilityBehavior<MeteorAbilityData, MeteorAbilityLevel, MeteorProjectileBehavior> {
public:
    static constexpr const char* kPoolName = "Meteor Ability Projectile";
    static constexpr int kPoolSize = 6;
    static constexpr float kMinImpactDistance = 0.5f;
    static constexpr int kImpactDraws = 11;

protected:
    const char* PoolName() const override { return kPoolName; }
    int PoolSize() const override { return kPoolSize; }
    int Count(const MeteorAbilityLevel& l) const override { return l.projectilesCount; }
    float TimeBetween(const MeteorAbilityLevel& l) const override { return std::max(0.0f, l.timeBetweenProjectiles); }
    void Launch(MeteorProjectileBehavior& p, const MeteorAbilityLevel& l, int index) override;
    void TakeBack(MeteorProjectileBehavior& p) override { p.Clear(); }
};

class BoomerangAbilityBehavior final
    : public LaunchedAbilityBehavior<BoomerangAbilityData, BoomerangAbilityLevel, BoomerangProjectileBehavior> {
public:
    static constexpr const char* kPoolName = "Boomerang Ability Projectile";
    static constexpr int kPoolSize = 5;

protected:
    const char* PoolName() const override { return kPoolName; }
    int PoolSize() const override { return kPoolSize; }
    int Count(const BoomerangAbilityLevel& l) const override { return l.projectileCount; }
    float TimeBetween(const BoomerangAbilityLevel& l) const override { return std::max(0.0f, l.timeBetweenProjectiles); }
    void Launch(BoomerangProjectileBehavior& p, const BoomerangAbilityLevel& l, int index) override;
    void TakeBack(BoomerangProjectileBehavior& p) override { p.Disable(); }
};

class FlyingDaggerAbilityBehavior final
    : public LaunchedAbilityBehavior<FlyingDaggerAbilityData, FlyingDaggerAbilityLevel, FlyingDaggerProjectileBehavior> {
public:
    static constexpr const char* kPoolName = "Flying Dagger Ability Projectile";
    static constexpr int kPoolSize = 5;

protected:
    const char* PoolName() const override { return kPoolName; }
    int PoolSize() const override { return kPoolSize; }
    int Count(const FlyingDaggerAbilityLevel& l) const override { return l.projectileCount; }
    float TimeBetween(const FlyingDaggerAbilityLevel& l) const override { return std::max(0.0f, l.timeBetweenProjectiles); }
    void Launch(FlyingDaggerProjectileBehavior& p, const FlyingDaggerAbilityLevel& l, int index) override;
    void TakeBack(FlyingDaggerProjectileBehavior& p) override { p.Disable(); }
};

class TwinDaggerAbilityBehavior final
    : public LaunchedAbilityBehavior<TwinDaggerAbilityData, TwinDaggerAbilityLevel, SimplePlayerProjectileBehavior> {
public:
    static constexpr const char* kPoolName = "Twin Dagger Ability Projectile";
    static constexpr int kPoolSize = 5;

protected:
    const char* PoolName() const override { return kPoolName; }
    int PoolSize() const override { return kPoolSize; }
    int Count(const TwinDaggerAbilityLevel& l) const override { return l.projectileCount; }
    float TimeBetween(const TwinDaggerAbilityLevel&) const override { return -1; }
    void Launch(SimplePlayerProjectileBehavior& p, const TwinDaggerAbilityLevel& l, int index) override;
    void TakeBack(SimplePlayerProjectileBehavior& p) override { p.Clear(); }
};

class RecoilerAbilityBehavior final
    : public LaunchedAbilityBehavior<RecoilerAbilityData, RecoilerAbilityLevel, RecoilerProjectileBehavior> {
public:
    static constexpr const char* kPoolName = "Recoiler Ability Projectile";
    static constexpr int kPoolSize = 5;

protected:
    const char* PoolName() const override { return kPoolName; }
    int PoolSize() const override { return kPoolSize; }
    int Count(const RecoilerAbilityLevel&) const override { return 2; }
    float TimeBetween(const RecoilerAbilityLevel&) const override { return -1; }
    void Launch(RecoilerProjectileBehavior& p, const RecoilerAbilityLevel& l, int index) override;
    void TakeBack(RecoilerProjectileBehavior& p) override { p.Disable(); }
};

}  // namespace nf
