#pragma once
// SdlEventPump: the one place that reads SDL's event queue.
//
// Pump() is called once per frame in the platform-events phase; every event is handed to each listener in
// the order they were added (the window, the input devices). A quit event calls the quit handler.
// Listeners are platform modules only: SDL types do not leave src/platform.
// Main thread only. SDL must be initialised with at least SDL_INIT_EVENTS (Pump does it if needed).
#include <functional>

union SDL_Event;

namespace engine::sdl {

class SdlEventPump {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static void SetQuitHandler(std::function<void()> handler);
    static void Pump();
    // Feeds one event to the listeners as if SDL had produced it (tests, the headless bot).
    static void Dispatch(const SDL_Event& event);
};

}  // namespace engine::sdl
