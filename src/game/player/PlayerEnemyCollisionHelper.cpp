/*
 * Passes trigger contacts to the current player, looked up anew for each one; without a live
 * player the contact is dropped.
 */
#include "game/player/PlayerEnemyCollisionHelper.h"

#include "game/player/PlayerBehavior.h"

namespace nf {

void PlayerEnemyCollisionHelper::OnTriggerEnter2D(engine::Collider2D& other) {
    if (PlayerBehavior* p = PlayerBehavior::Player()) p->CheckTriggerEnter2D(other);
}

void PlayerEnemyCollisionHelper::OnTriggerExit2D(engine::Collider2D& other) {
    if (PlayerBehavior* p = PlayerBehavior::Player()) p->CheckTriggerExit2D(other);
}

}  // namespace nf
