#pragma once
// Text: fonts, glyphs and the layout of Chinese and Latin text.
//
// Fonts are found once at start (Fonts::Init): the Latin face "DejaVu Sans" and the CJK face
// "WenQuanYi Micro Hei" through fontconfig (any installed font covering Chinese is accepted in its place),
// or one file given with --font, which then serves every glyph it has. Each character is drawn with the
// first face that has it (Latin first, so Latin text keeps DejaVu's look), all on a shared baseline.
// Glyphs are rasterised with SDL2_ttf on first use, white with alpha, into the engine's DynamicAtlas, so
// text tints freely and batches with particles. Outlines are separate glyph pictures drawn beneath.
//
// Layout works in pixels of the requested font size: explicit line breaks ("\n"), optional wrapping at a
// maximum width (between words, and between any two Chinese characters), left/centre/right alignment per
// line, and a measured width (the widest line). Not done: kerning, right-to-left scripts, shaping.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/render/DrawList.h"
#include "platform/render/SpriteGeometry.h"
#include "platform/render/Texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float fontSize = 32.f;              // pixels (rounded to whole pixels for rasterising)
    Color color = Color::White();
    float outlineWidth = 0.f;           // pixels; 0 = none
    Color outlineColor = Color::Black();
    TextAlign align = TextAlign::Center;
    float lineSpacing = 1.f;            // factor on the font's line height
    float maxWidth = 0.f;               // pixels; 0 = no wrapping
};

struct Glyph {
    std::shared_ptr<Sprite> sprite;     // null for blank glyphs (space)
    glm::vec2 offset{0, 0};             // top-left of the picture from the pen (x) and the line's top (y down)
    float advance = 0.f;
};

struct PlacedGlyph {
    const Glyph* glyph;
    glm::vec2 position;                 // top-left in pixels from the block's top-left, y down
};

struct TextLayout {
    std::vector<PlacedGlyph> fill;
    std::vector<PlacedGlyph> outline;   // drawn first
    std::vector<float> lineWidths;
    float width = 0.f;                  // widest line, pixels
    float height = 0.f;                 // lines x line height, pixels
    float lineHeight = 0.f;
};

class Fonts {
public:
    // Finds and opens the fonts; on failure `error` names what was looked for. Safe to call again.
    static bool Init(const std::string& overrideFile, std::string& error);
    static bool IsReady();
    static void Shutdown();
    // "Latin: <file>; CJK: <file>" for the start-up log.
    static std::string Describe();

    static const Glyph& GetGlyph(char32_t c, int pixelSize, int outline);
    static float LineHeight(int pixelSize);
    static float Ascent(int pixelSize);
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);

TextLayout LayoutText(std::string_view utf8, const TextStyle& style);
// The same into an existing layout, reusing its storage (no allocation once it has held as many glyphs).
void LayoutText(std::string_view utf8, const TextStyle& style, TextLayout& out);
// Width in pixels of the widest line, without wrapping.
float MeasureTextWidth(std::string_view utf8, float fontSize);

// Adds a laid-out block to `list` as items with `key` (one per texture page touched), placed by
// `placement` in world units (pixelsPerUnit pixels = 1 unit). `pivot` is the block's anchor, 0..1 from its
// bottom-left (alignment picks the x pivot in TextRenderer).
void EmitText(DrawList& list, RenderBackend& backend, const TextLayout& layout, const TextStyle& style,
              const SortKey& key, const Affine2& placement, float pixelsPerUnit, glm::vec2 pivot,
              BlendMode blend = BlendMode::Alpha);

}  // namespace engine
