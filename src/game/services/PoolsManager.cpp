/*
 * Turns the authored list into a map of pools keyed by name hash and answers lookups from that
 * map, so a lookup made before Awake() finds nothing.
 */
#include "game/services/PoolsManager.h"

#include "platform/core/Log.h"
#include "platform/core/TextHash.h"

namespace nf {

void PoolsManager::Awake() {
    pools.clear();
    for (const PoolData& data : preloadedPools) {
        if (!data.prefab) {
            engine::Log::Error("PoolsManager: pool \"{}\" has no template; skipped", data.name);
            continue;
        }
        // On a repeated hash the assignment destroys the earlier PoolObject but not its copies,
        // which stay inactive in the scene.
        pools[engine::TextHash(data.name)] = std::make_unique<PoolObject>(data.name, *data.prefab, data.size);
    }
}

PoolObject* PoolsManager::GetPool(std::string_view name) const { return GetPool(engine::TextHash(name)); }

PoolObject* PoolsManager::GetPool(int32_t hash) const {
    auto it = pools.find(hash);
    return it == pools.end() ? nullptr : it->second.get();
}

engine::GameObject* PoolsManager::GetEntity(std::string_view name) const { return GetEntity(engine::TextHash(name)); }

engine::GameObject* PoolsManager::GetEntity(int32_t hash) const {
    PoolObject* p = GetPool(hash);
    return p ? p->GetEntity() : nullptr;
}

}  // namespace nf
