#pragma once
// SpriteRendererExtensions: small helpers on sprite renderers used all over the game.
#include "platform/render/SpriteRenderer.h"

namespace nf::SpriteRendererExtensions {

// Sets the colour's alpha, keeping red, green and blue; returns the renderer for chaining.
inline engine::SpriteRenderer& SetAlpha(engine::SpriteRenderer& renderer, float alpha) {
    renderer.SetColor(renderer.GetColor().WithAlpha(alpha));
    return renderer;
}

}  // namespace nf::SpriteRendererExtensions
