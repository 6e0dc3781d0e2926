#pragma once
// SdlInput: turns SDL's keyboard, mouse, touch and game-controller events into InputEvents.
//
// What it guarantees:
// - Each touch contact is taken once: mouse events SDL synthesises from touches (which == SDL_TOUCH_MOUSEID)
//   and touch events it synthesises from the mouse (touchId == SDL_MOUSE_TOUCHID) are dropped, so a tap is
//   a touch, and a click is a mouse click, never both.
// - Key repeats keep a key down (they mark the keyboard as used, they are not new presses).
// - Gamepads go through SDL's game-controller mapping (standard layout whatever the make). Pads plugged in
//   before Attach() are opened at once, so start-up code sees them; later ones arrive as connect events.
//   Rumble speeds set on a Gamepad are sent to the pad and renewed before SDL's effect duration runs out.
// - Positions: window pixels, origin bottom-left, y up (touch coordinates are scaled by the window size).
//
// Needs: SDL2 (video optional; the game-controller subsystem is started here). The pump
// (platform/sdl/SdlEventPump.h) delivers the events; tests can call HandleEvent directly.
// SDL types stay behind this header's forward declaration.
#include <cstdint>
#include <unordered_map>

#include "platform/input/InputSystem.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlInput final : public IInputSource {
public:
    explicit SdlInput(InputSystem& system = InputSystem::Get());
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Listens to the SDL event pump and opens the controllers already connected.
    void Attach();
    void Detach();

    // Translates one SDL event; events that are not input are ignored.
    void HandleEvent(const SDL_Event& e);

    void BeginInputFrame() override;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int id = 0;
        float low = 0, high = 0;
        uint64_t issuedAt = 0;  // SDL ticks of the last rumble request
    };
    void OpenController(int deviceIndex, bool atStart);
    void CloseController(int32_t instanceId);
    void SendRumble(Pad& pad);

    InputSystem& system;
    int pumpListener = 0;
    bool gamepadSubsystem = false;
    std::unordered_map<int32_t, Pad> pads;  // by SDL joystick instance id
};

}  // namespace engine
