#pragma once
// AbstractFieldBehavior: the common part of the field kinds - the data, the prop pools and the scattering
// of props on new chunks.
//
// Init (called by every kind's own Init first) keeps the data and the flag and, when props are wanted,
// makes one unnamed pool per propChances entry (same order) with starting size maxAmount x 9.
// SpawnProp(chunk), for each entry in order: u uniform in [0, 1]; when chance > u x 100, n = round((maxAmount
// - 1) x v + 1) with v uniform in [0, 1] and halves going to the even neighbour, so 1 <= n <= maxAmount;
// n props from that entry's pool are added to the chunk. Draw order (u, v, then x and y per prop) is
// fixed, so a seeded run scatters the same props.
//
// The kinds also share PlayerPosition(): the player's position as StageFieldManager knows it.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/field/IFieldBehavior.h"
#include "game/field/StageFieldData.h"
#include "game/field/PropBehavior.h"
#include "game/field/StageChunkBehavior.h"
#include "game/services/PoolComponent.h"

namespace engine {
class Transform;
}

namespace nf {

class AbstractFieldBehavior : public IFieldBehavior {
public:
    void Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) override;

    const StageFieldData* Data() const { return data.get(); }
    bool SpawnsProps() const { return spawnProp; }
    // The prop pools, one per propChances entry (empty when props are off).
    const std::vector<std::unique_ptr<PoolComponent<PropBehavior>>>& PropPools() const { return propPools; }

protected:
    // Where new pooled copies go (the manager's object keeps the hierarchy tidy); may be null.
    explicit AbstractFieldBehavior(engine::Transform* root) : root(root) {}
    void SpawnProp(StageChunkBehavior& chunk);
    static glm::vec2 PlayerPosition();
    engine::Transform* Root() const;

private:
    std::shared_ptr<const StageFieldData> data;
    bool spawnProp = false;
    std::vector<std::unique_ptr<PoolComponent<PropBehavior>>> propPools;
    engine::WeakRef<engine::Transform> root;
};

}  // namespace nf
