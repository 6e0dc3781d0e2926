/*
 * Translates SDL events into InputEvents and drives the rumble motors of the controllers it has
 * opened. While attached, a pump listener passes SDL events to HandleEvent, which queues the
 * results; devices found during Attach are applied at once instead. The pads map, keyed by SDL's
 * joystick instance id, ties together the controller handle, the input system's own gamepad id and
 * the last rumble request. Rumble travels the other way, through the motor callback handed over
 * with each GamepadAdded event. A nonzero pumpListener marks the attached state.
 */
#include "platform/input/SdlInput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/sdl/SdlEventPump.h"

namespace engine {
namespace {

// SDL caps one rumble request at 0xFFFF ms; we ask for a minute and renew every half minute.
constexpr uint32_t kRumbleMs = 60000;
// Renewing with 30 of the 60 seconds still left keeps the motors running across a delayed frame.
constexpr uint64_t kRumbleRenewMs = 30000;

// Scancodes name physical key positions, not the characters of the user's layout. The range checks
// rely on Key listing letters, digits 1 to 9, F1 to F12 and numpad 1 to 9 in the same unbroken
// order as SDL: SDL_SCANCODE_C lies 2 after A and so gives Key::A + 2.
Key KeyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<Key>(int(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Key>(int(Key::Digit1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<Key>(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(int(Key::Numpad1) + (sc - SDL_SCANCODE_KP_1));
    switch (sc) {
        // SDL places 0 after 9 in both digit blocks, so the two zeros cannot use the offset from 1
        // and are mapped singly.
        case SDL_SCANCODE_0: return Key::Digit0;
        case SDL_SCANCODE_KP_0: return Key::Numpad0;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_INSERT: return Key::Insert;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_LGUI: return Key::LeftMeta;
        case SDL_SCANCODE_RGUI: return Key::RightMeta;
        case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
        case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
        case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return Key::Quote;
        case SDL_SCANCODE_GRAVE: return Key::Backquote;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        case SDL_SCANCODE_KP_ENTER: return Key::NumpadEnter;
        case SDL_SCANCODE_KP_PLUS: return Key::NumpadPlus;
        case SDL_SCANCODE_KP_MINUS: return Key::NumpadMinus;
        case SDL_SCANCODE_KP_MULTIPLY: return Key::NumpadMultiply;
        case SDL_SCANCODE_KP_DIVIDE: return Key::NumpadDivide;
        case SDL_SCANCODE_KP_PERIOD: return Key::NumpadPeriod;
        // Android's back key: the game treats it as escape (settings / back).
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        // None makes HandleEvent drop the event; F13, for one, ends up here.
        default: return Key::None;
    }
}

// Writes out only when it returns true. HandleEvent passes e.button in directly and drops the
// event on false.
bool ButtonFromSdl(uint8_t b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Select; return true;
        case SDL_CONTROLLER_BUTTON_GUIDE: out = GamepadButton::System; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStickPress; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStickPress; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DpadRight; return true;
        default: return false;  // paddles, touchpad, misc: not part of the standard layout we bind
    }
}

// raw runs from -32768 to 32767. Dividing by 32767 makes the upper end exactly 1 and the lower end
// about -1.00003, which the max brings back to -1. On false neither output is written.
bool AxisFromSdl(uint8_t a, int16_t raw, GamepadAxis& out, float& value) {
    float v = std::max(-1.0f, raw / 32767.0f);
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = GamepadAxis::LeftX; value = v; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = GamepadAxis::LeftY; value = -v; return true;  // SDL's y points down
        case SDL_CONTROLLER_AXIS_RIGHTX: out = GamepadAxis::RightX; value = v; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = GamepadAxis::RightY; value = -v; return true;
        // A trigger rests at 0 and has no negative side, so anything below 0 is cut off.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = GamepadAxis::LeftTrigger; value = std::max(0.f, v); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = GamepadAxis::RightTrigger; value = std::max(0.f, v); return true;
        default: return false;
    }
}

// Some models share a family: a PS3 pad counts as PlayStation4, and single Joy-Cons count as
// Nintendo. A type without a case becomes Generic.
GamepadFamily FamilyOf(SDL_GameController* c) {
    switch (SDL_GameControllerGetType(c)) {
        case SDL_CONTROLLER_TYPE_XBOX360:
        case SDL_CONTROLLER_TYPE_XBOXONE: return GamepadFamily::Xbox;
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4: return GamepadFamily::PlayStation4;
        case SDL_CONTROLLER_TYPE_PS5: return GamepadFamily::PlayStation5;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return GamepadFamily::Nintendo;
        case SDL_CONTROLLER_TYPE_VIRTUAL: return GamepadFamily::Virtual;
        default: return GamepadFamily::Generic;
    }
}

// Window size for flipping y and scaling touch; (0, 0) when there is no window.
glm::vec2 WindowSize(uint32_t windowId) {
    // An event may carry window id 0 or the id of a window that is gone, so the windows with mouse
    // focus and then keyboard focus serve as fallbacks.
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GetMouseFocus();
    if (!w) w = SDL_GetKeyboardFocus();
    if (!w) return {0, 0};
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    return {float(width), float(height)};
}

// SDL measures y down from the top edge, the input system up from the bottom: in a window 720
// high, y = 100 becomes 620. Without a window y is only negated, which still keeps the direction
// and size of movements right.
glm::vec2 MousePosition(uint32_t windowId, int x, int y) {
    glm::vec2 size = WindowSize(windowId);
    return {float(x), size.y > 0 ? size.y - float(y) : -float(y)};
}

// SDL gives finger positions as fractions of the window, with y pointing down. In a 1280 x 720
// window (0.25, 0.25) becomes (320, 540).
glm::vec2 TouchPosition(uint32_t windowId, float x, float y) {
    glm::vec2 size = WindowSize(windowId);
    if (size.x <= 0 || size.y <= 0) size = {1, 1};  // no window: keep the normalised position
    return {x * size.x, (1.0f - y) * size.y};
}

}  // namespace

SdlInput::SdlInput(InputSystem& system) : system(system) {}

SdlInput::~SdlInput() { Detach(); }

void SdlInput::Attach() {
    // A second call does nothing; otherwise each SDL event would be handled twice.
    if (pumpListener) return;
    system.AddSource(this);
    // The listener is in place before the controller subsystem starts, so SDL's announcements of
    // pads that are already plugged in reach HandleEvent as well. OpenController recognises those
    // as duplicates.
    pumpListener = sdl::SdlEventPump::AddListener([this](const SDL_Event& e) { HandleEvent(e); });
    // Failure here is not fatal: keyboard, mouse and touch go on working, and gamepadSubsystem
    // stays false so that Detach does not quit what was never started.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        gamepadSubsystem = true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) OpenController(i, true);
    } else {
        Log::Warning("Gamepads unavailable: {}", SDL_GetError());
    }
    if (SDL_GetNumTouchDevices() > 0) {
        InputEvent e;
        e.type = InputEvent::Type::TouchscreenPresent;
        system.ApplyNow(std::move(e));
    }
}

void SdlInput::Detach() {
    if (!pumpListener) return;
    // The listener goes first, so that no SDL event reaches HandleEvent while the pads are being
    // closed.
    sdl::SdlEventPump::RemoveListener(pumpListener);
    pumpListener = 0;
    system.RemoveSource(this);
    for (auto& [instance, pad] : pads) {
        // Haptics are reset while the entry is still in pads and its controller open, because the
        // motor callback needs both to reach the device.
        if (Gamepad* g = system.FindGamepad(pad.id)) g->ResetHaptics();
        SDL_GameControllerClose(pad.controller);
    }
    pads.clear();
    // SDL counts the users of a subsystem, so this quit must pair with this object's own
    // successful init.
    if (gamepadSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gamepadSubsystem = false;
}

// deviceIndex is a position in SDL's current device list and can shift as pads come and go. It
// serves only to open the controller; from then on the instance id identifies it.
void SdlInput::OpenController(int deviceIndex, bool atStart) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning("Gamepad {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads.count(instance)) {  // already opened at start; SDL still announces it
        // Opening an open controller again raises its reference count. This close takes that back
        // and leaves the first handle working.
        SDL_GameControllerClose(c);
        return;
    }
    Pad pad;
    pad.controller = c;
    pad.id = system.NewGamepadId();
    // Stored before the event goes out, so that the motor callback finds the entry as soon as the
    // pad can be used.
    pads[instance] = pad;

    InputEvent e;
    e.type = InputEvent::Type::GamepadAdded;
    e.gamepad = pad.id;
    const char* name = SDL_GameControllerName(c);
    e.name = name ? name : "Gamepad";
    e.family = FamilyOf(c);
    // Captures the instance id instead of a pointer to the Pad, so a call made after the
    // controller was closed finds no entry and does nothing. The speeds are kept because
    // BeginInputFrame has to repeat them.
    e.motor = [this, instance](float low, float high) {
        auto it = pads.find(instance);
        if (it == pads.end()) return;
        it->second.low = low;
        it->second.high = high;
        SendRumble(it->second);
    };
    // Has to come before e is moved away below.
    Log::Info("Gamepad connected: {}", e.name);
    if (atStart) system.ApplyNow(std::move(e));
    else system.Queue(std::move(e));
}

// The removal is queued but the controller is closed at once. Until the next Update the input
// system still lists the pad, and rumble calls for it in that time do nothing. Unknown instance
// ids are ignored.
void SdlInput::CloseController(int32_t instanceId) {
    auto it = pads.find(instanceId);
    if (it == pads.end()) return;
    InputEvent e;
    e.type = InputEvent::Type::GamepadRemoved;
    e.gamepad = it->second.id;
    system.Queue(std::move(e));
    SDL_GameControllerClose(it->second.controller);
    pads.erase(it);
    Log::Info("Gamepad disconnected");
}

// Sends both stored speeds, scaled from 0..1 to 0..65535: 0.5 gives 32767.5 and rounds to 32768.
// The clamp keeps a value such as 1.2 from wrapping round in the 16-bit result. Two zeros stop the
// motors.
void SdlInput::SendRumble(Pad& pad) {
    auto speed = [](float f) { return static_cast<Uint16>(std::lround(std::clamp(f, 0.f, 1.f) * 65535.0f)); };
    SDL_GameControllerRumble(pad.controller, speed(pad.low), speed(pad.high), kRumbleMs);
    // Each send restarts the renewal clock, whether it came from the game or from BeginInputFrame.
    pad.issuedAt = SDL_GetTicks64();
}

// Keeps a constant rumble alive. A request sent at 1000 ms is repeated in the first frame at or
// after 31000 ms, well before SDL would end it at 61000 ms. Pads with both speeds at 0 are left
// alone.
void SdlInput::BeginInputFrame() {
    uint64_t now = SDL_GetTicks64();
    for (auto& [instance, pad] : pads)
        if ((pad.low > 0 || pad.high > 0) && now - pad.issuedAt >= kRumbleRenewMs) SendRumble(pad);
}

// A case either fills e and breaks to the shared Queue call at the end, or returns because the
// event is ignored or already dealt with.
void SdlInput::HandleEvent(const SDL_Event& ev) {
    InputEvent e;
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k = KeyFromScancode(ev.key.keysym.scancode);
            if (k == Key::None) return;
            e.type = InputEvent::Type::Key;
            e.key = k;
            e.down = ev.type == SDL_KEYDOWN;
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL can make up mouse events from touches. They are dropped, since the finger events
            // arrive as well and one touch would otherwise act as two inputs.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::MouseMove;
            e.vec = MousePosition(ev.motion.windowID, ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            MouseButton b;
            switch (ev.button.button) {
                case SDL_BUTTON_LEFT: b = MouseButton::Left; break;
                case SDL_BUTTON_RIGHT: b = MouseButton::Right; break;
                case SDL_BUTTON_MIDDLE: b = MouseButton::Middle; break;
                case SDL_BUTTON_X1: b = MouseButton::Back; break;
                case SDL_BUTTON_X2: b = MouseButton::Forward; break;
                // Other buttons leave before the move below is queued, so they have no effect at
                // all.
                default: return;
            }
            // The press happens where the pointer is: bring the position up to date first.
            InputEvent move;
            move.type = InputEvent::Type::MouseMove;
            move.vec = MousePosition(ev.button.windowID, ev.button.x, ev.button.y);
            // Queued ahead of the button, and the queue keeps that order. If the pointer has not
            // moved since the last event, this adds a delta of zero.
            system.Queue(std::move(move));
            e.type = InputEvent::Type::MouseButton;
            e.mouseButton = b;
            e.down = ev.type == SDL_MOUSEBUTTONDOWN;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With a flipped wheel SDL reports both directions reversed, and the sign undoes that:
            // a flipped -1.5 becomes 1.5. The precise values keep fractions of a notch.
            float sign = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            e.type = InputEvent::Type::MouseWheel;
            e.vec = {ev.wheel.preciseX * sign, ev.wheel.preciseY * sign};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The reverse of the mouse check: touches that SDL makes up from the mouse are
            // dropped, as the mouse events already cover them.
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            e.type = ev.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                     : ev.type == SDL_FINGERUP   ? InputEvent::Type::TouchUp
                                                 : InputEvent::Type::TouchMove;
            // Finger ids are only unique per touch device.
            e.finger = static_cast<int64_t>(ev.tfinger.fingerId) ^ (static_cast<int64_t>(ev.tfinger.touchId) << 40);
            e.vec = TouchPosition(ev.tfinger.windowID, ev.tfinger.x, ev.tfinger.y);
            break;
        // Here which is a device index, while in the removed, button and axis events it is the
        // instance id. The two must not be swapped.
        case SDL_CONTROLLERDEVICEADDED:
            if (gamepadSubsystem) OpenController(ev.cdevice.which, false);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(ev.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads.find(ev.cbutton.which);
            // Input from controllers not opened here is ignored. For the others SDL's instance id
            // is replaced by the id the input system handed out.
            if (it == pads.end() || !ButtonFromSdl(ev.cbutton.button, e.button)) return;
            e.type = InputEvent::Type::GamepadButton;
            e.gamepad = it->second.id;
            e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads.find(ev.caxis.which);
            // AxisFromSdl fills e.axis and e.value directly, with y already pointing up and the
            // value scaled.
            if (it == pads.end() || !AxisFromSdl(ev.caxis.axis, ev.caxis.value, e.axis, e.value)) return;
            e.type = InputEvent::Type::GamepadAxis;
            e.gamepad = it->second.id;
            break;
        }
        default:
            return;
    }
    system.Queue(std::move(e));
}

}  // namespace engine
