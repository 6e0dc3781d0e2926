#pragma once
// OrthoView: the maths of an orthographic 2D view, shared by the Camera component, the frame builder
// and headless code that has no camera object.
//
// The view is centred on `position`; its half height is the orthographic size and its half width is
// half height x aspect. Viewport coordinates run 0..1 from the bottom-left of the view; screen coordinates
// are drawable pixels from the bottom-left of the window, so they include the letterbox offset.
#include <glm/glm.hpp>

#include "platform/render/SpriteGeometry.h"

namespace engine {

struct OrthoView {
    glm::vec2 position{0, 0};
    float orthographicSize = 5.f;   // half height in world units
    float aspect = 540.f / 960.f;   // width / height
    glm::ivec4 pixelRect{0, 0, 540, 960};  // x, y, w, h of the view in drawable pixels

    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const { return orthographicSize * aspect; }
    Bounds ViewBounds() const;
    glm::mat4 ViewProjection() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
};

// The largest rectangle of `aspect` centred in a drawable of `size` pixels (bars left/right or top/bottom).
glm::ivec4 LetterboxRect(glm::ivec2 size, float aspect);

}  // namespace engine
