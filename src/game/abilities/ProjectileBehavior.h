#pragma once
// ProjectileBehavior: the base of everything of the player's that damages enemies by touching them.
//
// An enemy that begins touching an object carrying one takes PlayerBehavior::Damage x DamageMultiplier;
// if it survives it is knocked back (when KickBack is set and the enemy can be) and receives the Effects
// (the enemy side, EnemyBehavior, applies all of it; this component only describes the hit). Owners set
// DamageMultiplier and KickBack around Init(), before the object can touch an enemy. The values stay
// readable after the object has deactivated itself, so an enemy whose contact handler runs after the
// shot's own still sees the hit it was dealt.
#include <vector>

#include "game/enemy/EnemyDamageSource.h"
#include "platform/core/Component.h"

namespace nf {

class ProjectileBehavior : public engine::Component, public IEnemyDamageSource {
public:
    // IEnemyDamageSource
    float DamageMultiplier() const override { return damageMultiplier; }
    bool HasKickBack() const override { return kickBack; }
    const std::vector<EffectRef>& Effects() const override { return effects; }
    int32_t DamageSource() const override { return damageSource; }

    void SetDamageMultiplier(float multiplier) { damageMultiplier = multiplier; }
    bool KickBack() const { return kickBack; }
    void SetKickBack(bool value) { kickBack = value; }
    // The ability whose hits these are (its type's number), for the damage tally.
    void SetDamageSource(int32_t source) { damageSource = source; }
    std::vector<EffectRef>& GetEffects() { return effects; }

    // Starts a new use: the effects list is replaced by a fresh empty one.
    virtual void Init() { effects = {}; }

protected:
    float damageMultiplier = 1;
    bool kickBack = false;
    int32_t damageSource = -1;
    std::vector<EffectRef> effects;
};

}  // namespace nf
