#pragma once
// Where the render gallery ("render-test") puts the things a screenshot check looks at. The camera shows
// 5.4 x 9.6 units centred on the origin in a 540x960 view: 100 pixels per unit, so a world point (x, y)
// is the window pixel (270 + 100 x, 480 - 100 y) counted from the top-left.
#include "platform/core/Color.h"

namespace nf::gallery {

inline constexpr float kCameraSize = 4.8f;
inline constexpr engine::Color kBackground{0.08f, 0.07f, 0.11f, 1.f};

// A solid square caught at the peak of a hit flash: every pixel shows the overlay colour.
inline constexpr float kFlashX = -1.5f, kFlashY = 2.9f, kFlashSize = 1.2f;
inline constexpr engine::Color kFlashBase{0.2f, 0.55f, 0.9f, 1.f};
inline constexpr engine::Color kFlashOverlay{1.f, 0.15f, 0.75f, 1.f};

// A solid square half dissolved (the amount swings between 0.3 and 0.7): cut pixels show the background,
// the rest the square's colour or the orange rim.
inline constexpr float kDissolveX = 1.2f, kDissolveY = 2.9f, kDissolveSize = 1.4f;
inline constexpr engine::Color kDissolveBase{0.95f, 0.85f, 0.2f, 1.f};
inline constexpr engine::Color kDissolveEdge{1.f, 0.35f, 0.f, 0.f};

// Two lines of white outlined text, Chinese above English, centred on x = 0.
inline constexpr float kTitleZhY = 4.3f, kTitleEnY = 3.8f;
inline constexpr float kTitleZhSize = 44.f, kTitleEnSize = 30.f;
inline constexpr const char* kTitleZh = "\xE5\xA4\x9C\xE4\xB9\x8B\xE5\x8E\x9F \xE6\xB8\xB2\xE6\x9F\x93\xE6\xB5\x8B\xE8\xAF\x95";  // 夜之原 渲染测试
inline constexpr const char* kTitleEn = "Render gallery";

}  // namespace nf::gallery
