#include "platform/sdl/SdlEventPump.h"

#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/core/Application.h"

namespace engine::sdl {
namespace {

struct PumpState {
    std::vector<std::pair<int, SdlEventPump::Listener>> listeners;
    std::function<void()> quit;
    int nextId = 1;
};

// Built on first use, so registration works even during static initialisation.
PumpState& State() {
    static PumpState s;
    return s;
}

}  // namespace

int SdlEventPump::AddListener(Listener listener) {
    int id = State().nextId++;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void SdlEventPump::RemoveListener(int id) {
    std::erase_if(State().listeners, [id](const auto& p) { return p.first == id; });
}

void SdlEventPump::SetQuitHandler(std::function<void()> handler) { State().quit = std::move(handler); }

void SdlEventPump::Dispatch(const SDL_Event& event) {
    // Index loop: a listener may add or remove listeners; additions are seen from the next event.
    auto& ls = State().listeners;
    const size_t n = ls.size();
    for (size_t i = 0; i < n && i < ls.size(); ++i) {
        auto fn = ls[i].second;
        fn(event);
    }
    if (event.type == SDL_QUIT && State().quit) State().quit();
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::NotifyFocus(false);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::NotifyFocus(true);
    }
    // On a phone, SDL sends the pause's app events from the event pump of the game's own thread before
    // that thread blocks, so they are handled here, in frame order; the first one of each pair counts.
    if (event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND)
        Application::NotifyBackground(true);
    if (event.type == SDL_APP_WILLENTERFOREGROUND || event.type == SDL_APP_DIDENTERFOREGROUND)
        Application::NotifyBackground(false);
    if (event.type == SDL_APP_LOWMEMORY) Application::NotifyLowMemory();
}

void SdlEventPump::Pump() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) SDL_InitSubSystem(SDL_INIT_EVENTS);
    SDL_Event e;
    while (SDL_PollEvent(&e)) Dispatch(e);
}

}  // namespace engine::sdl
