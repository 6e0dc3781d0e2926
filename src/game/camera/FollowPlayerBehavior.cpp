/*
 * Holds one player transform shared by all followers, and after the frame's updates places each
 * follower at that position plus its own offset.
 */
#include "game/camera/FollowPlayerBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
engine::WeakRef<engine::Transform> player;
}

void FollowPlayerBehavior::SetPlayer(engine::Transform* p) { player = p; }
engine::Transform* FollowPlayerBehavior::GetPlayer() { return player.Get(); }

void FollowPlayerBehavior::LateUpdate() {
    if (engine::Transform* p = GetPlayer()) GetTransform().SetPosition(p->GetPosition() + offset);
}

}  // namespace nf
