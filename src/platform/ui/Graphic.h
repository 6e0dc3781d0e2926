#pragma once
// Graphics of the UI: the base Graphic, images, texts, styled boxes, and the rectangular mask.
//
// A Graphic fills its object's rectangle. It is drawn by the canvas above it, in hierarchy order (a child
// over its parent, a later sibling over an earlier one), with its colour multiplied by the alpha of the
// canvas groups above it and by the transition tint its selectable sets. It is a raycast target unless
// turned off; raycasts test the rectangle (inside every mask above it), not the picture's alpha.
//
// UIImage: a sprite (nullptr = a plain colour rectangle) drawn Simple (stretched over the rectangle,
// optionally keeping the sprite's aspect) or Sliced (corners at their pixel size - one sprite pixel is one
// canvas unit, times pixelsPerUnitMultiplier - edges stretched one way, centre both; borders shrink evenly
// when the rectangle is smaller than they are).
// UIText: Chinese and Latin text (Text.h does the layout): size in canvas units, nine alignments, wrapping
// at the rectangle's width or overflowing, explicit line breaks, line spacing, outline. Glyphs are
// rasterised at the on-screen pixel size, so text stays sharp under any canvas scale. Preferred width is
// the widest line without wrapping; preferred height the wrapped block's height at the current width.
// UIBox: a rectangle with a background colour and per-side border colours and widths (UIStyle).
// RectMask: clips every graphic below it to its rectangle, inset per side (left, bottom, right, top), and
// the same clipped area bounds their raycasts. Rotated graphics are clipped by whole quads.
//
// Needs: the renderer's DrawList, atlas sprites and fonts (fonts not loaded: texts draw nothing and
// measure 0). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteGeometry.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas;

// What one graphic draws into: screen placement, clipping and colour factors for this frame.
struct UIDrawContext {
    DrawList* list = nullptr;
    RenderBackend* backend = nullptr;
    SortKey key;
    Affine2 toScreen;          // local units -> screen pixels
    float pixelScale = 1.f;    // screen pixels per local unit
    bool clip = false;
    glm::vec4 clipRect{0, 0, 0, 0};  // screen min x, min y, max x, max y
    float alpha = 1.f;         // canvas groups
    Color tint = Color::White();
    int quads = 0;
};

// Quad emission for graphics: local rectangle + texture coordinates in, clipped screen quads out.
class UIMesh {
public:
    explicit UIMesh(UIDrawContext& c) : ctx(c) {}
    // rect: local x0, y0, x1, y1; uv: u0, v at y0, u1, v at y1 (v = 0 is the texture's top row).
    void Quad(Texture& texture, glm::vec4 rect, glm::vec4 uv, const Color& color);
    // A colour with this frame's tint and group alpha applied, ready for many quads of one colour (the
    // glyphs of a text): the same quads as Quad with the colour, without redoing the colour per quad.
    struct Paint {
        uint32_t packed = 0;
        bool visible = false;
    };
    Paint Prepare(const Color& color) const;
    void Quad(Texture& texture, glm::vec4 rect, glm::vec4 uv, const Paint& paint);
    UIDrawContext& Context() { return ctx; }

private:
    UIDrawContext& ctx;
    Texture* current = nullptr;
};

class Graphic : public Component {
public:
    const Color& GetColor() const { return color; }
    virtual void SetColor(const Color& c) { color = c; }
    bool GetRaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool v) { raycastTarget = v; }
    RectTransform& GetRectTransform();
    Canvas* GetCanvas();

    // Set by selectables for their colour transitions; multiplies the colour when drawn.
    const Color& GetTransitionTint() const { return tint; }
    void SetTransitionTint(const Color& c) { tint = c; }

    // Adds the graphic's quads for its rectangle (local units).
    virtual void Populate(UIMesh& mesh, const UIRect& rect) = 0;

protected:
    void Awake() override;
    Color color = Color::White();
    Color tint = Color::White();
    bool raycastTarget = true;
};

class UIImage final : public Graphic {
public:
    enum class Type { Simple, Sliced };
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<const Sprite> s) { sprite = std::move(s); }
    // Looks the sprite up in the atlases by name ("ui/panel"); a missing one is a warning and no sprite.
    void SetSprite(std::string_view atlasName);
    Type GetType() const { return type; }
    void SetType(Type t) { type = t; }
    bool GetPreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool v) { preserveAspect = v; }
    float GetPixelsPerUnitMultiplier() const { return ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { ppuMultiplier = m > 0 ? m : 1.f; }
    // Size delta = the sprite's pixel size (anchors together).
    void SetNativeSize();

    void Populate(UIMesh& mesh, const UIRect& rect) override;

private:
    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    float ppuMultiplier = 1.f;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextOverflow { Wrap, Overflow };

class UIText final : public Graphic {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string t);
    float GetFontSize() const { return fontSize; }
    void SetFontSize(float s);
    TextAnchor GetAlignment() const { return alignment; }
    void SetAlignment(TextAnchor a) { alignment = a; layoutDirty = true; }
    TextOverflow GetHorizontalOverflow() const { return overflow; }
    void SetHorizontalOverflow(TextOverflow o) { overflow = o; layoutDirty = true; }
    float GetLineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float s) { lineSpacing = s; layoutDirty = true; }
    void SetOutline(float width, const Color& c) { outlineWidth = width; outlineColor = c; layoutDirty = true; }

    // Canvas units.
    float GetPreferredWidth() const;
    float GetPreferredHeight();

    void Populate(UIMesh& mesh, const UIRect& rect) override;

    // For texts that change every frame (counters, damage numbers), so that showing them allocates
    // nothing later: room for `glyphs` laid-out glyphs, and every glyph of `characters` made at each
    // pixel size this text takes while its canvas-to-screen scale stays within [minScale, maxScale].
    void ReserveGlyphs(int glyphs);
    void PrepareGlyphs(std::string_view characters, float minScale, float maxScale) const;

private:
    const TextLayout& LayoutFor(float pixelSize, float maxWidthPx);
    float PixelSizeAt(float scale) const { return std::max(1.f, std::round(fontSize * scale)); }
    std::string text;
    float fontSize = 40.f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    TextOverflow overflow = TextOverflow::Wrap;
    float lineSpacing = 1.f;
    float outlineWidth = 0.f;
    Color outlineColor = Color::Black();
    // Layout cache for the last pixel size / width.
    TextLayout layout;
    float layoutPx = -1.f, layoutWidth = -1.f;
    bool layoutDirty = true;
};

// Background and per-side borders of a box.
struct UIStyle {
    Color backgroundColor = Color::Clear();
    Color borderBottomColor = Color::White();
    Color borderLeftColor = Color::White();
    Color borderRightColor = Color::White();
    Color borderTopColor = Color::White();
    float borderBottomWidth = 0.f, borderLeftWidth = 0.f, borderRightWidth = 0.f, borderTopWidth = 0.f;
    void SetBorderWidth(float w) { borderBottomWidth = borderLeftWidth = borderRightWidth = borderTopWidth = w; }
};

class UIBox final : public Graphic {
public:
    UIStyle& Style() { return style; }
    void Populate(UIMesh& mesh, const UIRect& rect) override;

private:
    UIStyle style;
};

class RectMask final : public Component {
public:
    // left, bottom, right, top insets in canvas units.
    glm::vec4 GetPadding() const { return padding; }
    void SetPadding(glm::vec4 p) { padding = p; }
    // The clipping rectangle in screen pixels: min x, min y, max x, max y.
    glm::vec4 ScreenClipRect();

protected:
    void Awake() override;

private:
    glm::vec4 padding{0, 0, 0, 0};
};

}  // namespace engine
