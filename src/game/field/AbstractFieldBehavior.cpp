/*
 * Holds the stage data and turns its prop entries into pools, from which SpawnProp fills a chunk.
 * Init must run first, since entry i is served by pool i.
 */
#include "game/field/AbstractFieldBehavior.h"

#include "game/field/PropBehavior.h"
#include "game/field/StageChunkBehavior.h"
#include "game/field/StageFieldManager.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace nf {

void AbstractFieldBehavior::Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProps) {
    data = std::move(stageFieldData);
    spawnProp = spawnProps;
    // Cleared before the early return, so a repeated Init without props leaves no old pools
    // behind.
    propPools.clear();
    if (!spawnProp || !data) return;
    for (const StagePropData& entry : data->PropChances()) {
        // An unnamed pool (the template's name is only a label) with room for nine chunks' worth.
        propPools.push_back(std::make_unique<PoolComponent<PropBehavior>>(
            "", *entry.Prefab(), entry.MaxAmount() * 9, Root()));
    }
}

void AbstractFieldBehavior::SpawnProp(StageChunkBehavior& chunk) {
    if (!spawnProp || !data) return;
    const std::vector<StagePropData>& entries = data->PropChances();
    for (size_t i = 0; i < entries.size() && i < propPools.size(); ++i) {
        const StagePropData& entry = entries[i];
        const float u = engine::Random::Value();
        // A chance of 30 passes for u = 0.2 (20) and fails for u = 0.3 or more; a chance of 0
        // never passes.
        if (!(entry.Chance() > u * 100.f)) continue;
        const float v = engine::Random::Value();
        // For a maximum of 4 and v = 0.5: 3 x 0.5 + 1 = 2.5, rounded to 2.
        const int n = engine::RoundToInt(static_cast<float>(entry.MaxAmount() - 1) * v + 1.f);
        for (int k = 0; k < n; ++k) chunk.AddProp(propPools[i]->GetEntity());
    }
}

glm::vec2 AbstractFieldBehavior::PlayerPosition() { return StageFieldManager::PlayerPosition(); }

engine::Transform* AbstractFieldBehavior::Root() const { return root.Get(); }

}  // namespace nf
