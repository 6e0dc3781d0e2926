/*
 * Holds the per-frame state of keyboard, mouse, touch screen and gamepads and the rules by which
 * events change it. Each frame starts with NewFrame, which clears edges and movement but keeps
 * what is held; the setters then apply that frame's events, and the getters read the result.
 * Calling NewFrame after the events would wipe the edges they just produced. Digital controls go
 * through ButtonState::Set, which counts changes of state and not events.
 */
#include "platform/input/InputDevices.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Indexed by Key, so the order must follow that enum exactly. Too few names would still compile
// and leave the last keys with empty ones.
constexpr std::string_view kKeyNames[kKeyCount] = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u",
    "v", "w", "x", "y", "z",
    "digit0", "digit1", "digit2", "digit3", "digit4", "digit5", "digit6", "digit7", "digit8", "digit9",
    "escape", "enter", "space", "tab", "backspace", "delete", "insert", "home", "end", "pageUp", "pageDown",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "leftMeta", "rightMeta",
    "capsLock",
    "minus", "equals", "leftBracket", "rightBracket", "backslash", "semicolon", "quote", "backquote", "comma",
    "period", "slash",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "numpad0", "numpad1", "numpad2", "numpad3", "numpad4", "numpad5", "numpad6", "numpad7", "numpad8",
    "numpad9",
    "numpadEnter", "numpadPlus", "numpadMinus", "numpadMultiply", "numpadDivide", "numpadPeriod",
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string_view KeyName(Key key) {
    auto i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : std::string_view{};
}

// The empty name is turned away first, and the search starts at 1, so the blank entry of Key::None
// is never compared.
Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    for (int i = 1; i < kKeyCount; ++i)
        if (EqualsNoCase(kKeyNames[i], name)) return static_cast<Key>(i);
    return Key::None;
}

// Repeating the current state does nothing, so key repeats add no presses. Down, up, down within
// one frame gives presses 2, releases 1 and down true.
void ButtonState::Set(bool d) {
    if (d == down) return;
    down = d;
    uint8_t& n = d ? presses : releases;
    // Stops at 255, since wrapping to 0 would make a pressed button look untouched.
    if (n < 255) ++n;
}

// ---- Keyboard

bool Keyboard::AnyKeyPressedThisFrame() const {
    return std::any_of(keys.begin(), keys.end(), [](const ButtonState& k) { return k.presses > 0; });
}

void Keyboard::SetKey(Key k, bool down) {
    // Neither value is a real key, and Count would index one past the end of the array.
    if (k == Key::None || k == Key::Count) return;
    ButtonState& s = keys[static_cast<size_t>(k)];
    // Must run before Set, which overwrites the old state compared here. Counting only real
    // changes keeps downCount equal to the number of held keys, on which AnyKeyDown and
    // IsAtDefault depend.
    if (s.down != down) downCount += down ? 1 : -1;
    s.Set(down);
}

void Keyboard::NewFrame() {
    InputDevice::NewFrame();
    for (auto& k : keys) k.NewFrame();
}

// ---- Mouse

void Mouse::NewFrame() {
    InputDevice::NewFrame();
    delta = {0, 0};
    scroll = {0, 0};
    for (auto& b : buttons) b.NewFrame();
}

// ---- Touchscreen

int Touchscreen::ActiveTouchCount() const {
    return static_cast<int>(std::count_if(touches.begin(), touches.end(),
                                          [](const TouchContact& t) { return t.InUse() && t.press.down; }));
}

// Ids grow with every contact, so the lowest id is the oldest; slot order says nothing about age
// because slots are reused. With 4 and 7 pressed the result is 4.
int Touchscreen::PrimarySlot() const {
    int best = -1;
    for (int i = 0; i < kMaxTouches; ++i) {
        const TouchContact& t = touches[size_t(i)];
        if (t.InUse() && t.press.down && (best < 0 || t.touchId < touches[size_t(best)].touchId)) best = i;
    }
    if (best >= 0) return best;
    // Reached only when no finger is down, so the slots in use hold contacts that have just ended.
    // The highest id wins, meaning the one that began last.
    for (int i = 0; i < kMaxTouches; ++i) {
        const TouchContact& t = touches[size_t(i)];
        if (t.InUse() && (best < 0 || t.touchId > touches[size_t(best)].touchId)) best = i;
    }
    return best;
}

void Touchscreen::NewFrame() {
    InputDevice::NewFrame();
    for (auto& t : touches) {
        if (!t.InUse()) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            t = TouchContact{};  // shown for exactly one frame after it ended
            continue;
        }
        t.press.NewFrame();
        t.delta = {0, 0};
        t.phase = TouchPhase::Stationary;
    }
}

int Touchscreen::SlotOf(int64_t fingerId) const {
    for (int i = 0; i < kMaxTouches; ++i) {
        const TouchContact& t = touches[size_t(i)];
        // The press test skips a contact that has ended but still fills its slot. A finger id that
        // lifts and lands again within one frame therefore gets a new slot and a new touchId.
        if (t.InUse() && t.press.down && t.fingerId == fingerId) return i;
    }
    return -1;
}

void Touchscreen::Begin(int64_t fingerId, glm::vec2 pos) {
    exists = true;
    if (SlotOf(fingerId) >= 0) {  // a second "down" for a finger already on the glass is a move
        Move(fingerId, pos);
        return;
    }
    for (auto& t : touches) {
        // An ended contact keeps its slot until the next NewFrame, so the slots can run out with
        // fewer than ten fingers down.
        if (t.InUse()) continue;
        t = TouchContact{};
        t.touchId = nextTouchId++;
        t.fingerId = fingerId;
        t.phase = TouchPhase::Began;
        t.position = t.startPosition = pos;
        t.press.Set(true);
        return;
    }
    // More fingers than slots: the extra contact is not tracked (its later events find no slot).
}

void Touchscreen::Move(int64_t fingerId, glm::vec2 pos) {
    int slot = SlotOf(fingerId);
    if (slot < 0) return;
    TouchContact& t = touches[size_t(slot)];
    // Sums all moves of the frame: x going from 100 to 104 to 109 gives a delta of 9.
    t.delta += pos - t.position;
    t.position = pos;
    // A contact keeps Began for its whole first frame, even if it moves at once.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
}

void Touchscreen::End(int64_t fingerId, glm::vec2 pos, bool canceled) {
    int slot = SlotOf(fingerId);
    if (slot < 0) return;
    TouchContact& t = touches[size_t(slot)];
    t.delta += pos - t.position;
    t.position = pos;
    t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    // From here on SlotOf no longer finds the contact, so later events for this finger are ignored
    // until it begins again.
    t.press.Set(false);
}

// ---- Gamepad

glm::vec2 Gamepad::ApplyRadialDeadZone(glm::vec2 raw) {
    float len = glm::length(raw);
    // Also keeps a zero length from reaching the division below.
    if (!(len > kDeadZoneMin)) return {0, 0};  // also catches NaN
    // Stretches the range between the two limits to 0..1, so output rises from 0 without a jump. A
    // length of 0.525 gives (0.525 - 0.125) / 0.8 = 0.5; from 0.925 on it is 1.
    float scaled = std::min(1.0f, (len - kDeadZoneMin) / (kDeadZoneMax - kDeadZoneMin));
    return raw * (scaled / len);
}

glm::vec2 Gamepad::GetLeftStick() const {
    return ApplyRadialDeadZone({axes[size_t(GamepadAxis::LeftX)], axes[size_t(GamepadAxis::LeftY)]});
}

glm::vec2 Gamepad::GetRightStick() const {
    return ApplyRadialDeadZone({axes[size_t(GamepadAxis::RightX)], axes[size_t(GamepadAxis::RightY)]});
}

glm::vec2 Gamepad::GetDpad() const {
    // Opposite directions cancel out. Up and right give (1, 1), which is scaled to about (0.707,
    // 0.707) so that diagonals are no faster.
    glm::vec2 v{(IsDown(GamepadButton::DpadRight) ? 1.f : 0.f) - (IsDown(GamepadButton::DpadLeft) ? 1.f : 0.f),
                (IsDown(GamepadButton::DpadUp) ? 1.f : 0.f) - (IsDown(GamepadButton::DpadDown) ? 1.f : 0.f)};
    float len = glm::length(v);
    return len > 1 ? v / len : v;
}

bool Gamepad::IsAtDefault() const {
    for (const auto& b : buttons)
        if (b.down) return false;
    // Exact comparison works because the dead zone returns exactly zero for a resting stick.
    if (GetLeftStick() != glm::vec2{0, 0} || GetRightStick() != glm::vec2{0, 0}) return false;
    // Triggers share the sticks' lower dead zone so a resting trigger's noise does not count as use.
    return !(GetLeftTrigger() > kDeadZoneMin) && !(GetRightTrigger() > kDeadZoneMin);
}

void Gamepad::SetMotorSpeeds(float low, float high) {
    // NaN is handled first because std::clamp would pass it through.
    auto clamp01 = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };
    lowMotor = clamp01(low);
    highMotor = clamp01(high);
    // The speeds are stored even when there is no motor to drive; calling an empty std::function
    // would throw.
    if (connected && motor) motor(lowMotor, highMotor);
}

// Axes are left alone, since a stick or trigger holds its last value until a new one arrives.
void Gamepad::NewFrame() {
    InputDevice::NewFrame();
    for (auto& b : buttons) b.NewFrame();
}

}  // namespace engine
