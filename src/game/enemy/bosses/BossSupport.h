#pragma once
// What the bosses share: where the arena lets them go, the player's position, rotations in the plane.
//
// ArenaPoint draws a destination with the active fence's GetRandomPointInside (the boss picks its targets
// inside the arena); with no fence standing it is a point within `fallbackRadius` of the player. Arena-
// Accepts is the field's check with the fence (StageFieldManager::ValidatePosition, withFence true); with
// no field everything is accepted.
#include <glm/vec2.hpp>

namespace nf::bosses {

glm::vec2 PlayerPosition();        // (0, 0) without a player
glm::vec2 PlayerCenterPosition();  // the body's centre; (0, 0) without a player
glm::vec2 ArenaPoint(float offset, float fallbackRadius = 4.f);
bool ArenaAccepts(glm::vec2 position, glm::vec2 offset);
bool FenceStands();
// v turned counter-clockwise by `degrees` about the view axis.
glm::vec2 Rotate(glm::vec2 v, float degrees);
// The unit vector along v; zero when v is shorter than 0.00001.
glm::vec2 Normalised(glm::vec2 v);

}  // namespace nf::bosses
