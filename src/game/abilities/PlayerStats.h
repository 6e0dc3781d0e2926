#pragma once
// PlayerStats: the player's numbers as abilities read them - the live PlayerBehavior's, or the neutral
// values (multipliers 1, damage 1, centre at the origin, looking right) while no player exists (a test
// scene, the last frame of a stage being torn down). Internal to the abilities.
#include <glm/vec2.hpp>

#include "game/player/PlayerBehavior.h"

namespace nf::PlayerStats {

inline float Damage() {
    const PlayerBehavior* p = PlayerBehavior::Player();
    return p ? p->Damage() : 1.0f;
}
inline float CooldownMultiplier() {
    const PlayerBehavior* p = PlayerBehavior::Player();
    return p ? p->CooldownMultiplier() : 1.0f;
}
inline float SizeMultiplier() {
    const PlayerBehavior* p = PlayerBehavior::Player();
    return p ? p->SizeMultiplier() : 1.0f;
}
inline float DurationMultiplier() {
    const PlayerBehavior* p = PlayerBehavior::Player();
    return p ? p->DurationMultiplier() : 1.0f;
}
inline float ProjectileSpeedMultiplier() {
    const PlayerBehavior* p = PlayerBehavior::Player();
    return p ? p->ProjectileSpeedMultiplier() : 1.0f;
}
inline glm::vec2 LookDirection() {
    const PlayerBehavior* p = PlayerBehavior::Player();
    return p ? p->LookDirection() : glm::vec2(1, 0);
}
inline glm::vec2 CenterPosition() { return PlayerBehavior::CenterPosition(); }

}  // namespace nf::PlayerStats
