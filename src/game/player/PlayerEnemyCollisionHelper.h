#pragma once
// PlayerEnemyCollisionHelper: sits on the player's child object that carries the trigger collider and
// forwards its contacts to the player instance (CheckTriggerEnter2D / CheckTriggerExit2D).
#include "platform/core/Component.h"

namespace nf {

class PlayerEnemyCollisionHelper final : public engine::Component {
protected:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};

}  // namespace nf
