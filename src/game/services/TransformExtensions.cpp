/*
 * Puts a transform back to its neutral placement, in local or in world space, by changing the
 * caller's object in place and handing back the same reference.
 */
#include "game/services/TransformExtensions.h"

#include "platform/core/Transform.h"

namespace nf::TransformExtensions {

engine::Transform& ResetLocal(engine::Transform& transform) {
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(0.0f);
    transform.SetLocalScale(glm::vec3(1.0f));
    return transform;
}

engine::Transform& ResetGlobal(engine::Transform& transform) {
    transform.SetPosition(glm::vec3(0.0f));
    transform.SetRotation(0.0f);
    transform.SetLocalScale(glm::vec3(1.0f));
    return transform;
}

}  // namespace nf::TransformExtensions
