#pragma once
// SpriteRenderer: draws one sprite at its object's placement.
//
// - Sprite (swappable; none = nothing drawn), colour (tint and alpha), draw mode with a drawn size
//   (Simple uses the sprite's own size; Sliced and Tiled use the drawn size, see SpriteGeometry.h).
//   Mirroring is a negative scale on the transform (facing left = x scale -1).
// - Enabled flag = the component's enabled flag: a disabled renderer draws nothing and is not visible.
// - GetBounds(): world axis-aligned bounds from the placement as it is at the call (a move earlier in the
//   same frame is seen). IsVisible(): those bounds meet the main camera's view, also as it is now; false
//   when disabled, inactive, without a sprite or without a camera.
// - Materials: renderers share a material (the default sprite material unless one is set); GetMaterial()
//   gives this renderer a private copy on first call and returns it from then on, while
//   GetSharedMaterial() returns what is shared. A property block overrides material values for this
//   renderer only. "_Overlay" and "_Disolve" are read from the block, else from the material, every frame,
//   and go into the vertices, so none of this splits a batch; only the material's blend mode does.
#include <memory>

#include "platform/core/Color.h"
#include "platform/render/Drawable.h"
#include "platform/anim/AnimatedSpriteTarget.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteGeometry.h"
#include "platform/render/Texture.h"

namespace engine {

// Also the animators' sprite target: clip frames name atlas sprites ("enemies/bat/walk_1").
class SpriteRenderer : public Drawable, public IAnimatedSpriteTarget {
public:
    void SetAnimatedSprite(std::string_view spriteName) override;
    void SetAnimatedColor(const Color& c) override { color = c; }

    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<const Sprite> s);

    const Color& GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }

    SpriteDrawMode GetDrawMode() const { return drawMode; }
    void SetDrawMode(SpriteDrawMode m) {
        drawMode = m;
        ForgetCull();
        quad.valid = false;
    }
    // Drawn size in world units before the transform's scale (Sliced and Tiled; Simple reports the sprite's).
    glm::vec2 GetSize() const;
    void SetSize(glm::vec2 s) {
        size = s;
        ForgetCull();
        quad.valid = false;
    }

    Bounds GetBounds() const;
    bool IsVisible() const;

    const std::shared_ptr<Material>& GetSharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    Material& GetMaterial();  // private copy, made on first call
    bool HasPrivateMaterial() const { return ownsMaterial; }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { properties = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = properties; }
    void ClearPropertyBlock() { properties.Clear(); }

    // Overlay and dissolve as they will be drawn (block first, then material).
    Color EffectiveOverlay() const;
    float EffectiveDissolve() const;

    void Collect(FrameContext& frame) override;

private:
    glm::vec4 LocalRect() const;
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    glm::vec2 size{0, 0};
    bool sizeSet = false;
    std::shared_ptr<Material> sharedMaterial = Material::DefaultSprite();
    bool ownsMaterial = false;
    MaterialPropertyBlock properties;
    // The colour and overlay as last packed for the vertices: most sprites keep theirs from frame to frame.
    struct PackedColor {
        Color from{-1, -1, -1, -1};
        uint32_t packed = 0;
        uint32_t Of(const Color& c) {
            if (!(c == from)) {
                from = c;
                packed = PackRgba8(c.r, c.g, c.b, c.a);
            }
            return packed;
        }
    };
    PackedColor packedColor, packedOverlay;
    // The last quad written for a simple sprite and what it was written from: while the placement stamp
    // and the sprite hold, the frame copies it (and its bounds and sort y) instead of placing it again;
    // most sprites of the field lie still (gems, their shadows, props). Colour, overlay and dissolve are
    // checked every frame and written over the copy when they changed.
    struct CachedQuad {
        bool valid = false;
        uint64_t stamp = 0;
        const Sprite* sprite = nullptr;
        float y = 0.f;
        glm::vec2 min{0.f}, max{0.f};
        SpriteVertex v[4];
    };
    CachedQuad quad;
};

}  // namespace engine
