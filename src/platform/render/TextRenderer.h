#pragma once
// TextRenderer: text drawn in the world at its object's placement (damage numbers, labels in the field).
//
// Size, colour, outline, alignment, wrapping and line spacing come from a TextStyle in pixels; PixelsPerUnit
// converts them to world units (100 px = 1 unit, as for sprites). The block is anchored on the object by
// its alignment horizontally (left edge, centre or right edge) and by its vertical pivot (0 bottom, 0.5
// middle, 1 top). The layout is rebuilt only when the text or the style changes.
#include <string>

#include "platform/render/Drawable.h"
#include "platform/render/Text.h"

namespace engine {

class TextRenderer : public Drawable {
public:
    const std::string& GetText() const { return text; }
    void SetText(std::string t);
    const TextStyle& GetStyle() const { return style; }
    void SetStyle(const TextStyle& s);
    void SetColor(const Color& c) { style.color = c; }  // no re-layout needed
    void SetFontSize(float px);
    float GetPixelsPerUnit() const { return pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu) { pixelsPerUnit = ppu > 0.f ? ppu : 100.f; }
    float GetVerticalPivot() const { return verticalPivot; }
    void SetVerticalPivot(float p) { verticalPivot = p; }

    // Measured size of the block in world units before the transform's scale.
    float GetPreferredWidth();
    float GetPreferredHeight();
    Bounds GetBounds();
    const TextLayout& Layout();

    void Collect(FrameContext& frame) override;

private:
    glm::vec2 Pivot() const;
    std::string text;
    TextStyle style;
    float pixelsPerUnit = 100.f;
    float verticalPivot = 0.5f;
    TextLayout layout;
    bool dirty = true;
};

}  // namespace engine
