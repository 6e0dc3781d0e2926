#pragma once
// EndlessFieldBehavior: ground that grows in all four directions as the view moves, and forgets what the
// view has left behind.
//
// The chunks form a grid of rows (top row first), each row left to right, all rows equally long. Init
// places one chunk at the origin without props; from the next frame on, every Update first trims (top
// row, left column, right column, bottom row - each only when the two chunks at its ends are both
// invisible), then grows (top, bottom, left, right - each when the view reaches past that edge of the
// grid), at most one row or column per side per frame. New chunks come from the pool "Background"
// (starting size 9) and get props.
// Nothing is refused on this field: ValidatePosition is always true, the outside tests always false.
// The fallback spawn position is the origin; a boss fence stands at the player + offset, unresized.
// Should the view jump clear of the whole grid (a teleport), growing one row at a time could never catch
// up (each new edge row is invisible and trimmed again), so the grid is started afresh: one chunk on the
// grid cell under the view's centre (cells are whole chunk sizes from the origin), with props. Trimming
// never removes the grid's last row or column, so growth always has an edge to build from.
#include <memory>
#include <vector>

#include "game/field/AbstractFieldBehavior.h"

namespace nf {

class EndlessFieldBehavior : public AbstractFieldBehavior {
public:
    explicit EndlessFieldBehavior(engine::Transform* root = nullptr) : AbstractFieldBehavior(root) {}

    void Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) override;
    void Update() override;
    void Clear() override;
    bool ValidatePosition(glm::vec2 position) override;
    glm::vec2 GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) override;
    glm::vec2 GetRandomPositionOnBorder() override;
    bool IsPointOutsideRight(glm::vec2 point, float& distance) override;
    bool IsPointOutsideLeft(glm::vec2 point, float& distance) override;
    bool IsPointOutsideTop(glm::vec2 point, float& distance) override;
    bool IsPointOutsideBottom(glm::vec2 point, float& distance) override;
    void RemovePropFromBossFence(BossFenceBehavior& fence) override;

    // The grid as it stands (tests, debugging): rows top first, chunks left to right.
    const std::vector<std::vector<StageChunkBehavior*>>& Chunks() const { return chunks; }
    int RowCount() const { return static_cast<int>(chunks.size()); }
    int ColumnCount() const { return chunks.empty() ? 0 : static_cast<int>(chunks.front().size()); }
    bool IsGrowing() const;

private:
    StageChunkBehavior* NewChunk(glm::vec2 position);
    void Trim();
    void Grow();
    bool GridOutOfView() const;
    void Reseed();
    std::unique_ptr<PoolComponent<StageChunkBehavior>> pool;
    std::vector<std::vector<StageChunkBehavior*>> chunks;
    int initFrame = 0;
    bool wait = false;
};

}  // namespace nf
