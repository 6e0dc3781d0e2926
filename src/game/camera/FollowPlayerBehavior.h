#pragma once
// FollowPlayerBehavior: keeps its object at a fixed offset from the player, every frame.
//
// "The player" is whatever transform was last given to SetPlayer (the player's behaviour registers its
// centre there when it is created; until then any object can stand in, e.g. in demo scenes). The reference
// is checked: once the player is destroyed this component simply stops moving its object.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Transform;
}

namespace nf {

class FollowPlayerBehavior : public engine::Component {
public:
    glm::vec3 offset{0.f};

    static void SetPlayer(engine::Transform* player);
    static engine::Transform* GetPlayer();

protected:
    void Update() override;
};

}  // namespace nf
