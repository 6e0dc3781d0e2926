#pragma once
// CharacterBehavior: the visual of a playable character, instantiated under the player. Drives the
// animation parameters ("Speed" number, "Defeat" and "Revive" triggers), facing (x scale -1 = left), the
// sprite's sorting order and the hit flash ("_Overlay" on a private copy of the sprite's material: to
// hitColor over 0.05 s and back over 0.05 s). A flash asked for while one runs is ignored (its onFinish
// is not called), so hits in quick succession make one flash.
#include <functional>

#include <glm/vec3.hpp>

#include "game/services/EasingCoroutine.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace nf {

class CharacterBehavior : public engine::Component {
public:
    static constexpr const char* kDefeatTrigger = "Defeat";
    static constexpr const char* kReviveTrigger = "Revive";
    static constexpr const char* kSpeedParameter = "Speed";
    static constexpr const char* kOverlayProperty = "_Overlay";
    static constexpr float kFlashHalfDuration = 0.05f;

    // ---- authored
    engine::SpriteRenderer* playerSpriteRenderer = nullptr;
    engine::Animator* animator = nullptr;
    engine::Color hitColor = engine::Color(1, 0.25f, 0.25f, 0.8f);

    void SetSpeed(float speed);
    void SetLocalScale(glm::vec3 scale);
    void PlayReviveAnimation();
    void PlayDefeatAnimation();
    void SetSortingOrder(int order);
    int GetSortingOrder() const;
    void FlashHit(std::function<void()> onFinish = nullptr);
    bool IsFlashing() const;

private:
    IEasingCoroutine damageFlash;
    std::function<void()> flashFinish;
};

}  // namespace nf
