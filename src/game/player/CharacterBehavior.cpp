/*
 * Forwards speed, triggers, scale and sorting order to the character's engine components, and runs
 * the hit flash as two chained colour fades. FlashHit starts the first fade, whose finish callback
 * starts the second, whose finish callback calls the caller's onFinish. The damageFlash handle is
 * replaced for the second fade, so IsFlashing covers both halves. Calls that need an unset
 * animator or sprite renderer do nothing.
 */
#include "game/player/CharacterBehavior.h"

#include "game/services/EasingExtensions.h"
#include "game/services/RenderEasingExtensions.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

void CharacterBehavior::SetSpeed(float speed) {
    if (animator) animator->SetFloat(kSpeedParameter, speed);
}

void CharacterBehavior::SetLocalScale(glm::vec3 scale) { GetTransform().SetLocalScale(scale); }

void CharacterBehavior::PlayReviveAnimation() {
    if (animator) animator->SetTrigger(kReviveTrigger);
}

void CharacterBehavior::PlayDefeatAnimation() {
    if (animator) animator->SetTrigger(kDefeatTrigger);
}

void CharacterBehavior::SetSortingOrder(int order) {
    if (playerSpriteRenderer) playerSpriteRenderer->SetSortingOrder(order);
}

int CharacterBehavior::GetSortingOrder() const { return playerSpriteRenderer ? playerSpriteRenderer->GetSortingOrder() : 0; }

bool CharacterBehavior::IsFlashing() const { return EasingExtensions::ExistsAndActive(damageFlash); }

void CharacterBehavior::FlashHit(std::function<void()> onFinish) {
    // Without a sprite renderer onFinish is dropped too, so callers must not rely on it being
    // called.
    if (IsFlashing() || !playerSpriteRenderer) return;
    // The character's material is its own (one player), so the flash writes a private copy directly.
    playerSpriteRenderer->GetMaterial();
    const std::shared_ptr<engine::Material>& material = playerSpriteRenderer->GetSharedMaterial();
    const int overlay = engine::MaterialProperties::OverlayId();
    // Same red, green and blue as hitColor with alpha 0, so the fade changes opacity only: with
    // the default colour, alpha goes from 0 to 0.8 and back.
    const engine::Color transparent = hitColor.WithAlpha(0);
    material->SetColor(overlay, transparent);
    flashFinish = std::move(onFinish);
    engine::WeakRef<CharacterBehavior> self(this);
    damageFlash = EasingExtensions::DoColor(material, overlay, hitColor, kFlashHalfDuration, 0, *this)
                      .SetOnFinish([self, transparent] {
                          // The fade's callback may outlive the character, so it goes through the
                          // weak reference and ends quietly when the character is gone.
                          CharacterBehavior* c = self.Get();
                          if (!c || !c->playerSpriteRenderer) return;
                          c->damageFlash = EasingExtensions::DoColor(c->playerSpriteRenderer->GetSharedMaterial(),
                                                                     engine::MaterialProperties::OverlayId(), transparent,
                                                                     kFlashHalfDuration, 0, *c)
                                               .SetOnFinish([self] {
                                                   CharacterBehavior* c2 = self.Get();
                                                   if (!c2) return;
                                                   // The callback is moved out and the field cleared
                                                   // before the call, so a flash requested from inside
                                                   // it cannot have its own callback erased. Nothing
                                                   // touches the character afterwards.
                                                   std::function<void()> done = std::move(c2->flashFinish);
                                                   c2->flashFinish = nullptr;
                                                   if (done) done();
                                               });
                      });
}

}  // namespace nf
