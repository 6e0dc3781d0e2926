/*
 * Turns sprites into textured quads and works out the axis-aligned world boxes used to test what
 * is in view. SpriteLocalRect fixes the drawn rectangle around the pivot; PlacedBounds boxes such
 * a rectangle once it is placed. EmitSprite starts from the same rectangle, writes one quad for a
 * Simple sprite, and otherwise cuts each axis into spans and emits a quad for every pair. Nothing
 * is kept between calls, and the caller must have begun an item in the draw list beforehand.
 */
#include "platform/render/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Bounds::Contains(glm::vec3 p) const {
    glm::vec3 mn = Min(), mx = Max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

// Two boxes miss each other only if they are apart on x or on y. Edges that touch count as
// meeting: x ranges 0 to 1 and 1 to 2 intersect.
bool Bounds::Intersects(const Bounds& o) const {
    glm::vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
}

Bounds Bounds::FromMinMax(glm::vec2 mn, glm::vec2 mx, float z) {
    Bounds b;
    b.center = glm::vec3((mn + mx) * 0.5f, z);
    b.extents = glm::vec3((mx - mn) * 0.5f, 0.f);
    return b;
}

glm::vec4 SpriteLocalRect(const Sprite& sprite, SpriteDrawMode mode, glm::vec2 drawnSize) {
    glm::vec2 size = mode == SpriteDrawMode::Simple ? sprite.SizeInUnits() : drawnSize;
    // The pivot is a fraction of the size: pivot (0.5, 0) with size (2, 3) gives the rectangle
    // (-1, 0, 1, 3).
    glm::vec2 mn = -sprite.pivot * size;
    return {mn.x, mn.y, mn.x + size.x, mn.y + size.y};
}

Bounds PlacedBounds(const glm::vec4& r, const Affine2& p, float z) {
    // Rotation can make any corner the extreme one, so all four are placed; a centred 2 by 2
    // square turned 45 degrees gets extents of about 1.41.
    glm::vec2 c[4] = {p.Apply({r.x, r.y}), p.Apply({r.z, r.y}), p.Apply({r.z, r.w}), p.Apply({r.x, r.w})};
    glm::vec2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = glm::min(mn, c[i]);
        mx = glm::max(mx, c[i]);
    }
    return Bounds::FromMinMax(mn, mx, z);
}

namespace {

// One span along an axis: destination [d0, d1] in local units, source [s0, s1] in sprite pixels from the
// sprite's left (or bottom) edge.
struct Span {
    float d0, d1, s0, s1;
};

// Cuts one axis into spans. `size` is the drawn length in units, `src` the sprite's length in pixels,
// `lo`/`hi` its borders in pixels, `ppu` pixels per unit.
int AxisSpans(Span* out, int cap, float start, float size, float src, float lo, float hi, float ppu,
              SpriteDrawMode mode) {
    int n = 0;
    if (mode == SpriteDrawMode::Simple) {
        out[n++] = {start, start + size, 0.f, src};
        return n;
    }
    float loU = lo / ppu, hiU = hi / ppu;
    if (loU + hiU > size && loU + hiU > 0.f) {  // borders do not fit: shrink both evenly
        // With 4 px borders at 16 pixels per unit and a size of 0.4, k is 0.4 / 0.5 = 0.8, so each
        // border shrinks from 0.25 to 0.2 and no room is left for the middle.
        float k = size / (loU + hiU);
        loU *= k;
        hiU *= k;
    }
    const float midStart = start + loU, midEnd = start + size - hiU;
    if (loU > 0.f) out[n++] = {start, midStart, 0.f, lo};
    const float srcMid0 = lo, srcMid1 = src - hi;
    if (midEnd > midStart && srcMid1 > srcMid0) {
        if (mode == SpriteDrawMode::Sliced) {
            out[n++] = {midStart, midEnd, srcMid0, srcMid1};
        } else {
            const float tile = (srcMid1 - srcMid0) / ppu;
            float d = midStart;
            // The tolerance keeps rounding from adding a sliver of a tile, and cap - 1 leaves a
            // slot for the far border below.
            while (d < midEnd - 1e-6f && n < cap - 1) {
                float e = std::min(d + tile, midEnd);
                // A cropped last tile takes the same share of the source, so texels keep their
                // scale: 0.2 left of a 0.5 tile shows 40% of the middle.
                float frac = (e - d) / tile;
                out[n++] = {d, e, srcMid0, srcMid0 + (srcMid1 - srcMid0) * frac};
                d = e;
            }
        }
    }
    if (hiU > 0.f) out[n++] = {midEnd, start + size, src - hi, src};
    return n;
}

constexpr int kMaxSpans = 256;  // a tiled sprite longer than this many tiles is cropped

}  // namespace

void EmitQuad(DrawList& list, const glm::vec2 corners[4], glm::vec4 uv, uint32_t color, uint32_t overlay,
              float dissolve) {
    SpriteVertex* v = list.AddQuad();
    // uv holds left, top, right, bottom, and corners run anticlockwise from bottom-left, so the
    // first two corners take uv.w.
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    const glm::vec2 locals[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i] = SpriteVertex{corners[i], uvs[i], locals[i], color, overlay, dissolve};
}

int EmitSprite(DrawList& list, const Sprite& sprite, SpriteDrawMode mode, glm::vec2 drawnSize,
               const Affine2& p, const SpriteQuadStyle& style) {
    if (!sprite.texture || sprite.rect.z <= 0 || sprite.rect.w <= 0) return 0;
    const glm::vec4 r = SpriteLocalRect(sprite, mode, drawnSize);
    const glm::vec2 size(r.z - r.x, r.w - r.y);
    if (size.x == 0.f || size.y == 0.f) return 0;
    const float tw = float(sprite.texture->Width()), th = float(sprite.texture->Height());
    // Sprite rectangles are measured down from the top of the texture while local y points up, so
    // v runs backwards: y 16 and height 32 on a 64 px page give 0.75 at the bottom and 0.25 at the
    // top.
    const float rx = float(sprite.rect.x), rBottom = float(sprite.rect.y + sprite.rect.w);
    if (mode == SpriteDrawMode::Simple) {
        // One quad over the whole sprite: the spans below reduce to this, with the same arithmetic.
        const float x1 = r.x + size.x, y1 = r.y + size.y;
        const glm::vec2 local[4] = {{r.x, r.y}, {x1, r.y}, {x1, y1}, {r.x, y1}};
        const float u0 = (rx + 0.f) / tw, u1 = (rx + float(sprite.rect.z)) / tw;
        const float vBottom = (rBottom - 0.f) / th, vTop = (rBottom - float(sprite.rect.w)) / th;
        const glm::vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        SpriteVertex* v = list.AddQuad();
        for (int k = 0; k < 4; ++k)
            v[k] = SpriteVertex{p.Apply(local[k]), uv[k], (local[k] - glm::vec2(r.x, r.y)) / size, style.color,
                                style.overlay, style.dissolve};
        return 1;
    }
    const float ppu = sprite.pixelsPerUnit > 0.f ? sprite.pixelsPerUnit : 100.f;
    // A sprite without borders tiles as a whole; sliced without borders is a plain stretch.
    Span xs[kMaxSpans], ys[kMaxSpans];
    const int nx = AxisSpans(xs, kMaxSpans, r.x, size.x, float(sprite.rect.z), sprite.border.x, sprite.border.z, ppu, mode);
    const int ny = AxisSpans(ys, kMaxSpans, r.y, size.y, float(sprite.rect.w), sprite.border.y, sprite.border.w, ppu, mode);
    int count = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const Span& sx = xs[i];
            const Span& sy = ys[j];
            SpriteVertex* v = list.AddQuad();
            const glm::vec2 local[4] = {{sx.d0, sy.d0}, {sx.d1, sy.d0}, {sx.d1, sy.d1}, {sx.d0, sy.d1}};
            const float u0 = (rx + sx.s0) / tw, u1 = (rx + sx.s1) / tw;
            const float vBottom = (rBottom - sy.s0) / th, vTop = (rBottom - sy.s1) / th;
            const glm::vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
            for (int k = 0; k < 4; ++k) {
                v[k].position = p.Apply(local[k]);
                v[k].uv = uv[k];
                // Measured over the whole drawn rectangle, not per quad, so values based on it run
                // unbroken across the span seams.
                v[k].local = (local[k] - glm::vec2(r.x, r.y)) / size;
                v[k].color = style.color;
                v[k].overlay = style.overlay;
                v[k].dissolve = style.dissolve;
            }
            ++count;
        }
    }
    return count;
}

}  // namespace engine
