/*
 * Turns a sprite, its placement and its material into quads for the world list, doing as little as
 * possible for sprites that stay still. Collect replays a stored quad while the placement stamp
 * and sprite are unchanged, and otherwise computes the bounds, culls and emits afresh. On both
 * paths it refreshes the cull record that lets the renderer skip the next call. Changing the
 * sprite must therefore drop both the record and the stored quad.
 */
#include "platform/render/SpriteRenderer.h"

#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"

namespace engine {

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> s) {
    sprite = std::move(s);
    // An old off-view record could hide a new, larger sprite that reaches into view.
    ForgetCull();
    // The stored quad is matched by raw pointer, and a new sprite could be allocated at a freed
    // one's address, so the flag has to be cleared as well.
    quad.valid = false;
    // Until a size is set, the drawn size follows the sprite (as placing a sprite would).
    if (!sizeSet && sprite) size = sprite->SizeInUnits();
}

glm::vec2 SpriteRenderer::GetSize() const {
    // Simple mode ignores the stored size while there is a sprite.
    if (drawMode == SpriteDrawMode::Simple && sprite) return sprite->SizeInUnits();
    return size;
}

void SpriteRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = m ? std::move(m) : Material::DefaultSprite();
    // The next GetMaterial must clone again, or its edits would reach everyone sharing this
    // material.
    ownsMaterial = false;
}

// Clones on the first call and returns that same copy afterwards. Don't keep the reference past
// SetSharedMaterial, which lets go of the copy.
Material& SpriteRenderer::GetMaterial() {
    if (!ownsMaterial) {
        sharedMaterial = sharedMaterial->Clone();
        ownsMaterial = true;
    }
    return *sharedMaterial;
}

Color SpriteRenderer::EffectiveOverlay() const {
    const int id = MaterialProperties::OverlayId();
    // A value set on this renderer wins over the material's, so one sprite can be tinted without
    // cloning its material.
    return properties.HasColor(id) ? properties.GetColor(id) : sharedMaterial->GetColor(id);
}

float SpriteRenderer::EffectiveDissolve() const {
    const int id = MaterialProperties::DissolveId();
    return properties.HasFloat(id) ? properties.GetFloat(id) : sharedMaterial->GetFloat(id);
}

glm::vec4 SpriteRenderer::LocalRect() const {
    if (!sprite) return {0, 0, 0, 0};
    return SpriteLocalRect(*sprite, drawMode, size);
}

Bounds SpriteRenderer::GetBounds() const {
    Transform& t = GetTransform();
    const glm::mat4 m = t.LocalToWorld();
    return PlacedBounds(LocalRect(), Affine2::FromMatrix(m), m[3].z);
}

bool SpriteRenderer::IsVisible() const {
    if (!sprite || IsDestroyed() || !IsActiveAndEnabled()) return false;
    Camera* cam = Camera::Main();
    // Without a main camera nothing counts as visible. Alpha is not considered here, although
    // Collect skips a fully transparent sprite.
    return cam && GetBounds().Intersects(cam->ViewBounds());
}

void SpriteRenderer::Collect(FrameContext& frame) {
    if (!sprite || !sprite->texture || color.a <= 0.f) return;
    // The renderer skips this call while the record says the sprite lies still out of view; the record
    // is written here whenever the bounds are computed (the sprite, mode and size setters forget it).
    // The record keeps the transform's placement slot once it has been written, so a still sprite's check
    // reads the placement table without touching the transform.
    const Transform& t = GetTransform();
    CullRecord* record = Cull();
    const int32_t slot = record && record->slot >= 0 ? record->slot : t.PlacementSlot();
    const uint64_t stamp = Transform::ChainStamp(slot);
    // Only corners and texture coordinates are trusted from the stored quad; colours, texture id
    // and blend mode are read anew below.
    if (quad.valid && quad.stamp == stamp && quad.sprite == sprite.get()) {
        if (record) *record = CullRecord{stamp, slot, quad.min, quad.max};
        const glm::vec3 viewMin = frame.viewBounds.Min(), viewMax = frame.viewBounds.Max();
        // Strict comparisons keep a quad that merely touches the view: with its left edge and the
        // view's right edge both at 5, it is still drawn.
        if (quad.min.x > viewMax.x || viewMin.x > quad.max.x || quad.min.y > viewMax.y || viewMin.y > quad.max.y) return;
        const uint32_t col = packedColor.Of(color), over = packedOverlay.Of(EffectiveOverlay());
        const float dissolve = EffectiveDissolve();
        // The corners are written together, so the first speaks for them all. The negated equality
        // also forces a rewrite when dissolve is NaN.
        if (quad.v[0].color != col || quad.v[0].overlay != over || !(quad.v[0].dissolve == dissolve))
            for (SpriteVertex& v : quad.v) {
                v.color = col;
                v.overlay = over;
                v.dissolve = dissolve;
            }
        frame.world.BeginItem(KeyAt(quad.y), sprite->texture->Resolve(frame.backend), sharedMaterial->GetBlend());
        std::memcpy(frame.world.AddQuad(), quad.v, sizeof(quad.v));
        return;
    }
    const glm::mat4 m = t.LocalToWorld();
    const Affine2 placement = Affine2::FromMatrix(m);
    const Bounds bounds = PlacedBounds(LocalRect(), placement, 0.f);
    // Written before the visibility test, because an off-view result is what lets the renderer
    // skip later calls.
    if (record) *record = CullRecord{stamp, slot, glm::vec2(bounds.Min()), glm::vec2(bounds.Max())};
    if (!bounds.Intersects(frame.viewBounds)) {
        quad.valid = false;
        return;
    }
    const Color o = EffectiveOverlay();
    SpriteQuadStyle style;
    style.color = packedColor.Of(color);
    style.overlay = packedOverlay.Of(o);
    style.dissolve = EffectiveDissolve();
    frame.world.BeginItem(KeyAt(m[3].y), sprite->texture->Resolve(frame.backend), sharedMaterial->GetBlend());
    // Taken before emitting, so it indexes the first quad this sprite adds.
    const size_t first = frame.world.QuadCount();
    const int quads = EmitSprite(frame.world, *sprite, drawMode, size, placement, style);
    // Sliced and Tiled sprites are rebuilt on each collect; only a Simple sprite that gave exactly
    // one quad is stored.
    quad.valid = drawMode == SpriteDrawMode::Simple && quads == 1;
    if (quad.valid) {
        quad.stamp = stamp;
        quad.sprite = sprite.get();
        // The sort key comes from the placement's origin, not from the bounds, so it is kept
        // separately for replay.
        quad.y = m[3].y;
        quad.min = glm::vec2(bounds.Min());
        quad.max = glm::vec2(bounds.Max());
        std::memcpy(quad.v, frame.world.QuadAt(first), sizeof(quad.v));
    }
}

}  // namespace engine

namespace engine {

void SpriteRenderer::SetAnimatedSprite(std::string_view spriteName) {
    // Repeating the current name returns early and keeps the stored quad and cull record. A name
    // the atlas lacks leaves the present sprite showing.
    if (sprite && sprite->name == spriteName) return;
    if (auto s = Atlas::Find(spriteName)) SetSprite(std::move(s));
}

}  // namespace engine
