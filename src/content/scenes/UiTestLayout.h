#pragma once
// Where the UI gallery ("ui-test") puts what its screenshot check looks at. The canvas is laid out for
// 1080x1920 reference pixels (width matched); in the 540x960 window one reference pixel is half a window
// pixel. Coordinates here are reference pixels from the canvas's bottom-left.
#include "platform/core/Color.h"

namespace nf::uigallery {

inline constexpr float kRefWidth = 1080.f, kRefHeight = 1920.f;
inline constexpr engine::Color kBackground{0.07f, 0.06f, 0.10f, 1.f};

// The two titles side by side: Chinese on the left half, English on the right, white, centred on y.
inline constexpr float kTitleY = 1830.f;
inline constexpr const char* kTitleZh = "\xE7\x95\x8C\xE9\x9D\xA2\xE6\xB5\x8B\xE8\xAF\x95";  // 界面测试
inline constexpr const char* kTitleEn = "UI gallery";

// The scroll list: a masked viewport whose rows (solid boxes of kRowColor, with gaps) run past its bottom
// edge; below the viewport nothing of them shows.
inline constexpr float kListLeft = 560.f, kListBottom = 140.f, kListWidth = 480.f, kListHeight = 560.f;
inline constexpr engine::Color kRowColor{0.20f, 0.45f, 0.85f, 1.f};

// The popup opened at start by its tween sequence (fade and scale, real time, 0.35 s): centred at
// (540, 1000), with a solid badge of kPopupBadge at its centre, 200x100.
inline constexpr float kPopupX = 540.f, kPopupY = 1000.f;
inline constexpr engine::Color kPopupBadge{0.95f, 0.75f, 0.15f, 1.f};

}  // namespace nf::uigallery
