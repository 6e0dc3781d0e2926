#pragma once
// Small helpers the bosses' pieces (holes, mines, orbs) share.
#include <glm/vec2.hpp>

namespace engine {
class Collider2D;
}

namespace nf::bosses {

// The collider is the player's body (the one the player's own contacts use), not anything else of it.
bool IsPlayerBody(const engine::Collider2D& collider);
// The up vector (0, 1) turned counter-clockwise by `degrees` about the view axis.
glm::vec2 TurnedUp(float degrees);
// The quadratic Bezier point of a lobbed piece: lerp(lerp(a, b, t), lerp(b, c, t), t), t clamped to 0..1.
glm::vec2 Bezier(glm::vec2 a, glm::vec2 b, glm::vec2 c, float t);

}  // namespace nf::bosses
