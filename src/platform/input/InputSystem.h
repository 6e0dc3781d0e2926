#pragma once
// InputSystem: the input frame, the devices, test injection and device connect / disconnect notices.
//
// What it is for: every source of input (SDL through SdlInput, tests and the headless bot through the
// Inject* calls) hands the system InputEvents; Update() - once per frame, in the platform-events phase, after
// the SDL pump - starts a new input frame, applies the queued events in order, announces connected and
// disconnected devices, then evaluates every enabled input action (InputActions.h), which is when "performed"
// notifications fire.
//
// Guarantees:
// - An event queued during frame N (by SDL or by injection) is seen by every query in frame N + 1, and only
//   through the same apply code, so injected and real input behave identically downstream.
// - Device ids are unique and never reused. onDeviceChange fires after the frame's events are applied and
//   before the actions are evaluated, in the order the changes happened.
// - The current gamepad is the one used or connected last; it moves to the newest remaining pad when it
//   disconnects.
//
// Needs: core Event (notifications). Runs on the main thread only; nothing here locks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/input/InputDevices.h"

namespace engine {

class InputActionAsset;

// Full state of a gamepad, for injecting a whole pad at once (the bot, replays).
struct GamepadSnapshot {
    std::array<bool, kGamepadButtonCount> buttons{};
    std::array<float, kGamepadAxisCount> axes{};  // raw: sticks -1..1 (y up), triggers 0..1
    bool& operator[](GamepadButton b) { return buttons[static_cast<size_t>(b)]; }
    float& operator[](GamepadAxis a) { return axes[static_cast<size_t>(a)]; }
};

struct InputEvent {
    enum class Type : uint8_t {
        Key, MouseMove, MouseButton, MouseWheel,
        TouchscreenPresent, TouchDown, TouchMove, TouchUp, TouchCancel,
        GamepadAdded, GamepadRemoved, GamepadButton, GamepadAxis, GamepadState,
    };
    Type type = Type::Key;
    bool down = false;
    engine::Key key = engine::Key::None;
    engine::MouseButton mouseButton = engine::MouseButton::Left;
    glm::vec2 vec{0, 0};  // mouse / touch position in window pixels (bottom-left origin), or wheel notches
    int64_t finger = 0;   // touch: the source's finger id
    int gamepad = 0;      // gamepad: the InputSystem id (allocated with NewGamepadId)
    engine::GamepadButton button = engine::GamepadButton::South;
    engine::GamepadAxis axis = engine::GamepadAxis::LeftX;
    float value = 0;
    GamepadSnapshot state;
    // GamepadAdded only
    std::string name;
    GamepadFamily family = GamepadFamily::Generic;
    std::function<void(float, float)> motor;
};

enum class InputDeviceChangeKind { Added, Removed };
struct InputDeviceChange {
    InputDeviceKind kind;
    int deviceId;
    std::string name;
    InputDeviceChangeKind change;
};

// A platform source with per-frame upkeep (SDL's rumble refresh); called at the start of every Update().
class IInputSource {
public:
    virtual ~IInputSource() = default;
    virtual void BeginInputFrame() = 0;
};

class InputSystem {
public:
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The system the game runs on. Tests may use their own instances or Reset() this one.
    static InputSystem& Get();
    // Forgets all devices, queued events, listeners' state and pressed keys (keeps listeners and assets).
    void Reset();

    // The frame step: see the header comment. Call once per frame.
    void Update();
    int64_t FrameIndex() const { return frameIndex; }

    // ---- devices
    Keyboard& GetKeyboard() { return keyboard; }
    Mouse& GetMouse() { return mouse; }
    Touchscreen& GetTouchscreen() { return touchscreen; }
    const std::vector<Gamepad*>& GetGamepads() const { return gamepadList; }  // connected, in connect order
    Gamepad* GetCurrentGamepad() const { return currentGamepad; }
    Gamepad* FindGamepad(int id) const;
    bool AnyGamepadConnected() const { return !gamepadList.empty(); }

    Event<const InputDeviceChange&> onDeviceChange;

    // ---- event entry (platform sources and injection share it)
    void Queue(InputEvent e);
    // Applies an event at once, outside the frame step: only for devices already present when the game
    // starts, so that start-up code sees them before the first frame.
    void ApplyNow(InputEvent e);
    int NewGamepadId() { return nextDeviceId++; }

    // ---- injection for tests and the headless bot: each takes effect at the next Update()
    void InjectKey(Key key, bool down);
    void InjectKeyTap(Key key);  // down and up inside one frame
    void InjectMouseMove(glm::vec2 position);
    void InjectMouseButton(MouseButton button, bool down);
    void InjectMouseWheel(glm::vec2 notches);
    void InjectTouchDown(int64_t finger, glm::vec2 position);
    void InjectTouchMove(int64_t finger, glm::vec2 position);
    void InjectTouchUp(int64_t finger, glm::vec2 position);
    // Returns the id the pad will have once connected.
    int InjectGamepadConnected(std::string name = "Virtual Gamepad", GamepadFamily family = GamepadFamily::Virtual);
    void InjectGamepadDisconnected(int gamepadId);
    void InjectGamepadButton(int gamepadId, GamepadButton button, bool down);
    void InjectGamepadAxis(int gamepadId, GamepadAxis axis, float value);
    void InjectGamepadState(int gamepadId, const GamepadSnapshot& state);

    // ---- hooks for the platform source and the action assets
    void AddSource(IInputSource* s);
    void RemoveSource(IInputSource* s);
    void RegisterAsset(InputActionAsset* asset);
    void UnregisterAsset(InputActionAsset* asset);

private:
    void Apply(const InputEvent& e);
    Gamepad* CreateGamepad(const InputEvent& e);
    void RemoveGamepad(int id);
    void MarkUsed(Gamepad* pad);

    Keyboard keyboard;
    Mouse mouse;
    Touchscreen touchscreen;
    std::vector<std::unique_ptr<Gamepad>> gamepads;  // connected
    std::vector<std::unique_ptr<Gamepad>> retired;   // disconnected last frame, freed at the next Update
    std::vector<Gamepad*> gamepadList;
    Gamepad* currentGamepad = nullptr;
    std::vector<InputEvent> queue;
    std::vector<InputDeviceChange> changes;
    std::vector<InputEvent> applying;             // this frame's queue while it is applied
    std::vector<InputDeviceChange> announcing;    // this frame's changes while they are announced
    std::vector<IInputSource*> sources;
    std::vector<InputActionAsset*> assets;
    bool evaluating = false;
    int nextDeviceId;
    int64_t frameIndex = 0;
};

}  // namespace engine
