#pragma once
// StripFieldBehavior: the endless strip one chunk across that grows both ways along one axis, with walls
// on its two long sides - the common body of the vertical and the horizontal strip.
//
// The chunks form a line, the chunk furthest along the axis first. Init places the first chunk at the
// origin with its walls and no props; from the next frame on, every Update trims the first and then the
// last chunk when invisible, then grows one chunk at the front and one at the back when the view reaches
// past the line's ends. Pools: "Field Background" (chunks) and the two wall pools the layout names (only
// when their templates are set), starting size 4 each. A chunk's walls stand one chunk across from it
// and go back to their pools with it.
// The chunk size and the strip's axis (the first chunk's coordinate across the strip) are fixed at Init,
// so the answers never depend on which chunks happen to exist: ValidatePosition accepts axis -+ half the
// chunk across the strip at any point along it; the outside tests on the long sides test against those
// lines, the ends never report outside.
// A view that jumps clear of the whole line restarts it with one chunk on the cell under the view's
// centre (whole chunk lengths from the origin); trimming never removes the last chunk.
// Fallback spawn: a random point across the strip, just beyond the view's edge at either end (even chance).
// Boss fences are placed by each strip (they read the offset differently).
#include <memory>
#include <vector>

#include "game/field/AbstractFieldBehavior.h"
#include "game/services/PoolObject.h"

namespace nf {

class StripFieldBehavior : public AbstractFieldBehavior {
public:
    // How one strip is laid out: the axis it grows along (0 = x, 1 = y) and its two walls, each with its
    // pool name, its template in the field data and the side it stands on across the strip (+1 or -1).
    struct Wall {
        const char* poolName;
        const engine::Template* (StageFieldData::*prefab)() const;
        float side;
    };
    struct Layout {
        int along;
        const char* logName;
        Wall first;
        Wall second;
    };

    StripFieldBehavior(const Layout& layout, engine::Transform* root) : AbstractFieldBehavior(root), layout(layout) {}

    void Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) override;
    void Update() override;
    void Clear() override;
    bool ValidatePosition(glm::vec2 position) override;
    glm::vec2 GetRandomPositionOnBorder() override;
    bool IsPointOutsideRight(glm::vec2 point, float& distance) override;
    bool IsPointOutsideLeft(glm::vec2 point, float& distance) override;
    bool IsPointOutsideTop(glm::vec2 point, float& distance) override;
    bool IsPointOutsideBottom(glm::vec2 point, float& distance) override;
    void RemovePropFromBossFence(BossFenceBehavior& fence) override;

    const std::vector<StageChunkBehavior*>& Chunks() const { return chunks; }
    glm::vec2 ChunkSize() const { return size; }
    float Axis() const { return axis; }

private:
    int Across() const { return 1 - layout.along; }
    StageChunkBehavior* NewChunk(glm::vec2 position, bool withProps);
    // Whether the point lies past the wall on `side` (+1 or -1) across the strip, and how far.
    bool IsPointOutsideSide(glm::vec2 point, float side, float& distance) const;

    const Layout layout;
    std::unique_ptr<PoolComponent<StageChunkBehavior>> backgroundPool;
    std::unique_ptr<PoolObject> firstWallPool;
    std::unique_ptr<PoolObject> secondWallPool;
    std::vector<StageChunkBehavior*> chunks;
    glm::vec2 size{0.f};
    float axis = 0.f;
    int initFrame = 0;
    bool wait = false;
};

}  // namespace nf
