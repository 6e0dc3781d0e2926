#pragma once
// IEnemyDamageSource: what an enemy needs from a player damage source that touches it (the player's
// projectiles and damage pieces). The ability framework's ProjectileBehavior implements it; an enemy
// that begins touching an object carrying one takes PlayerBehavior::Damage x DamageMultiplier and, if it
// survives, is knocked back (when the source has knock-back) and receives the source's effects.
#include <cstdint>
#include <vector>

#include "game/enemy/EnemyEffect.h"

namespace nf {

class IEnemyDamageSource {
public:
    virtual ~IEnemyDamageSource() = default;
    virtual float DamageMultiplier() const = 0;
    virtual bool HasKickBack() const = 0;
    virtual const std::vector<EffectRef>& Effects() const = 0;
    // Who deals the hit, for the damage tally (DamageTally.h): an ability type's number, or
    // DamageTally::kOther (-1) for a source that does not say.
    virtual int32_t DamageSource() const { return -1; }
};

}  // namespace nf
