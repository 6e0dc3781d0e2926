/*
 * Keeps an object at the player's position plus an offset.
 */
#include "game/flow/FollowPlayerBehavior.h"

#include "game/player/PlayerBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
engine::WeakRef<engine::Transform> player;
}

void FollowPlayerBehavior::SetPlayer(engine::Transform* p) { player = p; }
// A set player that has since been destroyed reads as null, so the lookup falls back to the
// stage's player.
engine::Transform* FollowPlayerBehavior::GetPlayer() {
    if (engine::Transform* p = player.Get()) return p;
    PlayerBehavior* stagePlayer = PlayerBehavior::Player();
    return stagePlayer ? &stagePlayer->GetTransform() : nullptr;
}

// Without a player the object stays where it is.
void FollowPlayerBehavior::LateUpdate() {
    if (engine::Transform* p = GetPlayer()) GetTransform().SetPosition(p->GetPosition() + offset);
}

}  // namespace nf
