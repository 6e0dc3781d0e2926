#pragma once
// Input devices: keyboard, mouse, touch screen and gamepads as the game sees them.
//
// What it is for: one state model for every input source, whatever feeds it. Real SDL input (SdlInput.h)
// and injected input (InputSystem::Inject*) are both turned into InputEvents and applied by the same code,
// so a test or the headless bot drives exactly the path a player does.
//
// Guarantees:
// - "Is down" is the state after every event of the current input frame has been applied.
// - "Pressed / released this frame" count edges inside the frame, so a key pressed and released between two
//   frames still reads as pressed this frame (and released this frame) once.
// - Positions are window pixels with the origin at the bottom-left corner and y pointing up.
// - Gamepad sticks are read with a radial dead zone (0.125 .. 0.925 of the throw); y points up. Triggers
//   read 0..1. D-pad reads as a vector whose diagonals are normalised.
// - Touch: each physical contact appears once, in a fixed slot (0..9) from its first frame until the frame
//   after it ended. SDL's synthetic mouse events for touches and synthetic touches for the mouse are dropped
//   before they get here.
//
// Lifetime: Keyboard, Mouse and Touchscreen live as long as their InputSystem. A Gamepad* stays valid memory
// until the input frame after its disconnect (IsConnected() is false then); hold the id and look it up with
// InputSystem::FindGamepad when you keep it longer.
//
// Needs: nothing beyond glm. No SDL type appears here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class InputDeviceKind { Keyboard, Mouse, Touchscreen, Gamepad };

// Physical keys (position on a US layout), independent of the active keyboard layout.
enum class Key : uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape, Enter, Space, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftMeta, RightMeta, CapsLock,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Backquote, Comma, Period, Slash,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    NumpadEnter, NumpadPlus, NumpadMinus, NumpadMultiply, NumpadDivide, NumpadPeriod,
    Count
};
constexpr int kKeyCount = static_cast<int>(Key::Count);

// Control name of a key as used in control paths ("w", "upArrow", "escape", "digit1"); "" for None.
std::string_view KeyName(Key key);
// Inverse of KeyName, case-insensitive; Key::None when unknown.
Key KeyFromName(std::string_view name);

enum class MouseButton : uint8_t { Left, Right, Middle, Back, Forward, Count };
constexpr int kMouseButtonCount = static_cast<int>(MouseButton::Count);

// Face buttons are named by position: South is the bottom one (A / cross), East the right one (B / circle).
enum class GamepadButton : uint8_t {
    South, East, West, North,
    LeftShoulder, RightShoulder, LeftStickPress, RightStickPress,
    Select, Start, System,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// Raw axes in -1..1 (sticks, y up) and 0..1 (triggers), before the dead zone.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

// Which family a gamepad belongs to, for control paths that name a specific make ("<DualSenseGamepadHID>").
enum class GamepadFamily : uint8_t { Generic, Xbox, PlayStation4, PlayStation5, Nintendo, Virtual };

// Per-frame edge counter for one digital control.
struct ButtonState {
    bool down = false;
    uint8_t presses = 0;   // down edges in the current input frame
    uint8_t releases = 0;  // up edges in the current input frame

    void Set(bool d);
    void NewFrame() { presses = releases = 0; }
    bool WasPressedThisFrame() const { return presses > 0; }
    bool WasReleasedThisFrame() const { return releases > 0; }
};

class InputDevice {
public:
    explicit InputDevice(InputDeviceKind kind, int id, std::string name)
        : kind(kind), id(id), name(std::move(name)) {}
    virtual ~InputDevice() = default;
    InputDeviceKind GetKind() const { return kind; }
    int GetId() const { return id; }  // unique for the life of the InputSystem, never reused
    const std::string& GetName() const { return name; }
    // An event reached this device in the current input frame (key repeats count: the device is in use).
    bool WasUpdatedThisFrame() const { return updatedThisFrame; }

protected:
    friend class InputSystem;
    virtual void NewFrame() { updatedThisFrame = false; }
    InputDeviceKind kind;
    int id;
    std::string name;
    bool updatedThisFrame = false;
};

class Keyboard final : public InputDevice {
public:
    explicit Keyboard(int id) : InputDevice(InputDeviceKind::Keyboard, id, "Keyboard") {}
    bool IsDown(Key k) const { return Get(k).down; }
    bool WasPressedThisFrame(Key k) const { return Get(k).WasPressedThisFrame(); }
    bool WasReleasedThisFrame(Key k) const { return Get(k).WasReleasedThisFrame(); }
    bool AnyKeyDown() const { return downCount > 0; }
    bool AnyKeyPressedThisFrame() const;
    // No key held: the keyboard is at its resting state.
    bool IsAtDefault() const { return downCount == 0; }
    const ButtonState& Get(Key k) const { return keys[static_cast<size_t>(k)]; }

private:
    friend class InputSystem;
    void SetKey(Key k, bool down);
    void NewFrame() override;
    std::array<ButtonState, kKeyCount> keys{};
    int downCount = 0;
};

class Mouse final : public InputDevice {
public:
    explicit Mouse(int id) : InputDevice(InputDeviceKind::Mouse, id, "Mouse") {}
    glm::vec2 GetPosition() const { return position; }
    glm::vec2 GetDelta() const { return delta; }    // movement in the current input frame
    glm::vec2 GetScroll() const { return scroll; }  // wheel notches in the current input frame (y > 0: away from the user)
    bool IsDown(MouseButton b) const { return Get(b).down; }
    bool WasPressedThisFrame(MouseButton b) const { return Get(b).WasPressedThisFrame(); }
    bool WasReleasedThisFrame(MouseButton b) const { return Get(b).WasReleasedThisFrame(); }
    const ButtonState& Get(MouseButton b) const { return buttons[static_cast<size_t>(b)]; }

private:
    friend class InputSystem;
    void NewFrame() override;
    glm::vec2 position{0, 0};
    glm::vec2 delta{0, 0};
    glm::vec2 scroll{0, 0};
    std::array<ButtonState, kMouseButtonCount> buttons{};
};

enum class TouchPhase : uint8_t { None, Began, Moved, Stationary, Ended, Canceled };

struct TouchContact {
    int touchId = 0;              // unique per contact, never reused (0 = free slot)
    TouchPhase phase = TouchPhase::None;
    glm::vec2 position{0, 0};
    glm::vec2 startPosition{0, 0};
    glm::vec2 delta{0, 0};        // movement in the current input frame
    ButtonState press;            // down while the finger is on the glass
    int64_t fingerId = 0;         // the source's finger id, to route its later events
    bool InUse() const { return touchId != 0; }
};

class Touchscreen final : public InputDevice {
public:
    static constexpr int kMaxTouches = 10;
    explicit Touchscreen(int id) : InputDevice(InputDeviceKind::Touchscreen, id, "Touchscreen") {}
    // A touch screen has been reported by the platform or has delivered a contact.
    bool Exists() const { return exists; }
    const TouchContact& GetTouch(int slot) const { return touches[static_cast<size_t>(slot)]; }
    int ActiveTouchCount() const;  // contacts currently pressed
    // The oldest contact still pressed, else the slot of the last contact that ended this frame, else -1.
    int PrimarySlot() const;

private:
    friend class InputSystem;
    void NewFrame() override;
    void Begin(int64_t fingerId, glm::vec2 pos);
    void Move(int64_t fingerId, glm::vec2 pos);
    void End(int64_t fingerId, glm::vec2 pos, bool canceled);
    int SlotOf(int64_t fingerId) const;
    std::array<TouchContact, kMaxTouches> touches{};
    int nextTouchId = 1;
    bool exists = false;
};

// A connected gamepad in the standard layout (two sticks, d-pad, four face buttons, shoulders, triggers,
// select / start / system).
class Gamepad final : public InputDevice {
public:
    Gamepad(int id, std::string name, GamepadFamily family)
        : InputDevice(InputDeviceKind::Gamepad, id, std::move(name)), family(family) {}
    GamepadFamily GetFamily() const { return family; }
    bool IsConnected() const { return connected; }

    glm::vec2 GetLeftStick() const;   // dead zone applied
    glm::vec2 GetRightStick() const;
    glm::vec2 GetDpad() const;
    float GetLeftTrigger() const { return axes[size_t(GamepadAxis::LeftTrigger)]; }
    float GetRightTrigger() const { return axes[size_t(GamepadAxis::RightTrigger)]; }
    float GetRawAxis(GamepadAxis a) const { return axes[static_cast<size_t>(a)]; }
    bool IsDown(GamepadButton b) const { return Get(b).down; }
    bool WasPressedThisFrame(GamepadButton b) const { return Get(b).WasPressedThisFrame(); }
    bool WasReleasedThisFrame(GamepadButton b) const { return Get(b).WasReleasedThisFrame(); }
    const ButtonState& Get(GamepadButton b) const { return buttons[static_cast<size_t>(b)]; }
    // Any button held or any stick / trigger outside its dead zone.
    bool IsAtDefault() const;

    // Rumble: low = the heavy (low-frequency) motor, high = the light one, each 0..1 (clamped). The speeds
    // hold until changed; 0, 0 stops. Without a motor (injected pads, pads without rumble) only the values
    // are kept, so callers and tests can read them back.
    void SetMotorSpeeds(float low, float high);
    void ResetHaptics() { SetMotorSpeeds(0, 0); }
    float GetLowMotorSpeed() const { return lowMotor; }
    float GetHighMotorSpeed() const { return highMotor; }

    static glm::vec2 ApplyRadialDeadZone(glm::vec2 raw);
    static constexpr float kDeadZoneMin = 0.125f;
    static constexpr float kDeadZoneMax = 0.925f;

private:
    friend class InputSystem;
    void NewFrame() override;
    GamepadFamily family;
    bool connected = true;
    std::array<ButtonState, kGamepadButtonCount> buttons{};
    std::array<float, kGamepadAxisCount> axes{};
    float lowMotor = 0, highMotor = 0;
    std::function<void(float, float)> motor;  // set by the platform source that owns the real pad
};

}  // namespace engine
