#pragma once
// Loading input action assets from JSON.
//
// Format (one object per asset; every member not listed here is rejected, so a misspelt optional member
// cannot silently fall back to its default):
//   { "name": "Input Asset",
//     "maps": [ { "name": "UI",
//                 "actions": [ { "name": "Navigate",
//                                "type": "Button" | "Value" | "PassThrough",
//                                "expectedControl": "Button" | "Axis" | "Vector2" | "Vector3" | "Quaternion",  (optional)
//                                "initialStateCheck": true,                                                 (optional, false)
//                                "bindings": [ { "path": "<Gamepad>/dpad", "groups": ";Gamepad" },          (groups optional)
//                                              { "composite": "2DVector", "name": "Keyboard", "groups": "...",
//                                                "mode": "DigitalNormalized" | "Digital" | "Analog",       (optional)
//                                                "parts": { "up": ["<Keyboard>/w", ...], "down": [...],
//                                                           "left": [...], "right": [...] } },
//                                              { "composite": "1DAxis", "parts": { "negative": [...], "positive": [...] } } ] } ] } ],
//     "controlSchemes": [ { "name": "Keyboard", "bindingGroup": "Keyboard",
//                           "devices": [ { "layout": "<Keyboard>", "optional": false } ] } ] }
//
// Guarantees: a bad file yields no asset and one message naming the file, the JSON path inside it and
// what was expected there (unknown control, wrong control type for the action, duplicate name, missing or
// unknown member, bad JSON with its byte offset). Nothing throws out of these functions.
#include <memory>
#include <string>
#include <string_view>

#include "platform/input/InputActions.h"

namespace engine {

struct InputActionLoadResult {
    std::unique_ptr<InputActionAsset> asset;  // null on failure
    std::string error;                        // "" on success
};

// displayName is used in messages (defaults to the path). The error is also logged.
InputActionLoadResult LoadInputActionAsset(const std::string& path, InputSystem& system, std::string displayName = {});
InputActionLoadResult ParseInputActionAsset(std::string_view jsonText, std::string displayName, InputSystem& system);

}  // namespace engine
