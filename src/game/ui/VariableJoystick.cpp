/*
 * Looks up the touch stick on its own object once, in Awake, and reads it on demand.
 */
#include "game/ui/VariableJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/ui/OnScreenJoystick.h"

namespace nf {

void VariableJoystick::Awake() { stick = GetComponent<engine::OnScreenJoystick>(); }

glm::vec2 VariableJoystick::Value() const {
    // This tests the whole hierarchy while IsShown tests the object's own flag, so under an
    // inactive parent IsShown can be true and the value still zero.
    if (!stick || !stick->GetGameObject().ActiveInHierarchy()) return {0, 0};
    return stick->Value();
}

bool VariableJoystick::IsShown() const { return GetGameObject().ActiveSelf(); }

void VariableJoystick::Show() { GetGameObject().SetActive(true); }

void VariableJoystick::Hide() { GetGameObject().SetActive(false); }

}  // namespace nf
