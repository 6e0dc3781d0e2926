#pragma once
// SpriteAnimationTarget: lets an animator set the sprite (by atlas name) and colour of the SpriteRenderer
// on the same object. Sprites are looked up once per name and cached, so a walk cycle costs no lookups
// after its first pass; a name missing from the atlas leaves the current sprite (the atlas warns once).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatedSpriteTarget.h"
#include "platform/core/Component.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

namespace nf {

class SpriteAnimationTarget final : public engine::Component, public engine::IAnimatedSpriteTarget {
public:
    void SetAnimatedSprite(std::string_view spriteName) override;
    void SetAnimatedColor(const engine::Color& color) override;
    const std::string& CurrentSpriteName() const { return current; }

private:
    engine::SpriteRenderer* Renderer();
    std::vector<std::pair<std::string, std::shared_ptr<const engine::Sprite>>> cache;
    std::string current;
};

}  // namespace nf
