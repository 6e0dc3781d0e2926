#pragma once
// InputType: the input source in use. Flag values, stored in the input record as a 32-bit number.
#include <cstdint>
#include <string_view>

namespace nf {

enum class InputType : int32_t { UIJoystick = 1, Keyboard = 2, Gamepad = 4 };

constexpr std::string_view InputTypeName(InputType t) {
    switch (t) {
        case InputType::UIJoystick: return "UIJoystick";
        case InputType::Keyboard: return "Keyboard";
        case InputType::Gamepad: return "Gamepad";
    }
    return "None";
}

// A stored number that names exactly one source (records written by other versions may hold anything).
constexpr bool IsInputType(int32_t v) {
    return v == int32_t(InputType::UIJoystick) || v == int32_t(InputType::Keyboard) || v == int32_t(InputType::Gamepad);
}

}  // namespace nf
