/*
 * Keeps the active input source in the save record and changes it from two sides: Tick polls
 * keyboard, mouse, touch and lost gamepads, while gamepad use arrives through the Detection
 * action's callback. After the start both go through SwitchTo, which updates the record, the
 * joystick and the arrows and then tells subscribers. Initialise comes first, since it loads the
 * maps that Activate enables.
 */
#include "game/input/InputService.h"

#include "platform/core/Log.h"

namespace nf {

InputService::InputService(engine::InputSystem& system) : system(system) {}

InputService::~InputService() {
    if (asset && detection) asset->GamepadDetection.Detection.performed.Unsubscribe(detection);
}

// A stored Gamepad (4) takes the same path as 0 or an unknown number: it gives Gamepad with a pad
// connected and UIJoystick without one.
InputType InputService::StartingInput(int32_t stored, bool gamepadConnected) {
    if (stored == int32_t(InputType::Keyboard)) return InputType::Keyboard;
    if (stored == int32_t(InputType::UIJoystick)) return InputType::UIJoystick;
    return gamepadConnected ? InputType::Gamepad : InputType::UIJoystick;
}

bool InputService::Initialise(std::shared_ptr<InputSave> record, IHighlights* h, const std::string& mapFile) {
    if (record) save = std::move(record);
    highlights = h;
    auto loaded = InputAsset::Load(system, mapFile);
    asset = std::move(loaded.asset);
    // Written straight to the record, not through SwitchTo, so the starting choice raises no event
    // and leaves the joystick and arrows alone.
    save->SetActiveInput(StartingInput(save->activeInput, system.AnyGamepadConnected()));
    if (asset) detection = asset->GamepadDetection.Detection.performed.Subscribe(this, &InputService::OnDetection);
    return asset != nullptr;
}

void InputService::Activate() {
    if (asset) asset->Enable();
}

void InputService::Deactivate() {
    if (asset) asset->Disable();
}

// The previous source is read before the record changes, because ActiveInput reads that record.
// Subscribers run last and already see the new source, but during Tick MovementValue still holds
// the last frame's value.
void InputService::SwitchTo(InputType next) {
    InputType previous = ActiveInput();
    save->SetActiveInput(next);
    if (next != InputType::UIJoystick && joystick) joystick->Disable();
    if (highlights) {
        if (next == InputType::UIJoystick) highlights->DisableArrows();
        else highlights->EnableArrows();
    }
    onInputChanged.Invoke(previous, next);
}

void InputService::OnDetection(const engine::InputActionContext&) {
    if (ActiveInput() == InputType::Gamepad) return;
    engine::Log::Info("Switching To Gamepad");
    SwitchTo(InputType::Gamepad);
}

void InputService::Tick() {
    const engine::Keyboard& keyboard = system.GetKeyboard();
    if (ActiveInput() != InputType::Keyboard && keyboard.WasUpdatedThisFrame() &&
        (!keyboard.IsAtDefault() || keyboard.AnyKeyPressedThisFrame())) {
        engine::Log::Info("Switching To Keyboard");
        SwitchTo(InputType::Keyboard);
    }

    const engine::Touchscreen& touch = system.GetTouchscreen();
    if (ActiveInput() != InputType::UIJoystick &&
        (system.GetMouse().WasPressedThisFrame(engine::MouseButton::Left) ||
         (ActiveInput() == InputType::Gamepad && !system.AnyGamepadConnected()) ||
         (touch.Exists() && touch.WasUpdatedThisFrame()))) {
        engine::Log::Info("显示摇杆");
        SwitchTo(InputType::UIJoystick);
    }

    // Read after the switches, so the value comes from the source just chosen. With no joystick
    // registered, UIJoystick also falls back to the Movement action.
    if (ActiveInput() == InputType::UIJoystick && joystick) movement = joystick->Value();
    else movement = asset ? asset->Gameplay.Movement.ReadValue<glm::vec2>() : glm::vec2{0, 0};
}

void InputService::RegisterJoystick(IJoystick* j) {
    joystick = j;
    if (moveBarSwitch) moveBarSwitch(ActiveInput() == InputType::UIJoystick);
}

}  // namespace nf
