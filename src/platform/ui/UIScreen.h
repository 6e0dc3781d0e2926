#pragma once
// UIScreen: the pixel space the UI lives in - the letterboxed view the renderer draws into.
//
// Screen points are view pixels with the origin at the bottom-left of the view and y up (the renderer's
// screen pass uses the same space). Pointer positions arrive in window pixels and are moved into view
// pixels by WindowToScreen (the letterbox bars are outside the UI). Size() is the view's size; tests and the
// host's channel settings may override it and the safe area (SetSizeOverride, SetSafeAreaOverride).
// Main thread only.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class UIScreen {
public:
    // View size in pixels (the renderer's letterboxed view, or the override).
    static glm::vec2 Size();
    // The part of the screen not covered by notches and rounded corners: x, y (bottom-left), w, h in
    // screen pixels. The whole screen unless overridden.
    static glm::vec4 SafeArea();
    // Window pixels (bottom-left origin) to screen pixels.
    static glm::vec2 WindowToScreen(glm::vec2 window);
    // Its inverse: where a screen point lies in the window (for input injected at a control).
    static glm::vec2 ScreenToWindow(glm::vec2 screen);

    // Overrides (size <= 0 clears). Tests lay the UI out for phone sizes without a window.
    static void SetSizeOverride(glm::vec2 size);
    static void SetSafeAreaOverride(glm::vec4 rect);  // w or h <= 0 clears
    static void ClearOverrides();
};

}  // namespace engine
