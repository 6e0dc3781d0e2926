/*
 * Stateless helpers that recognise the player's body by its collision helper component and compute
 * directions and curve points for boss pieces.
 */
#include "game/enemy/bosses/BossPieces.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "game/player/PlayerBehavior.h"
#include "game/player/PlayerEnemyCollisionHelper.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"

namespace nf::bosses {

bool IsPlayerBody(const engine::Collider2D& collider) {
    engine::GameObject& object = collider.GetGameObject();
    return object.GetComponent<PlayerEnemyCollisionHelper>() != nullptr;
}

// Rotating (0, 1) leaves only these two terms; 90 degrees gives (-1, 0).
glm::vec2 TurnedUp(float degrees) {
    const float a = glm::radians(degrees);
    return {-std::sin(a), std::cos(a)};
}

// At t = 0.5 the result is a/4 + b/2 + c/4, so the curve is pulled towards b without reaching it.
glm::vec2 Bezier(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const glm::vec2 ab = a + (b - a) * t;
    const glm::vec2 bc = b + (c - b) * t;
    return ab + (bc - ab) * t;
}

}  // namespace nf::bosses
