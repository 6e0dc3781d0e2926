#pragma once
// Camera: the orthographic view of the world, as a component on a scene object.
//
// The view is centred on the object's world x, y (read on every call, so a camera moved this frame
// answers with its new place); its half height is the orthographic size and its half width half height x
// aspect. The aspect is the window's design aspect (portrait 540x960 by default): the window letterboxes
// to keep it, so a resize never changes what the camera shows. Screen points are drawable pixels from the
// bottom-left of the window (letterbox bars included); viewport points run 0..1 across the view.
// Camera::Main() is the first enabled camera marked main (the default), or nullptr.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/OrthoView.h"

namespace engine {

class Camera final : public Component {
public:
    static Camera* Main();

    float GetOrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float size) { orthographicSize = size; }
    bool IsOrthographic() const { return true; }
    float GetAspect() const;
    bool IsMain() const { return isMain; }
    void SetMain(bool main) { isMain = main; }
    const Color& GetBackgroundColor() const { return background; }
    void SetBackgroundColor(const Color& c) { background = c; }

    // The view as it stands now.
    OrthoView View() const;
    Bounds ViewBounds() const { return View().ViewBounds(); }
    glm::ivec4 GetPixelRect() const;

    glm::vec3 WorldToViewportPoint(glm::vec3 world) const { return View().WorldToViewportPoint(world); }
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const { return View().ViewportToWorldPoint(viewport); }
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const { return View().WorldToScreenPoint(world); }
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const { return View().ScreenToWorldPoint(screen); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float orthographicSize = 5.f;
    bool isMain = true;
    Color background = Color(0.06f, 0.05f, 0.08f, 1.f);
};

}  // namespace engine
