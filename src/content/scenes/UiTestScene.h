#pragma once
// The UI gallery, `nightfield --scene ui-test`: every control of the UI toolkit on the "ui" atlas page -
// buttons (one not interactable, one reacting on press), a toggle, a slider, a scroll list behind a mask,
// texts in Chinese and English side by side (wrapped and aligned), a popup panel that opens and closes
// with a tween sequence, the on-screen joystick with its value shown, and keyboard / gamepad navigation
// with the selection arrows. Layout constants the screenshot check relies on are in UiTestLayout.h.
namespace nf {

inline constexpr const char* kUiTestSceneName = "ui-test";
void RegisterUiTestScene();

}  // namespace nf
