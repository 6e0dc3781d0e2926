#pragma once
// Application: notifications about the application itself, raised by the platform layer.
//
// - OnFocusChanged(hasFocus): the window lost or regained focus, or the application went to the
//   background / came back (phones). Raised from the platform-events phase on the main thread.
//   The save service forces a save when focus is lost.
#include "platform/core/Event.h"

namespace engine {

class Application {
public:
    static Event<bool>& OnFocusChanged() {
        static Event<bool> event;
        return event;
    }
    // Raises OnFocusChanged only when the state really changes (SDL reports window and app events both).
    static void NotifyFocus(bool hasFocus) {
        static bool focused = true;
        if (hasFocus == focused) return;
        focused = hasFocus;
        OnFocusChanged().Invoke(hasFocus);
    }
};

}  // namespace engine
