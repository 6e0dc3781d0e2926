#pragma once
// Application: notifications about the application itself, raised by the platform layer.
//
// - OnFocusChanged(hasFocus): the window lost or regained focus, or the application went to the
//   background / came back (phones). Raised from the platform-events phase on the main thread.
//   The save service forces a save when focus is lost.
// - OnBackgroundChanged(inBackground): the phone's application is going to the background (true) - the
//   screen is off or another application is in front, and the system may end the process at any moment
//   without telling it - or is back in front (false). Raised once per change, on the main thread, at the
//   start of a frame: SDL hands the app events to the frame's event pump before its thread blocks for
//   the pause, and the first frame after the return sees the way back. Focus is lost with the first
//   and regained with the second, so the save service's forced save comes with it. The audio output
//   goes silent in the background and plays again on return; the stage opens its pause window.
// - OnLowMemory(): the system is short of memory; whatever can be rebuilt later should be let go.
#include "platform/core/Event.h"

namespace engine {

class Application {
public:
    static Event<bool>& OnFocusChanged() {
        static Event<bool> event;
        return event;
    }
    static Event<bool>& OnBackgroundChanged() {
        static Event<bool> event;
        return event;
    }
    static Event<>& OnLowMemory() {
        static Event<> event;
        return event;
    }
    // Raises OnFocusChanged only when the state really changes (SDL reports window and app events both).
    static void NotifyFocus(bool hasFocus) {
        bool& focused = Focused();
        if (hasFocus == focused) return;
        focused = hasFocus;
        OnFocusChanged().Invoke(hasFocus);
    }
    // Raises OnBackgroundChanged only when the state really changes, then the matching focus change.
    static void NotifyBackground(bool inBackground) {
        bool& background = Background();
        if (inBackground != background) {
            background = inBackground;
            OnBackgroundChanged().Invoke(inBackground);
        }
        NotifyFocus(!inBackground);
    }
    static void NotifyLowMemory() { OnLowMemory().Invoke(); }
    static bool InBackground() { return Background(); }

private:
    static bool& Focused() {
        static bool focused = true;
        return focused;
    }
    static bool& Background() {
        static bool background = false;
        return background;
    }
};

}  // namespace engine
