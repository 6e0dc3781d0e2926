#pragma once
// IFieldBehavior: what every field kind (endless, vertical strip, horizontal strip, closed rectangle)
// answers. StageFieldManager owns one and forwards to it; nothing else holds a field.
//
// Positions are world x, y. The outside tests report how far the point lies beyond that side of the
// field (0 when it does not); a side the field does not close always answers false with distance 0.
#include <memory>

#include <glm/vec2.hpp>

namespace nf {

class BossFenceBehavior;
class StageFieldData;

class IFieldBehavior {
public:
    virtual ~IFieldBehavior() = default;

    // Builds the first ground pieces (the data must carry a background template).
    virtual void Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) = 0;
    // Per-frame growth and trimming around the view.
    virtual void Update() = 0;
    // Releases the field's objects.
    virtual void Clear() = 0;
    // The position lies on the field.
    virtual bool ValidatePosition(glm::vec2 position) = 0;
    // Where a boss fence is centred; may resize the fence to the field.
    virtual glm::vec2 GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) = 0;
    // A fallback spawn position (on or just beyond the field's edge, or ahead of the view).
    virtual glm::vec2 GetRandomPositionOnBorder() = 0;
    virtual bool IsPointOutsideRight(glm::vec2 point, float& distance) = 0;
    virtual bool IsPointOutsideLeft(glm::vec2 point, float& distance) = 0;
    virtual bool IsPointOutsideTop(glm::vec2 point, float& distance) = 0;
    virtual bool IsPointOutsideBottom(glm::vec2 point, float& distance) = 0;
    // Dissolves the props that lie inside the fence.
    virtual void RemovePropFromBossFence(BossFenceBehavior& fence) = 0;
};

}  // namespace nf
