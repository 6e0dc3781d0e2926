#pragma once
// ColorExtensions: alpha changes that keep red, green and blue, and one colour for all four borders of a
// UI style (bottom, left, right, top, in that order).
#include "platform/core/Color.h"
#include "platform/ui/Graphic.h"

namespace nf::ColorExtensions {

inline engine::Color SetAlpha(const engine::Color& color, float aValue) { return color.WithAlpha(aValue); }

inline engine::Graphic& SetAlpha(engine::Graphic& graphic, float a) {
    graphic.SetColor(graphic.GetColor().WithAlpha(a));
    return graphic;
}

inline void SetBorderColor(engine::UIStyle& style, const engine::Color& color) {
    style.borderBottomColor = color;
    style.borderLeftColor = color;
    style.borderRightColor = color;
    style.borderTopColor = color;
}

}  // namespace nf::ColorExtensions
