#pragma once
// PoolsManager: the stage's named scene-object pools, built from an authored list when the component is
// created and found by the text hash of their name (the stage scene's builder gives the list; it holds at
// least "Warning Circle").
//
// Pools are created in list order; a later entry whose name hashes the same replaces the earlier one in
// the map. An entry without a template is skipped with an error. Unknown names give nullptr and create
// nothing. The pools live as long as the component; their copies belong to the scene and go with it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/services/PoolObject.h"
#include "platform/core/Component.h"

namespace nf {

struct PoolData {
    std::string name;
    const engine::Template* prefab = nullptr;
    int32_t size = 0;  // starting size (the pool holds size + 1 copies)
};

class PoolsManager : public engine::Component {
public:
    PoolsManager() = default;
    explicit PoolsManager(std::vector<PoolData> preloadedPools) : preloadedPools(std::move(preloadedPools)) {}

    PoolObject* GetPool(std::string_view name) const;
    PoolObject* GetPool(int32_t hash) const;
    engine::GameObject* GetEntity(std::string_view name) const;
    engine::GameObject* GetEntity(int32_t hash) const;
    template <class T>
    T* GetEntity(std::string_view name) const {
        PoolObject* p = GetPool(name);
        return p ? p->GetEntity<T>() : nullptr;
    }
    template <class T>
    T* GetEntity(int32_t hash) const {
        PoolObject* p = GetPool(hash);
        return p ? p->GetEntity<T>() : nullptr;
    }

    int PoolCount() const { return static_cast<int>(pools.size()); }

    // Authored list; read when the component is created (set it through the constructor, or before the
    // object is first activated).
    std::vector<PoolData> preloadedPools;

protected:
    void Awake() override;

private:
    std::unordered_map<int32_t, std::unique_ptr<PoolObject>> pools;
};

}  // namespace nf
