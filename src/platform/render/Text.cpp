/*
 * Finds fonts, rasterises glyphs on demand into the dynamic atlas, breaks text into lines and
 * emits it as quads. Fonts::Init must succeed first; until then layouts come out empty and
 * measured widths are zero. Layout decodes UTF-8 into per-thread scratch, breaks lines by glyph
 * advances and records a position for each glyph picture, in pixels with y down from the block's
 * top-left. EmitText then turns these into placed quads, with y up. Layouts point into the glyph
 * cache shared by all text, so they must not be used after Fonts::Shutdown clears it.
 */
#include "platform/render/Text.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/render/DynamicAtlas.h"

namespace engine {

// [SECTION] font lookup and faces

namespace {

constexpr const char* kLatinFamily = "DejaVu Sans";
constexpr const char* kCjkFamily = "WenQuanYi Micro Hei";

struct FaceFile {
    std::string path;
    int index = 0;
};

// One font file, opened once per pixel size; it owns the handles and closes them when destroyed.
struct Face {
    FaceFile file;
    std::unordered_map<int, TTF_Font*> bySize;
    TTF_Font* At(int px) {
        auto it = bySize.find(px);
        if (it != bySize.end()) return it->second;
        TTF_Font* f = TTF_OpenFontIndex(file.path.c_str(), px, file.index);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // A failed open is stored as null too, so that size is not tried again on later calls.
        bySize[px] = f;
        return f;
    }
    ~Face() {
        for (auto& [px, f] : bySize)
            if (f) TTF_CloseFont(f);
    }
};

struct GlyphKey {
    char32_t c;
    int px;
    int outline;
    bool operator==(const GlyphKey&) const = default;
};
struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        return std::hash<uint64_t>()((uint64_t(k.c) << 32) ^ (uint64_t(k.px) << 8) ^ uint64_t(k.outline));
    }
};

struct FontState {
    bool ready = false;
    bool ttfStarted = false;
    std::vector<std::unique_ptr<Face>> faces;  // in preference order
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> glyphs;
};

FontState& State() {
    static FontState s;
    return s;
}

bool FamilyMatches(FcPattern* m, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) return true;
    return false;
}

bool CoversChar(FcPattern* m, char32_t c) {
    FcCharSet* cs = nullptr;
    return FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) == FcResultMatch && FcCharSetHasChar(cs, c);
}

// Asks fontconfig for `family` (exactly), or - when `lang` is given - for any face of that language that
// has `mustHave`. Empty path when nothing fits.
FaceFile Lookup(const char* family, const char* lang, char32_t mustHave) {
    FaceFile out;
    FcPattern* p = FcPatternCreate();
    if (family) FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang) FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // Both substitution steps have to run before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    if (m) {
        // FcFontMatch returns the nearest font even when the requested one is not installed, so
        // the family and the needed character are checked here.
        bool ok = (!family || FamilyMatches(m, family)) && CoversChar(m, mustHave);
        FcChar8* file = nullptr;
        if (ok && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
            out.path = reinterpret_cast<const char*>(file);
            int index = 0;
            if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    return out;
}

bool OpenFace(const FaceFile& file, std::string& error) {
    auto face = std::make_unique<Face>();
    face->file = file;
    // Opening one size shows that the file is usable, and 32 is the size FaceFor later asks for,
    // so that handle is reused.
    if (!face->At(32)) {
        error = fmt::format("cannot open font {}: {}", file.path, TTF_GetError());
        return false;
    }
    State().faces.push_back(std::move(face));
    return true;
}

}  // namespace

// Calling it again after success does nothing. An override file becomes the sole face and skips
// fontconfig. Otherwise a Chinese-capable face is required, while a missing Latin one only costs a
// warning, since the Chinese face then serves Latin text.
bool Fonts::Init(const std::string& overrideFile, std::string& error) {
    FontState& s = State();
    if (s.ready) return true;
    // Kept apart from ready so that a retry, or an Init after Shutdown, does not start SDL_ttf a
    // second time.
    if (!s.ttfStarted) {
        if (TTF_Init() != 0) {
            error = fmt::format("cannot start the font rasteriser: {}", TTF_GetError());
            return false;
        }
        s.ttfStarted = true;
    }
    if (!overrideFile.empty()) {
        if (!OpenFace({overrideFile, 0}, error)) {
            error += " (given by --font)";
            return false;
        }
        s.ready = true;
        return true;
    }
    if (!FcInit()) {
        error = "no usable font: fontconfig could not start, so neither '" + std::string(kCjkFamily) +
                "' nor '" + kLatinFamily + "' could be looked for; pass --font FILE";
        return false;
    }
    FaceFile latin = Lookup(kLatinFamily, nullptr, U'A');
    FaceFile cjk = Lookup(kCjkFamily, nullptr, U'\u4E2D');
    if (cjk.path.empty()) {
        cjk = Lookup(nullptr, "zh-cn", U'\u4E2D');
        if (!cjk.path.empty()) Log::Warning("font '{}' not found; Chinese text uses {}", kCjkFamily, cjk.path);
    }
    if (cjk.path.empty()) {
        error = fmt::format(
            "no usable font: looked through fontconfig for '{}' (package fonts-wqy-microhei) and for any font "
            "covering Chinese (lang zh-cn){}; install fonts-wqy-microhei or pass --font FILE",
            kCjkFamily, latin.path.empty() ? fmt::format(", and for '{}' (fonts-dejavu-core)", kLatinFamily) : "");
        return false;
    }
    // Latin goes in first because FaceFor takes the first face that has the character, and a
    // Chinese face can hold Latin letters too.
    if (!latin.path.empty() && !OpenFace(latin, error)) return false;
    if (latin.path.empty()) Log::Warning("font '{}' not found; Latin text uses {}", kLatinFamily, cjk.path);
    if (!OpenFace(cjk, error)) return false;
    s.ready = true;
    return true;
}

bool Fonts::IsReady() { return State().ready; }

// SDL_ttf itself stays started, which ttfStarted remembers; clearing the faces closes their font
// handles.
void Fonts::Shutdown() {
    FontState& s = State();
    s.glyphs.clear();
    s.faces.clear();
    s.ready = false;
}

std::string Fonts::Describe() {
    std::string out;
    for (auto& f : State().faces) {
        if (!out.empty()) out += "; ";
        out += f->file.path;
    }
    return out;
}

// [SECTION] glyphs

namespace {

// Faces are tried in order; when none has the character the last one is returned, and the font's
// own missing-glyph shape is drawn. The result is null only when no face is loaded.
Face* FaceFor(char32_t c) {
    FontState& s = State();
    for (auto& f : s.faces) {
        TTF_Font* font = f->At(32);
        if (font && TTF_GlyphIsProvided32(font, c)) return f.get();
    }
    return s.faces.empty() ? nullptr : s.faces.back().get();
}

// Converts a blended SDL_ttf glyph surface (white, alpha) to a trimmed RGBA picture.
bool Trim(SDL_Surface* surf, Image& out, glm::ivec2& topLeft) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);  // r in the low byte
    if (!s) return false;
    // The box starts inside out, so the first inked pixel sets every side; with no ink, as for a
    // space, x1 stays below x0 and the function returns false.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    auto alphaAt = [s](int x, int y) {
        return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    bool any = x1 >= x0;
    if (any) {
        // One transparent texel of margin keeps bilinear sampling from bleeding into neighbours.
        out.width = x1 - x0 + 3;
        // The 3 is one for the inclusive range and two for the margins: rows 4 to 9 give a height
        // of 8.
        out.height = y1 - y0 + 3;
        out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                uint8_t* p = out.Pixel(x - x0 + 1, y - y0 + 1);
                p[0] = p[1] = p[2] = 255;
                p[3] = alphaAt(x, y);
            }
        topLeft = {x0 - 1, y0 - 1};
    }
    SDL_FreeSurface(s);
    return any;
}

}  // namespace

// Rasterises on the first request and answers from the cache afterwards, failures and blank glyphs
// included; those have no sprite but keep any advance that was read. The reference survives later
// insertions, since unordered_map does not move its elements when it grows.
const Glyph& Fonts::GetGlyph(char32_t c, int px, int outline) {
    FontState& s = State();
    GlyphKey key{c, px, outline};
    auto it = s.glyphs.find(key);
    if (it != s.glyphs.end()) return it->second;
    Glyph g;
    Face* face = FaceFor(c);
    TTF_Font* font = face ? face->At(px) : nullptr;
    if (font) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = float(advance);
        // The advance was read above without an outline, so fill and outline pens stay in step.
        // The handle is shared through the face, hence the reset to 0 straight after rendering.
        TTF_SetFontOutline(font, outline);
        SDL_Surface* surf = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
        TTF_SetFontOutline(font, 0);
        if (surf) {
            Image img;
            glm::ivec2 tl;
            if (Trim(surf, img, tl)) {
                g.sprite = DynamicAtlas::Get().Add(img, fmt::format("glyph/{:x}/{}/{}", uint32_t(c), px, outline));
                // The glyph surface starts at the pen (or at minx when it reaches left of it) and at the
                // face's top; an outline grows it by the outline width on every side. Faces differ in
                // ascent, so the picture is moved to the line's shared baseline.
                const float originX = float(std::min(0, minx) - outline);
                const float originY = float(-outline) + (Ascent(px) - float(TTF_FontAscent(font)));
                g.offset = {originX + tl.x, originY + tl.y};
            }
            SDL_FreeSurface(surf);
        }
    }
    return s.glyphs.emplace(key, std::move(g)).first->second;
}

// The tallest face sets the common baseline: with ascents of 30 and 34, glyphs of the first face
// are moved down by 4.
float Fonts::Ascent(int px) {
    float a = 0.f;
    for (auto& f : State().faces)
        if (TTF_Font* font = f->At(px)) a = std::max(a, float(TTF_FontAscent(font)));
    return a;
}

float Fonts::LineHeight(int px) {
    float h = 0.f;
    for (auto& f : State().faces)
        if (TTF_Font* font = f->At(px)) h = std::max(h, float(TTF_FontLineSkip(font)));
    return h > 0.f ? h : float(px);
}

// [SECTION] layout

namespace {
void DecodeUtf8Into(std::string_view s, std::u32string& out);
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8Into(s, out);
    return out;
}

namespace {

void DecodeUtf8Into(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // invalid lead. The bytes C3 A9 give length 2, then (3 << 6) | 0x29 = 0xE9.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 2) ok = false;
            else c = (c << 6) | (cb & 0x3F);
        }
        // Rejects overlong forms, surrogates and values past the Unicode range; C0 80 would
        // otherwise decode to 0.
        if (ok && ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                   (c >= 0xD800 && c <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only one byte is skipped, so decoding picks up at the next valid lead byte; a
            // three-byte character cut off after two bytes gives two replacement characters.
            ++i;
            continue;
        }
        out.push_back(c);
        i += len;
    }
}

bool IsWide(char32_t c) {  // may break before and after
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0x20000 && c <= 0x2FFFF);
}

struct Line {
    size_t begin, end;  // code point range, trailing spaces excluded from width
    float width;
};

// Rounds to whole pixels and never below 1, so sizes 20.4 and 20 share the same cached glyphs.
int PixelSize(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }

float SpanWidth(const std::u32string& text, size_t begin, size_t end, int px) {
    float w = 0.f;
    for (size_t k = begin; k < end; ++k) w += Fonts::GetGlyph(text[k], px, 0).advance;
    return w;
}

// Greedy breaking: explicit "\n" always; with a maximum width, before the first character that would
// overflow, at the last break opportunity on the line (after a space, or on either side of a Chinese
// character), else right there. Spaces at a break are dropped; trailing spaces never count as width.
void BreakLines(const std::u32string& text, int px, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    auto push = [&](size_t begin, size_t end) {
        while (end > begin && text[end - 1] == U' ') --end;
        lines.push_back({begin, end, SpanWidth(text, begin, end, px)});
    };
    size_t start = 0;
    float width = 0.f;
    size_t breakAt = std::u32string::npos;  // index where the next line would start
    // Runs one step past the last character so the final line is pushed by the same branch as a
    // newline; empty text therefore gives one empty line, and a trailing newline adds one.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == U'\n') {
            push(start, i);
            start = i + 1;
            width = 0.f;
            breakAt = std::u32string::npos;
            continue;
        }
        const char32_t c = text[i];
        const float adv = Fonts::GetGlyph(c, px, 0).advance;
        if (c == U' ') {
            breakAt = i + 1;
            width += adv;
            continue;
        }
        if (IsWide(c) && i > start) breakAt = i;
        // The i > start test lets a line hold at least one character, so a maximum narrower than a
        // glyph still moves forward.
        if (maxWidth > 0.f && width + adv > maxWidth && i > start) {
            // Take "ab cd" with every advance 10 and a maximum of 35: at c, 30 + 10 is too wide
            // and breakAt is 3, so this line keeps "ab" at width 20 and c starts the next.
            const size_t next = breakAt != std::u32string::npos && breakAt > start ? breakAt : i;
            push(start, next);
            start = next;
            while (start < text.size() && text[start] == U' ') ++start;
            // Characters after the break move to the new line, so their widths are counted again
            // before the current one is added.
            width = SpanWidth(text, start, i, px);
            breakAt = std::u32string::npos;
        }
        width += adv;
        if (IsWide(c)) breakAt = i + 1;
    }
}

// Decoding and line-breaking scratch, kept between layouts: text changing every frame (timers,
// counters, damage numbers) then lays out without allocating.
struct LayoutScratch {
    std::u32string text;
    std::vector<Line> lines;
};
LayoutScratch& Scratch() {
    // LayoutText and MeasureTextWidth share this on each thread, so its contents last only until
    // the next call of either.
    thread_local LayoutScratch scratch;
    return scratch;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const TextStyle& style) {
    TextLayout out;
    LayoutText(utf8, style, out);
    return out;
}

void LayoutText(std::string_view utf8, const TextStyle& style, TextLayout& out) {
    // Clearing keeps the vectors' capacity, so a layout object that is reused need not allocate.
    out.fill.clear();
    out.outline.clear();
    out.lineWidths.clear();
    out.width = out.height = out.lineHeight = 0.f;
    if (!Fonts::IsReady()) return;
    LayoutScratch& scratch = Scratch();
    std::u32string& text = scratch.text;
    DecodeUtf8Into(utf8, text);
    const int px = PixelSize(style.fontSize);
    const int outline = std::max(0, static_cast<int>(std::lround(style.outlineWidth)));
    // Room to spare when a text outgrows its buffers, so that counters gaining a digit now and then
    // (kills, coins, the timer) lay out without allocating from then on.
    const auto roomFor = [](auto& v, size_t n) {
        if (v.capacity() < n) v.reserve(std::max<size_t>(n * 2, 16));
    };
    roomFor(out.fill, text.size());
    if (outline > 0) roomFor(out.outline, text.size());
    std::vector<Line>& lines = scratch.lines;
    BreakLines(text, px, style.maxWidth, lines);
    roomFor(out.lineWidths, lines.size());
    out.lineHeight = Fonts::LineHeight(px) * style.lineSpacing;
    // The block is as wide as its longest line, not as style.maxWidth; alignment works within that
    // width.
    for (const Line& l : lines) out.width = std::max(out.width, l.width);
    out.height = out.lineHeight * float(lines.size());
    const float align = style.align == TextAlign::Left ? 0.f : style.align == TextAlign::Center ? 0.5f : 1.f;
    float top = 0.f;
    for (const Line& l : lines) {
        out.lineWidths.push_back(l.width);
        float pen = (out.width - l.width) * align;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = Fonts::GetGlyph(text[i], px, 0);
            if (g.sprite) out.fill.push_back({&g, glm::vec2(pen, top) + g.offset});
            if (outline > 0) {
                const Glyph& o = Fonts::GetGlyph(text[i], px, outline);
                if (o.sprite) out.outline.push_back({&o, glm::vec2(pen, top) + o.offset});
            }
            pen += g.advance;
        }
        top += out.lineHeight;
    }
}

float MeasureTextWidth(std::string_view utf8, float fontSize) {
    if (!Fonts::IsReady()) return 0.f;
    LayoutScratch& scratch = Scratch();
    DecodeUtf8Into(utf8, scratch.text);
    // A maximum width of 0 turns wrapping off, leaving breaks at newlines only.
    BreakLines(scratch.text, PixelSize(fontSize), 0.f, scratch.lines);
    float w = 0.f;
    for (const Line& l : scratch.lines) w = std::max(w, l.width);
    return w;
}

void EmitText(DrawList& list, RenderBackend& backend, const TextLayout& layout, const TextStyle& style,
              const SortKey& key, const Affine2& placement, float ppu, glm::vec2 pivot, BlendMode blend) {
    const float unit = 1.f / (ppu > 0.f ? ppu : 100.f);
    // Pivot (0.5, 0.5) on a 100 by 20 block gives (-50, 10); pivot y 1 hangs the block below the
    // placement's origin.
    const glm::vec2 origin(-pivot.x * layout.width, (1.f - pivot.y) * layout.height);  // block top-left, px, y up
    SortKey k = key;
    TextureId current = 0;
    bool started = false;
    auto emit = [&](const std::vector<PlacedGlyph>& glyphs, const Color& c) {
        const uint32_t color = PackRgba8(c.r, c.g, c.b, c.a);
        for (const PlacedGlyph& pg : glyphs) {
            const Sprite& s = *pg.glyph->sprite;
            const TextureId tex = s.texture->Resolve(backend);
            // Consecutive glyphs on one texture share an item, across the outline and fill passes
            // too; each later item gets a higher sub.
            if (!started || tex != current) {
                list.BeginItem(k, tex, blend);
                ++k.sub;
                current = tex;
                started = true;
            }
            const float x0 = origin.x + pg.position.x, y0 = origin.y - pg.position.y;
            const float x1 = x0 + float(s.rect.z), y1 = y0 - float(s.rect.w);
            const glm::vec2 corners[4] = {placement.Apply(glm::vec2(x0, y1) * unit), placement.Apply(glm::vec2(x1, y1) * unit),
                                          placement.Apply(glm::vec2(x1, y0) * unit), placement.Apply(glm::vec2(x0, y0) * unit)};
            const float tw = float(s.texture->Width()), th = float(s.texture->Height());
            const glm::vec4 uv(s.rect.x / tw, s.rect.y / th, (s.rect.x + s.rect.z) / tw, (s.rect.y + s.rect.w) / th);
            EmitQuad(list, corners, uv, color);
        }
    };
    // The whole outline is emitted before any fill, so that a neighbour's outline does not cover a
    // letter already filled.
    emit(layout.outline, style.outlineColor);
    emit(layout.fill, style.color);
}

}  // namespace engine
