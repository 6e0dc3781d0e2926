#pragma once
// Where a modal window may lie: inside the screen's safe area and clear of the host's native banner.
//
// BannerArea: the ad canvas registers its native-ad card (the banner along the bottom of the screen,
// placed and shown as the host commands); CoveredBottom() is how far up from the screen's bottom edge it
// reaches while shown, in screen pixels (0 while hidden or absent).
// BannerClearance: next to an engine::SafeArea; every frame, before the layout pass, it keeps the safe
// area's rectangle above the banner (SafeArea::clearBottom), so windows laid out inside it are never
// covered by the banner and stay touchable.
// ClearColumn: on a full-height column (a fixed width, centred) directly under a form with a SafeArea and
// a BannerClearance; every frame it keeps the column at the height the form has without the banner and
// scales it down to the form's height while the banner shows, so a screen laid out for the whole safe
// area keeps its proportions above the banner instead of being squeezed.
// ModalFit: on a window's frame (a rectangle of the window's design size, anchored at its parent's
// centre); every frame it scales the frame down, uniformly, until it fits its parent (a short or
// landscape screen, a shown banner), never above `maxScale`. The window's own layout and animations run
// in the frame's units unchanged.
#include "platform/core/Component.h"

namespace engine {
class RectTransform;
}

namespace nf {

class BannerArea {
public:
    static void SetBanner(engine::RectTransform* banner);
    static engine::RectTransform* Banner();
    static float CoveredBottom();
};

class BannerClearance final : public engine::Component {
public:
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

class ClearColumn final : public engine::Component {
public:
    float width = 1080;
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

class ModalFit final : public engine::Component {
public:
    float maxScale = 1.f;
    void Apply();
    float Scale() const { return scale; }

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    float scale = 1.f;
};

}  // namespace nf
