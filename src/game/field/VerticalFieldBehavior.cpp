/*
 * Gives the shared strip code its upright layout and picks a boss position on the strip's axis,
 * widening circle and rectangle fences that would not span it.
 */
#include "game/field/VerticalFieldBehavior.h"

#include <glm/geometric.hpp>

#include "game/field/BossFenceBehavior.h"

namespace nf {

namespace {
// Grows along y; the left wall stands a chunk to the left, the right wall a chunk to the right.
const StripFieldBehavior::Layout kVerticalLayout{
    1,
    "Vertical",
    {"Field Left Border", &StageFieldData::LeftPrefab, -1.f},
    {"Field Right Border", &StageFieldData::RightPrefab, 1.f},
};
}  // namespace

VerticalFieldBehavior::VerticalFieldBehavior(engine::Transform* root) : StripFieldBehavior(kVerticalLayout, root) {}

glm::vec2 VerticalFieldBehavior::GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) {
    const glm::vec2 player = PlayerPosition();
    const float y0 = player.y + offset.y;
    const float w = ChunkSize().x;
    const float axis = Axis();
    if (auto* circle = dynamic_cast<CircleFenceBehavior*>(&fence)) {
        // With a chunk 10 wide, a radius of 4 is below 5 and is overridden to 5.5. This precedes
        // the distance test, which asks for the radius again.
        if (circle->Radius() < w * 0.5f) circle->SetRadiusOverride(w * 0.5f * 1.1f);
        const glm::vec2 proposed(axis, y0);
        if (glm::distance(player, proposed) < circle->Radius()) return proposed;
        // Level with the player the gap is purely sideways, so a large offset.y cannot put the
        // player outside the circle.
        return {axis, player.y};
    }
    if (auto* rect = dynamic_cast<RectFenceBehavior*>(&fence)) {
        if (w > rect->Width()) rect->SetSizeOverride(w * 1.1f, rect->Height());
        return {axis, y0};
    }
    return {player.x + offset.x, y0};
}

}  // namespace nf
