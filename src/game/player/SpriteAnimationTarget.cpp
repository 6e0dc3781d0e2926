/*
 * Passes sprite names and colours on to the SpriteRenderer of its object, answering names seen
 * before from a small list searched in order and asking the atlas only for new ones.
 */
#include "game/player/SpriteAnimationTarget.h"

#include "platform/core/GameObject.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

engine::SpriteRenderer* SpriteAnimationTarget::Renderer() { return GetComponent<engine::SpriteRenderer>(); }

void SpriteAnimationTarget::SetAnimatedSprite(std::string_view spriteName) {
    engine::SpriteRenderer* r = Renderer();
    if (!r) return;
    for (auto& [name, sprite] : cache) {
        if (name == spriteName) {
            if (sprite) r->SetSprite(sprite);
            current = name;
            return;
        }
    }
    std::shared_ptr<const engine::Sprite> sprite = engine::Atlas::Find(spriteName);
    // A failed lookup is cached as null too, so the atlas is not asked again; the name still
    // becomes current although the picture stays.
    cache.emplace_back(std::string(spriteName), sprite);
    if (sprite) r->SetSprite(sprite);
    current = std::string(spriteName);
}

void SpriteAnimationTarget::SetAnimatedColor(const engine::Color& color) {
    if (engine::SpriteRenderer* r = Renderer()) r->SetColor(color);
}

}  // namespace nf
