#pragma once
// RectTransformExtensions: replace one coordinate of a UI rectangle's anchored position or size delta,
// keeping the other - for a rectangle, or for a graphic (acting on its rectangle). The anchored-position
// forms return the rectangle; the size forms return what they were given.
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nf::RectTransformExtensions {

inline engine::RectTransform& SetAnchoredPositionX(engine::RectTransform& r, float x) {
    r.SetAnchoredPosition({x, r.GetAnchoredPosition().y});
    return r;
}
inline engine::RectTransform& SetAnchoredPositionY(engine::RectTransform& r, float y) {
    r.SetAnchoredPosition({r.GetAnchoredPosition().x, y});
    return r;
}
inline engine::RectTransform& SetAnchoredPositionX(engine::Graphic& g, float x) {
    return SetAnchoredPositionX(g.GetRectTransform(), x);
}
inline engine::RectTransform& SetAnchoredPositionY(engine::Graphic& g, float y) {
    return SetAnchoredPositionY(g.GetRectTransform(), y);
}
inline engine::RectTransform& SetSizeDeltaX(engine::RectTransform& r, float x) {
    r.SetSizeDelta({x, r.GetSizeDelta().y});
    return r;
}
inline engine::RectTransform& SetSizeDeltaY(engine::RectTransform& r, float y) {
    r.SetSizeDelta({r.GetSizeDelta().x, y});
    return r;
}
inline engine::Graphic& SetSizeDeltaX(engine::Graphic& g, float x) {
    SetSizeDeltaX(g.GetRectTransform(), x);
    return g;
}
inline engine::Graphic& SetSizeDeltaY(engine::Graphic& g, float y) {
    SetSizeDeltaY(g.GetRectTransform(), y);
    return g;
}

}  // namespace nf::RectTransformExtensions
