#pragma once
// EasingExtensions: one call per common animation - each captures the start value at the moment of the
// call, creates one easing task that writes the property on every step, and returns its handle.
//
// The task belongs to the scene of the animated object (it is the requester), so it is cancelled when
// that scene unloads. The target is held through a checked reference: if the object is destroyed while
// the ease runs, the remaining steps write nothing. Chain SetEasing/SetUnscaledTime/SetOnFinish on the
// returned handle.
//
// This namespace is open: modules that bring more animatable types add their overloads here (material
// colours and numbers, sprite and UI alpha, UI rectangles, audio volume), built on
// EasingManager::For(object).DoValue<T>(...).
#include <glm/vec3.hpp>

#include "game/services/EasingManager.h"

namespace engine {
class Transform;
}

namespace nf::EasingExtensions {

// World position to targetPosition.
IEasingCoroutine DoPosition(engine::Transform& transform, glm::vec3 targetPosition, float duration, float delay = 0);
// World position towards a target that may move: each step sets start + (target's current position -
// start) * v; the final step lands exactly on the target's position. If the target is destroyed meanwhile
// the ease goes on towards its last known position.
IEasingCoroutine DoPosition(engine::Transform& transform, engine::Transform& targetTransform, float duration,
                            float delay = 0);
// Local scale to targetScale.
IEasingCoroutine DoLocalScale(engine::Transform& transform, glm::vec3 targetScale, float duration, float delay = 0);

// Stop() when the handle is present and active; else nothing.
void StopIfExists(const IEasingCoroutine& coroutine);
// True when the handle is present and active.
bool ExistsAndActive(const IEasingCoroutine& coroutine);

}  // namespace nf::EasingExtensions
