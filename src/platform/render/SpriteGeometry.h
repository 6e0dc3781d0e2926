#pragma once
// SpriteGeometry: the quads of a sprite in its three draw modes, and axis-aligned world bounds.
//
// Simple draws the sprite at its own size (pixels / pixels-per-unit). Sliced stretches it to a drawn size
// keeping its borders (corners unscaled, edges stretched one way, centre both ways; borders shrink evenly
// when the drawn size is smaller than they are). Tiled repeats the sprite's centre at its own size across
// the drawn size, cropping the last tile, with the borders kept as in Sliced. The drawn rectangle sits on
// the sprite's pivot. Everything is computed from the placement passed in, never cached, so a renderer
// moved this frame reports the new bounds at once.
#include <glm/glm.hpp>

#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

// A 2D affine placement: world = x * local.x + y * local.y + origin (taken from a transform's matrix).
struct Affine2 {
    glm::vec2 x{1, 0}, y{0, 1}, origin{0, 0};
    static Affine2 FromMatrix(const glm::mat4& m) { return {glm::vec2(m[0]), glm::vec2(m[1]), glm::vec2(m[3])}; }
    glm::vec2 Apply(glm::vec2 p) const { return x * p.x + y * p.y + origin; }
};

// Axis-aligned bounds in world space (z carries the placement's depth with no extent).
struct Bounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.f; }
    // Inclusive in x and y (z is ignored: the game is flat).
    bool Contains(glm::vec3 p) const;
    bool Intersects(const Bounds& o) const;
    static Bounds FromMinMax(glm::vec2 mn, glm::vec2 mx, float z = 0.f);
};

struct SpriteQuadStyle {
    uint32_t color = 0xffffffffu;
    uint32_t overlay = 0;
    float dissolve = 0.f;
};

// The drawn rectangle in local units: (min x, min y, max x, max y).
glm::vec4 SpriteLocalRect(const Sprite& sprite, SpriteDrawMode mode, glm::vec2 drawnSize);

// World bounds of a local rectangle under a placement.
Bounds PlacedBounds(const glm::vec4& localRect, const Affine2& placement, float z);

// Adds the sprite's quads to the current item of `list`; returns how many were added.
int EmitSprite(DrawList& list, const Sprite& sprite, SpriteDrawMode mode, glm::vec2 drawnSize,
               const Affine2& placement, const SpriteQuadStyle& style);

// One textured quad over a local rectangle with explicit texture coordinates (text, particles, trails).
void EmitQuad(DrawList& list, const glm::vec2 corners[4], glm::vec4 uv, uint32_t color, uint32_t overlay = 0,
              float dissolve = 0.f);

}  // namespace engine
