#pragma once
// What hurts the player, as the player sees it. The enemies implement these - an enemy's body, an enemy's
// shot - and the player finds them on what it touches, so the player never needs to know what an enemy is.
// - IPlayerContactHazard: hurts when the touch begins and again every enemyInsideDamageInterval while
//   it stays; says when it stops hurting for good (an enemy's death), which also ends the touch.
// - IPlayerShotHazard: hurts once, when it arrives.
#include <cstdint>
#include <functional>

namespace nf {

class IPlayerContactHazard {
public:
    virtual ~IPlayerContactHazard() = default;
    virtual float ContactDamage() const = 0;
    // Game time of the last contact hit; the player writes it (one clock per hazard).
    virtual float LastContactHitTime() const = 0;
    virtual void SetLastContactHitTime(float time) = 0;
    // `ended` runs once when the hazard stops hurting for good; the id undoes the subscription.
    virtual uint64_t SubscribeEnded(std::function<void()> ended) = 0;
    virtual void UnsubscribeEnded(uint64_t id) = 0;
};

class IPlayerShotHazard {
public:
    virtual ~IPlayerShotHazard() = default;
    virtual float ShotDamage() const = 0;
};

}  // namespace nf
