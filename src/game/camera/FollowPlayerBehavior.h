#pragma once
// FollowPlayerBehavior: keeps its object at a fixed offset from the player, every frame.
//
// "The player" is the transform given to SetPlayer: the stage scene's builder gives it the stage's player
// (demo scenes may give a stand-in). The reference is checked: once the player is destroyed this
// component simply stops moving its object. It moves after all frame updates, as the
// camera does, so a follower (the spotlight) and the view sit on the same player position every frame.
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
    void LateUpdate() override;
};

}  // namespace nf
