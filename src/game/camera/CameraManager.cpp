/*
 * Moves the stage camera with its target and answers where points lie relative to the visible
 * rectangle. Awake registers the instance and records the offset that LateUpdate adds to the
 * target's position. The static queries all go through CurrentView, which reads the camera afresh
 * on each call, so nothing about the view is cached here. The shadow sprite is the exception: its
 * size is set by FitShadowToView and has to be refreshed when the camera's size changes.
 */
#include "game/camera/CameraManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

using engine::Camera;
using engine::Random;

engine::WeakRef<CameraManager> CameraManager::instance;

namespace {
struct View {
    glm::vec2 center{0.f};
    float halfWidth = 0.f, halfHeight = 0.f, aspect = 0.f;
};

// The half width follows from the size and the aspect: a size of 5 with an aspect of 1.6 gives 8.
// With no instance or no camera the zeroed View is returned, so callers need no null check.
View CurrentView() {
    View v;
    CameraManager* m = CameraManager::Instance();
    Camera* cam = m ? m->GetCamera() : nullptr;
    if (!cam) return v;
    const glm::vec3 p = cam->GetTransform().GetPosition();
    v.center = {p.x, p.y};
    v.aspect = cam->GetAspect();
    v.halfHeight = cam->GetOrthographicSize();
    v.halfWidth = v.halfHeight * v.aspect;
    return v;
}
}  // namespace

// The camera must be looked up before FitShadowToView, which does nothing without it. If no target
// is set by now, the offset stays zero until Retarget captures one.
void CameraManager::Awake() {
    instance = this;
    mainCamera = GetComponent<Camera>();
    if (!mainCamera) engine::Log::Error("CameraManager on '{}' has no Camera beside it", GetGameObject().GetName());
    if (engine::Transform* t = target.Get()) offset = GetTransform().GetPosition() - t->GetPosition();
    FitShadowToView();
}

// Clears the reference only if it is still this object, so that a manager which registered later
// is not dropped.
void CameraManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

// With the camera at (3, 0, -10) and the new target at (1, 0, 0) the offset becomes (2, 0, -10),
// so the next LateUpdate does not make the view jump. A null target keeps the old offset and
// leaves the camera where it stands.
void CameraManager::Retarget(engine::Transform* t) {
    target = t;
    if (t) offset = GetTransform().GetPosition() - t->GetPosition();
}

void CameraManager::LateUpdate() {
    if (engine::Transform* t = target.Get()) GetTransform().SetPosition(t->GetPosition() + offset);
}

void CameraManager::Init(const engine::Color& spotlightColor, const engine::Color& spotlightShadowColor) {
    if (auto* r = spotlightRenderer.Get()) r->SetColor(spotlightColor);
    if (auto* r = spotlightShadowRenderer.Get()) r->SetColor(spotlightShadowColor);
}

// The size is set first because FitShadowToView reads it back from the camera.
void CameraManager::SetSize(float size) {
    if (Camera* cam = mainCamera.Get()) cam->SetOrthographicSize(size);
    FitShadowToView();
}

void CameraManager::FitShadowToView() {
    auto* shadow = spotlightShadowRenderer.Get();
    Camera* cam = mainCamera.Get();
    if (!shadow || !cam) return;
    const float hh = cam->GetOrthographicSize();
    // A simple sprite keeps its own size: the shadow is stretched to the view, so it must be drawn sized.
    if (shadow->GetDrawMode() == engine::SpriteDrawMode::Simple) shadow->SetDrawMode(engine::SpriteDrawMode::Sliced);
    // The orthographic size is half the height, hence the doubling: size 5 and aspect 1.6 give a
    // sprite of 16 by 10.
    shadow->SetSize({2.f * hh * cam->GetAspect(), 2.f * hh});
}

glm::vec2 CameraManager::Position() { return CurrentView().center; }
float CameraManager::HalfWidth() { return CurrentView().halfWidth; }
float CameraManager::HalfHeight() { return CurrentView().halfHeight; }
float CameraManager::LeftBound() { View v = CurrentView(); return v.center.x - v.halfWidth; }
float CameraManager::RightBound() { View v = CurrentView(); return v.center.x + v.halfWidth; }
float CameraManager::TopBound() { View v = CurrentView(); return v.center.y + v.halfHeight; }
float CameraManager::BottomBound() { View v = CurrentView(); return v.center.y - v.halfHeight; }

bool CameraManager::IsPointOutsideCameraRight(glm::vec2 point) { return point.x > RightBound(); }

// The distance is written in both cases: with the bound at 8, a point at x = 10 gives true and 2,
// and one at x = 7 gives false and 0.
bool CameraManager::IsPointOutsideCameraRight(glm::vec2 point, float& distance) {
    const float b = RightBound();
    distance = point.x > b ? point.x - b : 0.f;
    return point.x > b;
}

bool CameraManager::IsPointOutsideCameraLeft(glm::vec2 point, float& distance) {
    const float b = LeftBound();
    distance = point.x < b ? b - point.x : 0.f;
    return point.x < b;
}

bool CameraManager::IsPointOutsideCameraTop(glm::vec2 point, float& distance) {
    const float b = TopBound();
    distance = point.y > b ? point.y - b : 0.f;
    return point.y > b;
}

bool CameraManager::IsPointOutsideCameraBottom(glm::vec2 point, float& distance) {
    const float b = BottomBound();
    distance = point.y < b ? b - point.y : 0.f;
    return point.y < b;
}

// Padding should stay below both half extents; beyond that the lower end of a range passes the
// upper one.
glm::vec2 CameraManager::GetPointInsideCamera(float padding) {
    const View v = CurrentView();
    const float x = Random::Range(v.center.x - v.halfWidth + padding, v.center.x + v.halfWidth - padding);
    const float y = Random::Range(v.center.y - v.halfHeight + padding, v.center.y + v.halfHeight - padding);
    return {x, y};
}

glm::vec2 CameraManager::GetRandomPointOutsideCamera(float padding) {
    const View v = CurrentView();
    const float m = padding;
    const float left = v.center.x - v.halfWidth, right = v.center.x + v.halfWidth;
    const float bottom = v.center.y - v.halfHeight, top = v.center.y + v.halfHeight;
    const float r1 = Random::Value();
    const float r2 = Random::Value();
    // A vertical side is chosen with a chance proportional to the view's height.
    if (r1 > v.aspect / (v.aspect + 1.f)) {
        const float x = r2 > 0.5f ? left - m : right + m;
        return {x, Random::Range(bottom - m, top + m)};
    }
    const float y = r2 > 0.5f ? top + m : bottom - m;
    return {Random::Range(left - m, right + m), y};
}

}  // namespace nf
