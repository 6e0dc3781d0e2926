/*
 * Derives the screen size, safe area and pointer conversions from the renderer's view rectangle,
 * unless an override is stored. The overrides are shared state in which zeros mean unset.
 */
#include "platform/ui/UIScreen.h"

#include "platform/render/Renderer.h"

namespace engine {

namespace {
glm::vec2 sizeOverride{0, 0};
glm::vec4 safeOverride{0, 0, 0, 0};
}  // namespace

glm::vec2 UIScreen::Size() {
    if (sizeOverride.x > 0 && sizeOverride.y > 0) return sizeOverride;
    const glm::ivec4 view = Renderer::ViewRect();
    return {float(view.z), float(view.w)};
}

glm::vec4 UIScreen::SafeArea() {
    // Falls back to Size(), so a size override alone also sets the safe area: 1080 x 1920 gives
    // (0, 0, 1080, 1920).
    if (safeOverride.z > 0 && safeOverride.w > 0) return safeOverride;
    const glm::vec2 s = Size();
    return {0, 0, s.x, s.y};
}

glm::vec2 UIScreen::WindowToScreen(glm::vec2 window) {
    if (sizeOverride.x > 0 && sizeOverride.y > 0) return window;  // tests address the overridden screen directly
    const glm::ivec4 view = Renderer::ViewRect();
    // With the view starting at x = 240, window x 300 becomes 60; points in the left bar come out
    // negative.
    return window - glm::vec2(float(view.x), float(view.y));
}

glm::vec2 UIScreen::ScreenToWindow(glm::vec2 screen) {
    if (sizeOverride.x > 0 && sizeOverride.y > 0) return screen;
    const glm::ivec4 view = Renderer::ViewRect();
    return screen + glm::vec2(float(view.x), float(view.y));
}

void UIScreen::SetSizeOverride(glm::vec2 size) { sizeOverride = (size.x > 0 && size.y > 0) ? size : glm::vec2(0); }
void UIScreen::SetSafeAreaOverride(glm::vec4 rect) {
    safeOverride = (rect.z > 0 && rect.w > 0) ? rect : glm::vec4(0);
}
void UIScreen::ClearOverrides() {
    sizeOverride = glm::vec2(0);
    safeOverride = glm::vec4(0);
}

}  // namespace engine
