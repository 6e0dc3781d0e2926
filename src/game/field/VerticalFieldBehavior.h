#pragma once
// VerticalFieldBehavior: a strip one chunk wide that grows up and down as the view moves, with walls
// along its left and right sides; positions beyond the walls are refused.
//
// The chunks form a column (top chunk first). Init places the first chunk at the origin with its walls
// and no props; from the next frame on, every Update trims the top and then the bottom chunk when
// invisible, then grows one chunk up and one down when the view reaches past the column's ends. Pools:
// "Field Background" (chunks), "Field Left Border" / "Field Right Border" (walls, only when the
// templates are set), starting size 4 each. A chunk's walls stand at its position -+ (w, 0) and go back
// to their pools with it.
// w, h are the chunk's size and the strip's axis is the first chunk's x (both fixed at Init, so the
// answers never depend on which chunks happen to exist): ValidatePosition accepts axis - w/2 <= x <=
// axis + w/2 at any y; left and right outside tests against those lines, top and bottom never.
// A view that jumps clear of the whole column restarts it with one chunk on the cell under the view's
// centre (whole chunk heights from the origin); trimming never removes the last chunk.
// Fallback spawn: a random x on the strip, just beyond the view's top or bottom edge (even chance).
// Boss fences: a circle narrower than the strip is widened to w/2 x 1.1 and stands level with the player
// + offset when the player is inside it, else level with the player; a rectangle narrower than the strip
// is widened to w x 1.1; both are centred on the axis. Other fences stand at the player + offset.
#include "game/field/StripFieldBehavior.h"

namespace nf {

class VerticalFieldBehavior : public StripFieldBehavior {
public:
    explicit VerticalFieldBehavior(engine::Transform* root = nullptr);

    glm::vec2 GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) override;
};

}  // namespace nf
