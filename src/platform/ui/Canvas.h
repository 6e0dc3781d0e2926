#pragma once
// Canvas, CanvasScaler, CanvasGroup: the roots of UI trees, their scale, and group fades.
//
// Canvas: an object whose rectangle covers the screen and whose children are drawn as UI, after the
// world, in canvas sort order (lower first; equal orders in the order the canvases were enabled).
//  - ScreenSpaceOverlay: canvas space maps to screen pixels (x scale factor).
//  - ScreenSpaceCamera: the canvas stands in front of a camera, sized to its view, so canvas objects have
//    world positions that world code can compare with (the renderer still draws it over the world, and
//    with no camera it falls back to overlay).
// A Canvas under another canvas is a nested canvas: it does not place itself; with overrideSorting it
// draws with its own sort order, else as part of its parent.
// Disabling the Canvas component hides the whole tree and takes it out of raycasts.
//
// CanvasScaler (on the canvas object): ScaleWithScreenSize picks the scale factor from the reference
// resolution - the log-space blend of width ratio and height ratio by matchWidthOrHeight (0 = match
// width, 1 = match height) - or ConstantPixelSize uses scaleFactor as given. 1080x1920 with match 0 on a
// 540x960 view gives 0.5, on a 1080x2400 phone 1 (the canvas is then 1080x2400 units tall).
//
// CanvasGroup: alpha multiplies every graphic below; interactable = false makes every selectable below
// non-interactable; blocksRaycasts = false lets pointers pass through everything below. ignoreParentGroups
// stops the walk to groups further up. Main thread only.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas final : public Component {
public:
    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode m) { renderMode = m; }
    Camera* GetWorldCamera() const;
    void SetWorldCamera(Camera* c);
    float GetPlaneDistance() const { return planeDistance; }
    void SetPlaneDistance(float d) { planeDistance = d; }
    int GetSortOrder() const { return sortOrder; }
    void SetSortOrder(int order) { sortOrder = order; }
    bool GetOverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool o) { overrideSorting = o; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Canvas units -> screen pixels (from the scaler, or 1 without one).
    float ScaleFactor() const;
    // The camera the canvas is laid out for: the world camera in camera mode (nullptr in overlay mode or
    // without a camera).
    Camera* EffectiveCamera() const;

    // World space -> screen pixels, and back (identity in overlay mode).
    glm::mat4 WorldToScreenMatrix() const;
    glm::vec2 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec2 screen) const;

    // Places the root canvas over the screen at the current size and scale (the layout pass does this
    // every frame; call it after changing the mode, camera or scaler to see the effect at once).
    void UpdatePlacement();

    // Enabled canvases, in enabling order.
    static const std::vector<Canvas*>& All();
    uint64_t Serial() const { return serial; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    WeakRef<Component> camera;
    float planeDistance = 100.f;
    int sortOrder = 0;
    bool overrideSorting = false;
    uint64_t serial = 0;
};

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode GetScaleMode() const { return mode; }
    void SetScaleMode(ScaleMode m) { mode = m; }
    glm::vec2 GetReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { referenceResolution = r; }
    float GetMatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float m) { match = m < 0 ? 0 : (m > 1 ? 1 : m); }
    float GetScaleFactor() const { return scaleFactor; }  // constant mode
    void SetScaleFactor(float s) { scaleFactor = s > 0 ? s : 1.f; }

    float ComputeScaleFactor(glm::vec2 screen) const;
    // The blend itself: 2^lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), match).
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

private:
    ScaleMode mode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080, 1920};
    float match = 0.f;
    float scaleFactor = 1.f;
};

class CanvasGroup final : public Component {
public:
    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool GetInteractable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    bool GetBlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }
    bool GetIgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups = v; }

    // Products / conjunctions over the enabled groups from `t` up (stopping after one that ignores its
    // parents, and at the root canvas).
    static float AlphaAt(Transform& t);
    static bool InteractableAt(Transform& t);
    static bool BlocksRaycastsAt(Transform& t);

private:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
