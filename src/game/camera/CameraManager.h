#pragma once
// CameraManager: keeps the stage camera on its target and answers questions about the visible area.
//
// Lives on the camera's scene object beside an engine::Camera. At creation it becomes the instance, takes
// that camera, captures offset = own position - target position and sizes the spotlight shadow sprite to the
// whole view. Every frame after all frame updates it puts the camera exactly at target + offset (no
// smoothing, no clamping to the field). Init tints the two spotlight sprites with the stage's colours;
// SetSize changes the orthographic size (half height) and resizes the shadow to the new view at once (a
// shadow sprite given in the simple draw mode, which keeps its own size, is switched to the sliced one).
//
// The static queries read the camera's current position and size, so a query right after a move or a
// SetSize sees the new view. Points exactly on a bound count as inside (distance 0). Random points use the
// gameplay random source. Without an instance (no stage camera yet, or after its scene unloaded) the view
// reads as a zero-sized rectangle at the origin: queries stay safe instead of touching a dead object.
// The class-wide instance is a checked reference and is cleared by the instance's destruction.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace nf {

class CameraManager : public engine::Component {
public:
    // Authoring (the camera template's builder sets these before the object is activated).
    void SetTarget(engine::Transform* t) { target = t; }
    engine::Transform* GetTarget() const { return target.Get(); }
    void SetSpotlightRenderer(engine::SpriteRenderer* r) { spotlightRenderer = r; }
    void SetSpotlightShadowRenderer(engine::SpriteRenderer* r) { spotlightShadowRenderer = r; }
    // Follows a new target keeping the camera where it is relative to it now (the offset is re-captured).
    void Retarget(engine::Transform* t);

    static CameraManager* Instance() { return instance.Get(); }
    const glm::vec3& GetOffset() const { return offset; }
    engine::Camera* GetCamera() const { return mainCamera.Get(); }

    // Tints the spotlight and its shadow with the stage's colours.
    void Init(const engine::Color& spotlightColor, const engine::Color& spotlightShadowColor);
    // Any stage record with `spotlightColor` and `spotlightShadowColor` members.
    template <class StageDataT>
    void Init(const StageDataT& stageData) {
        Init(stageData.spotlightColor, stageData.spotlightShadowColor);
    }
    void SetSize(float size);

    static glm::vec2 Position();
    static float HalfWidth();
    static float HalfHeight();
    static float LeftBound();
    static float RightBound();
    static float TopBound();
    static float BottomBound();
    static bool IsPointOutsideCameraRight(glm::vec2 point);
    static bool IsPointOutsideCameraRight(glm::vec2 point, float& distance);
    static bool IsPointOutsideCameraLeft(glm::vec2 point, float& distance);
    static bool IsPointOutsideCameraTop(glm::vec2 point, float& distance);
    static bool IsPointOutsideCameraBottom(glm::vec2 point, float& distance);
    static glm::vec2 GetPointInsideCamera(float padding);
    static glm::vec2 GetRandomPointOutsideCamera(float padding);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FitShadowToView();
    engine::WeakRef<engine::Transform> target;
    engine::WeakRef<engine::SpriteRenderer> spotlightRenderer;
    engine::WeakRef<engine::SpriteRenderer> spotlightShadowRenderer;
    glm::vec3 offset{0.f};
    engine::WeakRef<engine::Camera> mainCamera;
    static engine::WeakRef<CameraManager> instance;
};

}  // namespace nf
