#pragma once
// The engine's built-in shapes as pictures: a white square and a soft round dot (straight alpha, RGBA8,
// top row first). The dynamic atlas places them for the screen pass, beside the glyphs; the atlas packer
// puts the same pixels on the world page, so the particles and trails of the field batch with its sprites.
// Header-only and free of engine types: the packer (a host tool) includes it too.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::shapes {

// 8x8 opaque white, so that bilinear filtering at its centre never reads a neighbour; solid quads sample
// only its inner 2x2 texels (kWhiteInner from each edge).
constexpr int kWhiteSize = 8;
constexpr int kWhiteInner = 3;
constexpr int kDotSize = 32;

inline std::vector<uint8_t> WhitePixels() {
    return std::vector<uint8_t>(static_cast<size_t>(kWhiteSize) * kWhiteSize * 4, uint8_t{255});
}

// White with a smooth-stepped radial alpha falling to 0 at the rim.
inline std::vector<uint8_t> SoftDotPixels() {
    std::vector<uint8_t> px(static_cast<size_t>(kDotSize) * kDotSize * 4);
    const float half = kDotSize * 0.5f;
    for (int y = 0; y < kDotSize; ++y) {
        for (int x = 0; x < kDotSize; ++x) {
            const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1.f - r, 0.f, 1.f);
            uint8_t* p = &px[(static_cast<size_t>(y) * kDotSize + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255.f + 0.5f);
        }
    }
    return px;
}

}  // namespace engine::shapes
