/*
 * Converts between world, viewport and screen coordinates for a 2D orthographic view, and fits a
 * rectangle of fixed aspect into a drawable. Screen conversions go through viewport space, so the
 * pixel rectangle matters only in that last step. z passes through the point conversions
 * unchanged.
 */
#include "platform/render/OrthoView.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Bounds OrthoView::ViewBounds() const {
    Bounds b;
    b.center = glm::vec3(position, 0.f);
    b.extents = glm::vec3(HalfWidth(), HalfHeight(), 0.f);
    return b;
}

glm::mat4 OrthoView::ViewProjection() const {
    const float hw = HalfWidth(), hh = HalfHeight();
    return glm::ortho(position.x - hw, position.x + hw, position.y - hh, position.y + hh, -1.f, 1.f);
}

glm::vec3 OrthoView::WorldToViewportPoint(glm::vec3 w) const {
    return {(w.x - position.x) / (2.f * HalfWidth()) + 0.5f, (w.y - position.y) / (2.f * HalfHeight()) + 0.5f, w.z};
}

glm::vec3 OrthoView::ViewportToWorldPoint(glm::vec3 v) const {
    return {position.x + (v.x - 0.5f) * 2.f * HalfWidth(), position.y + (v.y - 0.5f) * 2.f * HalfHeight(), v.z};
}

glm::vec3 OrthoView::WorldToScreenPoint(glm::vec3 w) const {
    glm::vec3 v = WorldToViewportPoint(w);
    return {pixelRect.x + v.x * pixelRect.z, pixelRect.y + v.y * pixelRect.w, v.z};
}

glm::vec3 OrthoView::ScreenToWorldPoint(glm::vec3 s) const {
    // An empty pixel rectangle divides by 1 instead of 0.
    const float w = pixelRect.z > 0 ? float(pixelRect.z) : 1.f, h = pixelRect.w > 0 ? float(pixelRect.w) : 1.f;
    return ViewportToWorldPoint({(s.x - pixelRect.x) / w, (s.y - pixelRect.y) / h, s.z});
}

glm::ivec4 LetterboxRect(glm::ivec2 size, float aspect) {
    // The negated test also catches a NaN aspect, which would pass a plain aspect <= 0 check.
    if (size.x <= 0 || size.y <= 0 || !(aspect > 0.f)) return {0, 0, std::max(size.x, 0), std::max(size.y, 0)};
    // Full width is tried first. For 1000x960 at 0.5625 the height would be 1778, too tall, so
    // height becomes 960, width 540 and x 230.
    int w = size.x, h = static_cast<int>(std::lround(size.x / aspect));
    if (h > size.y) {
        h = size.y;
        w = static_cast<int>(std::lround(size.y * aspect));
    }
    return {(size.x - w) / 2, (size.y - h) / 2, w, h};
}

}  // namespace engine
