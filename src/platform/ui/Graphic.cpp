/*
 * Turns images, texts and boxes into textured quads on the frame's draw list, and works out the
 * screen rectangle that a mask clips to. Each Populate gets its rectangle in local units, y
 * upwards, splits it into pieces and hands them to UIMesh::Quad, which clips them, maps them to
 * screen pixels and appends the vertices. One draw context is shared by these calls: its sort key
 * and quad count move on as quads are added, so the order of calls inside a Populate is the paint
 * order. Text keeps its last layout between frames and redoes it when the text, a layout setting,
 * the pixel size or the wrap width changes.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Atlas.h"
#include "platform/render/DynamicAtlas.h"
#include "platform/ui/Canvas.h"

namespace engine {

// [SECTION] mesh emission with clipping

namespace {

uint32_t Pack(const Color& c) { return PackRgba8(c.r, c.g, c.b, c.a); }

glm::vec4 SpriteUv(const Sprite& s, float sx0, float sy0, float sx1, float sy1) {
    // Source pixels from the sprite's bottom-left -> texture coordinates (v = 0 at the top row).
    const float tw = float(s.texture->Width()), th = float(s.texture->Height());
    // The sprite's rect is x, y, width, height counted from the texture's top row, so y + height
    // is its lower edge. With y = 10 and height 20, sy = 0 gives row 30 and sy = 20 gives row 10.
    const float bottom = float(s.rect.y + s.rect.w);
    return {(s.rect.x + sx0) / tw, (bottom - sy0) / th, (s.rect.x + sx1) / tw, (bottom - sy1) / th};
}

// A white texel's coordinates, for plain colour rectangles.
glm::vec4 WhiteUv(const Sprite& s) {
    const float tw = float(s.texture->Width()), th = float(s.texture->Height());
    // All four corners get the sprite's centre point, so a stretched quad samples one spot and
    // never reaches neighbouring atlas pixels.
    const float u = (s.rect.x + s.rect.z * 0.5f) / tw, v = (s.rect.y + s.rect.w * 0.5f) / th;
    return {u, v, u, v};
}

}  // namespace

// The tint multiplies the whole colour, the group alpha only its alpha. A result with zero alpha
// is marked invisible, and Quad then returns before it touches the texture or the draw list.
UIMesh::Paint UIMesh::Prepare(const Color& colorIn) const {
    Color c = colorIn * ctx.tint;
    c.a *= ctx.alpha;
    return Paint{Pack(c), c.a > 0.f};
}

void UIMesh::Quad(Texture& texture, glm::vec4 r, glm::vec4 uv, const Color& colorIn) { Quad(texture, r, uv, Prepare(colorIn)); }

void UIMesh::Quad(Texture& texture, glm::vec4 r, glm::vec4 uv, const Paint& paint) {
    if (!paint.visible) return;
    const Affine2& m = ctx.toScreen;
    if (ctx.clip) {
        // Without rotation or skew the clip rectangle maps back to a local rectangle, so the quad
        // can be cut exactly. The scale checks keep the divisions below from dividing by zero.
        const bool axisAligned = m.x.y == 0.f && m.y.x == 0.f && m.x.x != 0.f && m.y.y != 0.f;
        if (axisAligned) {
            // Clip in local space, where the quad is a plain rectangle (flips included).
            float cx0 = (ctx.clipRect.x - m.origin.x) / m.x.x, cx1 = (ctx.clipRect.z - m.origin.x) / m.x.x;
            float cy0 = (ctx.clipRect.y - m.origin.y) / m.y.y, cy1 = (ctx.clipRect.w - m.origin.y) / m.y.y;
            // A negative scale mirrors the axis and swaps the two clip edges, so they are put back
            // in order before the overlap is taken.
            if (cx0 > cx1) std::swap(cx0, cx1);
            if (cy0 > cy1) std::swap(cy0, cy1);
            const float x0 = std::max(r.x, cx0), x1 = std::min(r.z, cx1);
            const float y0 = std::max(r.y, cy0), y1 = std::min(r.w, cy1);
            if (x0 >= x1 || y0 >= y1) return;
            auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
            const float w = r.z - r.x, h = r.w - r.y;
            // Texture coordinates shrink in step with the cut: a quad from 0 to 100 with u from 0
            // to 1, clipped at 25, starts at u = 0.25, so the picture is cropped and not squeezed.
            const glm::vec4 nuv(lerp(uv.x, uv.z, w != 0 ? (x0 - r.x) / w : 0), lerp(uv.y, uv.w, h != 0 ? (y0 - r.y) / h : 0),
                                lerp(uv.x, uv.z, w != 0 ? (x1 - r.x) / w : 1), lerp(uv.y, uv.w, h != 0 ? (y1 - r.y) / h : 1));
            r = {x0, y0, x1, y1};
            uv = nuv;
        } else {
            // A rotated or skewed quad is tested by its screen bounding box: dropped when the box
            // lies fully outside the clip rectangle or only touches its edge, otherwise drawn
            // whole.
            glm::vec2 mn(1e30f), mx(-1e30f);
            const glm::vec2 pts[4] = {{r.x, r.y}, {r.z, r.y}, {r.z, r.w}, {r.x, r.w}};
            for (const glm::vec2& p : pts) {
                const glm::vec2 s = m.Apply(p);
                mn = glm::min(mn, s);
                mx = glm::max(mx, s);
            }
            if (mx.x <= ctx.clipRect.x || mn.x >= ctx.clipRect.z || mx.y <= ctx.clipRect.y || mn.y >= ctx.clipRect.w) return;
        }
    }
    // Consecutive quads with the same texture share one draw item. A change of texture opens a new
    // item with the next sub key, which keeps the items in the order they were emitted. An item
    // must be open before AddQuad is called.
    if (current != &texture) {
        ctx.list->BeginItem(ctx.key, texture.Resolve(*ctx.backend), BlendMode::Alpha);
        ++ctx.key.sub;
        current = &texture;
    }
    SpriteVertex* v = ctx.list->AddQuad();
    // The three arrays list the corners in the same order: bottom-left, bottom-right, top-right,
    // top-left. The unit coordinates run from 0 to 1 even when the quad has been clipped.
    const glm::vec2 local[4] = {{r.x, r.y}, {r.z, r.y}, {r.z, r.w}, {r.x, r.w}};
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    const glm::vec2 unit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i] = SpriteVertex{m.Apply(local[i]), uvs[i], unit[i], paint.packed, 0u, 0.f};
    ++ctx.quads;
}

// [SECTION] Graphic

void Graphic::Awake() { RectTransform::Of(GetGameObject()); }

RectTransform& Graphic::GetRectTransform() { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::GetCanvas() { return GetRectTransform().GetCanvas(); }

// [SECTION] UIImage

void UIImage::SetSprite(std::string_view atlasName) { sprite = Atlas::Find(atlasName); }

void UIImage::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = GetRectTransform();
    // With both anchors at the same point the size delta is the size itself, so the upper anchor
    // is moved onto the lower one first.
    rt.SetAnchorMax(rt.GetAnchorMin());
    // A sprite 50 pixels wide at 100 pixels per unit becomes 50 units wide, or 25 with a
    // multiplier of 2.
    rt.SetSizeDelta(glm::vec2(sprite->rect.z, sprite->rect.w) * (100.f / sprite->pixelsPerUnit) / ppuMultiplier);
}

void UIImage::Populate(UIMesh& mesh, const UIRect& rect) {
    // An empty rectangle draws nothing, and leaving here also keeps the aspect division below away
    // from a zero height.
    if (rect.width == 0.f || rect.height == 0.f) return;
    if (!sprite || !sprite->texture) {
        const auto& white = DynamicAtlas::Get().White();
        mesh.Quad(*white->texture, {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}, WhiteUv(*white), color);
        return;
    }
    const Sprite& s = *sprite;
    const float sw = float(s.rect.z), sh = float(s.rect.w);
    // A sliced image whose sprite has no border is drawn as a simple one, so preserveAspect
    // applies to it too.
    if (type == Type::Simple || !s.HasBorder()) {
        UIRect r = rect;
        if (preserveAspect && sw > 0 && sh > 0) {
            const float aspect = sw / sh;
            // The longer side is cut down and the picture centred: a square sprite in a 200 x 100
            // rectangle becomes 100 wide, shifted right by 50.
            if (r.width / r.height > aspect) {
                const float w = r.height * aspect;
                r.x += (r.width - w) * 0.5f;
                r.width = w;
            } else {
                const float h = r.width / aspect;
                r.y += (r.height - h) * 0.5f;
                r.height = h;
            }
        }
        mesh.Quad(*s.texture, {r.x, r.y, r.x + r.width, r.y + r.height}, SpriteUv(s, 0, 0, sw, sh), color);
        return;
    }
    // Sliced: three spans per axis.
    const float unitsPerPx = (100.f / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.f)) / ppuMultiplier;
    // d0 and d1 are local positions in the rectangle, s0 and s1 the matching source pixels from
    // the sprite's left or bottom edge.
    struct Span {
        float d0, d1, s0, s1;
    };
    // Splits one axis into low border, middle and high border, and returns how many spans were
    // written, at most three. Borders too large for the size shrink by one factor: 20 and 40 units
    // in a size of 30 give k = 0.5, so 10 and 20, and no middle. Source pixels stay unscaled, so
    // shrunken borders still show their full picture.
    auto spans = [&](Span* out, float start, float size, float src, float lo, float hi) {
        float loU = lo * unitsPerPx, hiU = hi * unitsPerPx;
        if (loU + hiU > size && loU + hiU > 0.f) {
            const float k = size / (loU + hiU);
            loU *= k;
            hiU *= k;
        }
        int n = 0;
        if (loU > 0) out[n++] = {start, start + loU, 0, lo};
        if (size - loU - hiU > 0 && src - lo - hi > 0) out[n++] = {start + loU, start + size - hiU, lo, src - hi};
        if (hiU > 0) out[n++] = {start + size - hiU, start + size, src - hi, src};
        return n;
    };
    Span xs[3], ys[3];
    const int nx = spans(xs, rect.x, rect.width, sw, s.border.x, s.border.z);
    const int ny = spans(ys, rect.y, rect.height, sh, s.border.y, s.border.w);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            mesh.Quad(*s.texture, {xs[i].d0, ys[j].d0, xs[i].d1, ys[j].d1}, SpriteUv(s, xs[i].s0, ys[j].s0, xs[i].s1, ys[j].s1),
                      color);
}

// [SECTION] UIText

void UIText::SetText(std::string t) {
    // Setting the same text again keeps the cached layout, so callers may set it every frame
    // without a new layout.
    if (t == text) return;
    text = std::move(t);
    layoutDirty = true;
}

void UIText::SetFontSize(float s) {
    if (s == fontSize) return;
    fontSize = s;
    layoutDirty = true;
}

float UIText::GetPreferredWidth() const { return MeasureTextWidth(text, fontSize); }

// Measures in canvas units with a layout of its own, so the cached pixel layout used for drawing
// is left alone.
float UIText::GetPreferredHeight() {
    const float maxW = overflow == TextOverflow::Wrap ? GetRectTransform().GetWidth() : 0.f;
    TextStyle st;
    st.fontSize = fontSize;
    st.lineSpacing = lineSpacing;
    st.maxWidth = maxW;
    return LayoutText(text, st).height;
}

// Works in screen pixels. The returned reference is to the cached member, so the next call that
// lays out again overwrites what it shows.
const TextLayout& UIText::LayoutFor(float px, float maxWidthPx) {
    if (layoutDirty || px != layoutPx || maxWidthPx != layoutWidth) {
        TextStyle st;
        st.fontSize = px;
        st.lineSpacing = lineSpacing;
        st.maxWidth = maxWidthPx;
        st.outlineWidth = outlineWidth;
        // TextAnchor lists three columns per row, so the remainder is the column and the quotient
        // the row: MiddleRight is 5, giving column 2 (right) and row 1 (middle). A new enum value
        // must keep this order.
        const int h = static_cast<int>(alignment) % 3;
        st.align = h == 0 ? TextAlign::Left : h == 1 ? TextAlign::Center : TextAlign::Right;
        LayoutText(text, st, layout);
        layoutPx = px;
        layoutWidth = maxWidthPx;
        layoutDirty = false;
    }
    return layout;
}

void UIText::Populate(UIMesh& mesh, const UIRect& rect) {
    if (text.empty()) return;
    const float scale = mesh.Context().pixelScale > 0 ? mesh.Context().pixelScale : 1.f;
    const float px = PixelSizeAt(scale);
    // A width of 0 stands for no wrapping, so a wrapping text in a very narrow rectangle is held
    // at 1 pixel or more.
    const float maxW = overflow == TextOverflow::Wrap ? std::max(1.f, rect.width * scale) : 0.f;
    const TextLayout& l = LayoutFor(px, maxW);
    const float k = 1.f / scale;  // screen px -> local units
    const float bw = l.width * k, bh = l.height * k;
    const int a = static_cast<int>(alignment);
    const float hx = (a % 3) * 0.5f;
    const int row = a / 3;  // 0 upper, 1 middle, 2 lower
    const float left = rect.x + (rect.width - bw) * hx;
    // This is the top edge of the text block, with y upwards. For a middle row, a block 40 high in
    // a rectangle 100 high starts at 70 and ends at 30.
    const float top = row == 0 ? rect.y + rect.height : row == 1 ? rect.y + (rect.height + bh) * 0.5f : rect.y + bh;
    auto emit = [&](const std::vector<PlacedGlyph>& glyphs, const Color& color) {
        if (glyphs.empty()) return;
        const UIMesh::Paint c = mesh.Prepare(color);
        if (!c.visible) return;
        for (const PlacedGlyph& g : glyphs) {
            const Sprite& s = *g.glyph->sprite;
            // Glyph positions count downwards from the block's top in pixels, hence the
            // subtraction. Position and sprite size both go through k, so a glyph pixel covers one
            // screen pixel.
            const float x0 = left + g.position.x * k, y1 = top - g.position.y * k;
            const float x1 = x0 + s.rect.z * k, y0 = y1 - s.rect.w * k;
            mesh.Quad(*s.texture, {x0, y0, x1, y1}, SpriteUv(s, 0, 0, float(s.rect.z), float(s.rect.w)), c);
        }
    };
    // The outline goes first so that the fill covers it. Its alpha is multiplied by the text's
    // alpha, so both fade together.
    emit(l.outline, outlineColor.WithAlpha(outlineColor.a * color.a));
    emit(l.fill, color);
}

// Reserves in the same layout object that LayoutFor passes to LayoutText. A negative count is
// taken as 0, and line widths get room for a single line.
void UIText::ReserveGlyphs(int glyphs) {
    const size_t n = static_cast<size_t>(std::max(glyphs, 0));
    layout.fill.reserve(n);
    layout.outline.reserve(n);
    layout.lineWidths.reserve(1);
}

void UIText::PrepareGlyphs(std::string_view characters, float minScale, float maxScale) const {
    if (!Fonts::IsReady()) return;
    // Both ends are included: font size 40 with scales 0.5 to 1 covers the 21 sizes from 20 to 40.
    // The scales may come in either order, and a wide range costs a glyph per character for every
    // size.
    const int from = static_cast<int>(PixelSizeAt(std::min(minScale, maxScale)));
    const int to = static_cast<int>(PixelSizeAt(std::max(minScale, maxScale)));
    // Sizes as the layout asks for them (TextStyle's size goes through the same rounding there).
    const int outline = std::max(0, static_cast<int>(std::lround(outlineWidth)));
    std::u32string chars;
    chars = DecodeUtf8(characters);
    for (int px = from; px <= to; ++px)
        for (char32_t c : chars) {
            // The results are dropped, as the calls are made only to have the glyphs ready. An
            // outlined text needs both variants, because Populate draws outline and fill
            // separately.
            Fonts::GetGlyph(c, px, 0);
            if (outline > 0) Fonts::GetGlyph(c, px, outline);
        }
}

// [SECTION] UIBox

void UIBox::Populate(UIMesh& mesh, const UIRect& r) {
    const auto& white = DynamicAtlas::Get().White();
    Texture& tex = *white->texture;
    const glm::vec4 uv = WhiteUv(*white);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const UIStyle& s = style;
    // The background fills the whole rectangle and the borders are drawn over it, inside the
    // rectangle, so wide borders do not enlarge the box.
    if (s.backgroundColor.a > 0) mesh.Quad(tex, {x0, y0, x1, y1}, uv, s.backgroundColor * color);
    if (s.borderLeftWidth > 0) mesh.Quad(tex, {x0, y0, x0 + s.borderLeftWidth, y1}, uv, s.borderLeftColor * color);
    if (s.borderRightWidth > 0) mesh.Quad(tex, {x1 - s.borderRightWidth, y0, x1, y1}, uv, s.borderRightColor * color);
    // Top and bottom borders run between the left and right ones, which own the corners.
    // Translucent borders therefore do not blend twice there.
    if (s.borderTopWidth > 0)
        mesh.Quad(tex, {x0 + s.borderLeftWidth, y1 - s.borderTopWidth, x1 - s.borderRightWidth, y1}, uv, s.borderTopColor * color);
    if (s.borderBottomWidth > 0)
        mesh.Quad(tex, {x0 + s.borderLeftWidth, y0, x1 - s.borderRightWidth, y0 + s.borderBottomWidth}, uv,
                  s.borderBottomColor * color);
}

// [SECTION] RectMask

void RectMask::Awake() { RectTransform::Of(GetGameObject()); }

glm::vec4 RectMask::ScreenClipRect() {
    RectTransform& rt = RectTransform::Of(GetGameObject());
    const UIRect r = rt.GetRect();
    const float x0 = r.x + padding.x, y0 = r.y + padding.y;
    // Padding larger than the rectangle collapses it to zero size instead of turning it inside
    // out: width 100 with 70 left and 50 right gives x0 = x1 = 70.
    const float x1 = std::max(x0, r.x + r.width - padding.z), y1 = std::max(y0, r.y + r.height - padding.w);
    glm::vec2 mn(1e30f), mx(-1e30f);
    const glm::vec2 pts[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // Takes the bounding box of the four corners on screen, so under a rotated mask the clip area
    // is larger than the mask itself.
    for (const glm::vec2& p : pts) {
        const glm::vec2 s = rt.LocalToScreenPoint(p);
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    return {mn.x, mn.y, mx.x, mx.y};
}

}  // namespace engine
