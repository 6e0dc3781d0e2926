/*
 * Packs pictures into shared texture pages while the program runs and hands each back as a sprite.
 * Get builds the one instance on first use, and its constructor adds the white square and then the
 * dot, so both land on the first page. Add tries only the newest page through Place, which moves
 * that page's shelf cursor, and opens another page when the picture doesn't fit. The noise is a
 * texture of its own because it is sampled with repeat wrapping, which a region inside a page
 * can't do.
 */
#include "platform/render/DynamicAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "platform/render/BuiltinShapes.h"

namespace engine {

namespace {

Image Blank(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    return img;
}

// Smooth tiling value noise (three octaves), the same picture on every run.
Image MakeNoise(int size) {
    Image img = Blank(size, size);
    // A fixed, nonzero seed gives the same picture on every run; xorshift would stay at 0 if
    // started there.
    uint32_t state = 0x9E3779B9u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / float(0xFFFFFF);
    };
    std::vector<float> acc(static_cast<size_t>(size) * size, 0.f);
    float amp = 0.5f, total = 0.f;
    for (int cells : {4, 8, 16}) {
        std::vector<float> lattice(static_cast<size_t>(cells) * cells);
        for (float& v : lattice) v = next();
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Pixel to lattice position: with size 128 and 4 cells, x = 40 gives fx = 1.25, so
                // x0 = 1 and tx = 0.25, which the smoothstep below turns into 0.15625.
                float fx = float(x) * cells / size, fy = float(y) * cells / size;
                int x0 = int(fx), y0 = int(fy);
                float tx = fx - x0, ty = fy - y0;
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                // The modulo makes the picture tile: past the last lattice column or row it reads
                // the first again.
                auto at = [&](int i, int j) { return lattice[(j % cells) * cells + (i % cells)]; };
                float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
                float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
                acc[static_cast<size_t>(y) * size + x] += amp * (a + (b - a) * ty);
            }
        }
        total += amp;
        amp *= 0.5f;
    }
    // Stretch to the full 0..1 range so that an amount of 0.5 cuts about half of the sprite.
    float lo = *std::min_element(acc.begin(), acc.end()), hi = *std::max_element(acc.begin(), acc.end());
    for (size_t i = 0; i < acc.size(); ++i) {
        // A flat field has no range to stretch, so it becomes mid grey instead of dividing by
        // zero.
        float v = hi > lo ? (acc[i] - lo) / (hi - lo) : 0.5f;
        uint8_t b = static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
        uint8_t* p = &img.rgba[i * 4];
        p[0] = p[1] = p[2] = b;
        p[3] = 255;
    }
    (void)total;
    return img;
}

}  // namespace

DynamicAtlas& DynamicAtlas::Get() {
    static DynamicAtlas atlas;
    return atlas;
}

DynamicAtlas::DynamicAtlas() {
    Image w = Blank(shapes::kWhiteSize, shapes::kWhiteSize);
    w.rgba = shapes::WhitePixels();
    white = Add(w, "engine/white");
    // Only the inner 2x2 texels are sampled for solid quads.
    white->rect = {white->rect.x + shapes::kWhiteInner, white->rect.y + shapes::kWhiteInner, 2, 2};
    white->pivot = {0.5f, 0.5f};
    Image d = Blank(shapes::kDotSize, shapes::kDotSize);
    d.rgba = shapes::SoftDotPixels();
    dot = Add(d, "engine/dot");
    noise = std::make_shared<Texture>("engine/noise", MakeNoise(128), TextureFilter::Linear, TextureWrap::Repeat);
}

const std::shared_ptr<Sprite>& DynamicAtlas::White() { return white; }
const std::shared_ptr<Sprite>& DynamicAtlas::SoftDot() { return dot; }
const std::shared_ptr<Texture>& DynamicAtlas::Noise() { return noise; }

// An empty picture is ignored and the current noise stays. Otherwise a new texture is made, so a
// holder of the old shared pointer keeps the old picture.
void DynamicAtlas::SetNoise(Image picture) {
    if (picture.width <= 0 || picture.height <= 0) return;
    noise = std::make_shared<Texture>("engine/noise", std::move(picture), TextureFilter::Linear, TextureWrap::Repeat);
}

bool DynamicAtlas::Place(Shelves& p, int w, int h, int& x, int& y) {
    // With shelfX at 1000, a picture 30 wide would reach 1030, past 1024, so it starts a new shelf
    // below the tallest picture of this one.
    if (p.shelfX + w > kPageSize) {  // next shelf
        p.shelfY += p.shelfH + 1;
        p.shelfX = 0;
        p.shelfH = 0;
    }
    if (p.shelfY + h > kPageSize) return false;
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += w + 1;
    p.shelfH = std::max(p.shelfH, h);
    return true;
}

std::shared_ptr<Sprite> DynamicAtlas::Add(const Image& image, std::string name) {
    // This size check guarantees that a picture fits on a fresh page, which is why the second
    // Place call's result isn't checked.
    if (image.width <= 0 || image.height <= 0 || image.width > kPageSize || image.height > kPageSize) return nullptr;
    int x = 0, y = 0;
    Shelves* page = pages.empty() ? nullptr : &pages.back();
    if (!page || !Place(*page, image.width, image.height, x, y)) {
        Shelves fresh;
        fresh.texture = std::make_shared<Texture>(fmt::format("engine/dynamic{}", pages.size()),
                                                  Blank(kPageSize, kPageSize));
        pages.push_back(std::move(fresh));
        // Taken again because push_back may have moved the pages.
        page = &pages.back();
        Place(*page, image.width, image.height, x, y);
    }
    page->texture->Write(x, y, image);
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = page->texture;
    s->rect = {x, y, image.width, image.height};
    s->pivot = {0.f, 1.f};
    s->pixelsPerUnit = 100.f;
    return s;
}

}  // namespace engine
