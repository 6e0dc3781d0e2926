/*
 * Cameras join a shared list in OnEnable and leave it in OnDisable, Main searches that list, and
 * View gathers position, size, aspect and pixel rectangle into a fresh snapshot for the
 * conversions.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

Camera* Camera::Main() {
    for (Camera* c : Enabled())
        if (c->isMain) return c;
    return nullptr;
}

void Camera::OnEnable() {
    auto& e = Enabled();
    if (std::find(e.begin(), e.end(), this) == e.end()) e.push_back(this);
}

void Camera::OnDisable() {
    auto& e = Enabled();
    e.erase(std::remove(e.begin(), e.end(), this), e.end());
}

// The list holds raw pointers, so a destroyed camera must not stay in it; the erase does nothing
// if it has already left.
void Camera::OnDestroy() { OnDisable(); }

float Camera::GetAspect() const { return Renderer::DesignAspect(); }

glm::ivec4 Camera::GetPixelRect() const { return Renderer::ViewRect(); }

OrthoView Camera::View() const {
    OrthoView v;
    const glm::vec3 p = const_cast<Camera*>(this)->GetTransform().GetPosition();
    v.position = {p.x, p.y};
    v.orthographicSize = orthographicSize;
    v.aspect = GetAspect();
    v.pixelRect = GetPixelRect();
    return v;
}

}  // namespace engine
