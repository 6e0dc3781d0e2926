#include "game/field/HorizontalFieldBehavior.h"

#include <cmath>

#include "game/field/BossFenceBehavior.h"

namespace nf {

namespace {
// Grows along x; the top wall stands a chunk above, the bottom wall a chunk below.
const StripFieldBehavior::Layout kHorizontalLayout{
    0,
    "Horizontal",
    {"Field Top Border", &StageFieldData::TopPrefab, 1.f},
    {"Field Bottom Border", &StageFieldData::BottomPrefab, -1.f},
};
}  // namespace

HorizontalFieldBehavior::HorizontalFieldBehavior(engine::Transform* root) : StripFieldBehavior(kHorizontalLayout, root) {}

glm::vec2 HorizontalFieldBehavior::GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) {
    const glm::vec2 player = PlayerPosition();
    const float h = ChunkSize().y;
    if (auto* circle = dynamic_cast<CircleFenceBehavior*>(&fence)) {
        if (circle->Radius() < h * 0.5f) circle->SetRadiusOverride(h * 0.5f * 1.1f);
        // The offset's y is read as a height on the strip, not as a distance from the player.
        if (std::fabs(offset.y - player.y) < circle->Radius()) return {player.x, offset.y};
        return {player.x, Axis()};
    }
    if (auto* rect = dynamic_cast<RectFenceBehavior*>(&fence)) {
        if (h > rect->Height()) rect->SetSizeOverride(rect->Width(), h * 1.1f);
        return {player.x, Axis()};
    }
    return player + offset;
}

}  // namespace nf
