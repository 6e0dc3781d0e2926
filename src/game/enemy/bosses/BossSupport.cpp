/*
 * Answers the bosses' questions about the player and the arena, and does their plane vector maths.
 * Nothing is cached: the player, field and fence are looked up on each call, so the answers follow
 * a fence that appears or goes during a fight.
 */
#include "game/enemy/bosses/BossSupport.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/field/BossFenceBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/player/PlayerBehavior.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace nf::bosses {

// Reads the transform's position, which is a separate query from the body centre below.
glm::vec2 PlayerPosition() {
    PlayerBehavior* player = PlayerBehavior::Player();
    if (!player) return {0, 0};
    const glm::vec3 p = player->GetTransform().GetPosition();
    return {p.x, p.y};
}

glm::vec2 PlayerCenterPosition() { return PlayerBehavior::CenterPosition(); }

bool FenceStands() {
    StageFieldManager* field = StageFieldManager::Instance();
    return field && field->Fence();
}

// The offset matters only with a fence; the fallback ignores it and scatters round the player's
// position.
glm::vec2 ArenaPoint(float offset, float fallbackRadius) {
    StageFieldManager* field = StageFieldManager::Instance();
    if (BossFenceBehavior* fence = field ? field->Fence() : nullptr) return fence->GetRandomPointInside(offset);
    return PlayerPosition() + engine::Random::InsideUnitCircle() * fallbackRadius;
}

bool ArenaAccepts(glm::vec2 position, glm::vec2 offset) {
    StageFieldManager* field = StageFieldManager::Instance();
    return !field || field->ValidatePosition(position, offset, true);
}

// Counter-clockwise: (1, 0) by 90 degrees becomes (0, 1).
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float a = glm::radians(degrees);
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The threshold avoids dividing by a length near zero, so callers must expect a zero vector.
glm::vec2 Normalised(glm::vec2 v) {
    const float length = glm::length(v);
    return length <= 0.00001f ? glm::vec2(0, 0) : v / length;
}

}  // namespace nf::bosses
