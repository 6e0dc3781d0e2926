#pragma once
// HorizontalFieldBehavior: the vertical strip turned by a quarter - a strip one chunk high that grows
// right and left, with walls along its top and bottom; positions above or below the walls are refused.
//
// The chunks form a row, rightmost chunk first. Update trims the rightmost then the leftmost invisible
// chunk, then grows right (new chunk first in the list) and left (appended). Pools: "Field Background",
// "Field Top Border" and "Field Bottom Border" (walls only when the templates are set), starting size 4.
// A chunk's walls stand at its position +- (0, h).
// The axis is the first chunk's y, fixed at Init: ValidatePosition accepts axis - h/2 <= y <= axis + h/2 at
// any x; top and bottom outside tests against those lines, left and right never.
// A view that jumps clear of the whole row restarts it with one chunk on the cell under the view's
// centre; trimming never removes the last chunk.
// Fallback spawn: a random y on the strip, just beyond the view's left or right edge (even chance).
// Boss fences: a circle lower than the strip is widened to h/2 x 1.1 and centred at (player x, offset y)
// when |offset y - player y| is below its radius, else at (player x, 0); a rectangle lower than the strip
// is heightened to h x 1.1 and centred at (player x, 0); other fences stand at the player + offset.
// (The circle rule reads the offset as an absolute height, unlike the vertical strip; kept as authored
// content expects it.)
#include "game/field/StripFieldBehavior.h"

namespace nf {

class HorizontalFieldBehavior : public StripFieldBehavior {
public:
    explicit HorizontalFieldBehavior(engine::Transform* root = nullptr);

    glm::vec2 GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) override;
};

}  // namespace nf
