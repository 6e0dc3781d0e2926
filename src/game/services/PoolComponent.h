#pragma once
// PoolComponent<T>: a pool of template copies handing out their component T (see Pool.h for the rules).
//
// Owned by the gameplay class that needs it (a spawner per enemy kind, a boss for its projectiles...).
// New copies are created as children of `parent` when one was given (then they are never marked
// persistent), else at the root of the scene being built or the active scene, and marked to survive scene
// loads when dontDestroyOnLoad is set. If a given parent has since been destroyed, new copies go to the
// root and are not marked persistent either.
// The template must carry a T; if it does not, the copy is destroyed, an error is logged and GetEntity()
// returns nullptr.
#include <string>
#include <string_view>

#include "game/services/Pool.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace nf {

template <class T>
class PoolComponent : public Pool<T> {
public:
    PoolComponent(std::string_view name, const engine::Template& prefab, int startingSize,
                  engine::Transform* parent = nullptr, bool dontDestroyOnLoad = false)
        : Pool<T>(name, startingSize), prefab_(&prefab), parent_(parent), dontDestroyOnLoad_(dontDestroyOnLoad) {
        this->Populate(startingSize);
    }
    PoolComponent(const engine::Template& prefab, int startingSize, engine::Transform* parent = nullptr,
                  bool dontDestroyOnLoad = false)
        : PoolComponent(prefab.GetName(), prefab, startingSize, parent, dontDestroyOnLoad) {}

    const engine::Template& Prefab() const { return *prefab_; }

protected:
    T* CreateEntity() override {
        engine::Transform* parent = parent_.Get();
        engine::GameObject* copy = engine::Instantiate(*prefab_, parent);
        if (!copy) return nullptr;
        T* component = copy->GetComponent<T>();
        if (!component) {
            engine::Log::Error("Pool: template \"{}\" has no component of the pooled type", prefab_->GetName());
            engine::Destroy(copy);
            return nullptr;
        }
        if (dontDestroyOnLoad_ && parent_.IsUnset()) engine::DontDestroyOnLoad(copy);
        return component;
    }

private:
    const engine::Template* prefab_;
    engine::WeakRef<engine::Transform> parent_;
    bool dontDestroyOnLoad_;
};

}  // namespace nf
