#pragma once
// PoolObject: a pool of plain scene objects copied from a template, created at the root of the scene
// being built or the active scene (see Pool.h for the rules). PoolsManager builds its named pools from
// these.
#include <string_view>

#include "game/services/Pool.h"
#include "platform/core/Template.h"

namespace nf {

class PoolObject : public Pool<engine::GameObject> {
public:
    PoolObject(std::string_view name, const engine::Template& prefab, int startingSize);
    PoolObject(const engine::Template& prefab, int startingSize);

    using Pool<engine::GameObject>::GetEntity;
    // GetEntity(), then the copy's component of type T (nullptr when it has none).
    template <class T>
    T* GetEntity() {
        engine::GameObject* go = GetEntity();
        return go ? go->GetComponent<T>() : nullptr;
    }

    const engine::Template& Prefab() const { return *prefab_; }

protected:
    engine::GameObject* CreateEntity() override;

private:
    const engine::Template* prefab_;
};

}  // namespace nf
