#pragma once
// Control paths: the names by which action bindings point at device controls.
//
// Grammar: "<Layout>/control[/sub]" or "*/control" (any device), where a segment may hold '*' wildcards
// ("<Touchscreen>/touch*/position" = every touch slot) and a lone "{Usage}" segment names controls by role
// ("*/{Submit}" = keyboard enter, numpad enter, gamepad south button; "{Cancel}" = escape, gamepad east).
// Names compare case-insensitively.
//
// Layouts: Keyboard, Mouse, Touchscreen, Gamepad, DualSenseGamepadHID (the Gamepad controls, matching only
// PlayStation 5 pads), and Pen and XRController, which are known layouts (so their paths are checked) but no
// device of theirs ever connects on our platforms: their bindings resolve to controls that never actuate.
//
// Guarantees: ResolveControlPath accepts only paths naming at least one existing control and explains a
// rejection; reading a control never fails (absent devices read as zero).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class InputSystem;
class InputDevice;
struct ButtonState;

enum class InputControlType : uint8_t { Button, Axis, Vector2, Vector3, Quaternion };
std::string_view ControlTypeName(InputControlType t);  // "Button", "Axis", "Vector2", ...

enum class InputLayout : uint8_t { Keyboard, Mouse, Touchscreen, Gamepad, DualSenseGamepadHID, Pen, XRController };

// A control's reading. Buttons and axes use x; vectors x, y (, z); quaternions x, y, z, w.
struct InputValue {
    glm::vec4 v{0, 0, 0, 0};
    bool operator==(const InputValue& o) const { return v == o.v; }
    bool IsZero() const { return v == glm::vec4{0, 0, 0, 0}; }
};
// Size of a reading for conflict resolution: |x| for buttons and axes, the vector's length otherwise.
float Magnitude(InputControlType t, const InputValue& value);

// A control of a layout; the same control exists once per device of that layout.
struct ControlRef {
    InputLayout layout;
    int index;  // into the layout's control table
};

struct ControlInfo {
    std::string path;  // "leftStick/left"
    InputControlType type;
    uint32_t usages;   // bit set of ControlUsage
};
enum ControlUsage : uint32_t { UsageSubmit = 1, UsageCancel = 2 };

std::string_view LayoutName(InputLayout l);
const ControlInfo& GetControlInfo(ControlRef c);
// "<Gamepad>/leftStick/left"
std::string ControlPathOf(ControlRef c);

// Adds every control the path names to out; on failure returns false and says why in error.
bool ResolveControlPath(std::string_view path, std::vector<ControlRef>& out, std::string& error);

// Calls fn(device, value, edges) for each device currently providing the control. edges is the digital
// press/release counter of the control when it has one (keys, buttons, touch press), else nullptr.
template <class Fn>
void ForEachControlReading(InputSystem& system, ControlRef c, Fn&& fn);

// ---- implementation detail of ForEachControlReading
namespace detail {
struct Reading {
    const InputDevice* device;
    InputValue value;
    const ButtonState* edges;
};
// Fills out (cleared first) with the readings of c on every device that provides it.
void ReadControl(InputSystem& system, ControlRef c, std::vector<Reading>& out);
}  // namespace detail

template <class Fn>
void ForEachControlReading(InputSystem& system, ControlRef c, Fn&& fn) {
    thread_local std::vector<detail::Reading> readings;
    detail::ReadControl(system, c, readings);
    for (const auto& r : readings) fn(*r.device, r.value, r.edges);
}

}  // namespace engine
