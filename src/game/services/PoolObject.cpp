/*
 * Fills a pool with root-level copies of one template.
 */
#include "game/services/PoolObject.h"

namespace nf {

PoolObject::PoolObject(std::string_view name, const engine::Template& prefab, int startingSize)
    : Pool<engine::GameObject>(name, startingSize), prefab_(&prefab) {
    // Must run here: during the base constructor CreateEntity() is still pure virtual and prefab_
    // is unset.
    Populate(startingSize);
}

PoolObject::PoolObject(const engine::Template& prefab, int startingSize)
    : PoolObject(prefab.GetName(), prefab, startingSize) {}

engine::GameObject* PoolObject::CreateEntity() { return engine::Instantiate(*prefab_); }

}  // namespace nf
