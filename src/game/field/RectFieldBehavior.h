#pragma once
// RectFieldBehavior: a closed field - one chunk at the origin with walls on all four sides and corner
// pieces, nothing growing.
//
// Init instantiates the chunk template once (not pooled), then each wall and corner template that is set
// at (0, +-h), (+-w, 0) and (+-w, +-h), then scatters props on the chunk. ValidatePosition accepts the
// chunk's rectangle, edges included; the outside tests measure against its four bounds.
// Fallback spawn: a random direction d, then (clamp(d.x m, -w/2, w/2), clamp(d.y m, -h/2, h/2)) with
// m = max(w, h), from the chunk's position - on or near the rectangle's edge.
// Boss fences always stand at the origin and cover the field: a circle gets the radius
// sqrt((w/2)^2 + (h/2)^2) x 1.1, a rectangle the size (w x 1.1, h x 1.1).
#include <vector>

#include "game/field/AbstractFieldBehavior.h"
#include "platform/core/WeakRef.h"

namespace engine {
class GameObject;
}

namespace nf {

class RectFieldBehavior : public AbstractFieldBehavior {
public:
    explicit RectFieldBehavior(engine::Transform* root = nullptr) : AbstractFieldBehavior(root) {}

    void Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) override;
    void Update() override {}
    void Clear() override;
    bool ValidatePosition(glm::vec2 position) override;
    glm::vec2 GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) override;
    glm::vec2 GetRandomPositionOnBorder() override;
    bool IsPointOutsideRight(glm::vec2 point, float& distance) override;
    bool IsPointOutsideLeft(glm::vec2 point, float& distance) override;
    bool IsPointOutsideTop(glm::vec2 point, float& distance) override;
    bool IsPointOutsideBottom(glm::vec2 point, float& distance) override;
    void RemovePropFromBossFence(BossFenceBehavior& fence) override;

    StageChunkBehavior* Chunk() const { return chunk.Get(); }
    int BorderCount() const { return static_cast<int>(borders.size()); }
    engine::GameObject* BorderAt(int i) const { return borders[static_cast<size_t>(i)].Get(); }

private:
    engine::WeakRef<StageChunkBehavior> chunk;
    std::vector<engine::WeakRef<engine::GameObject>> borders;
    glm::vec2 center{0.f};
    glm::vec2 size{0.f};
};

}  // namespace nf
