#pragma once
// The UI overloads of the easing extensions: UI rectangles and alpha of UI graphics and groups.
//
// As every easing extension: the start value is captured at the call, one easing task writes the property
// on every step, and the handle is returned for SetEasing / SetUnscaledTime / SetOnFinish. The task
// belongs to the scene of the animated object and writes nothing once that component is gone.
//  - DoAnchorPosition: the anchored 3D position; x and y go to the target, z stays at its start value.
//  - DoSizeDelta: the size delta.
//  - DoAlpha(graphic): the colour's alpha only (red, green and blue are re-read at each step, so a colour
//    change made meanwhile is kept).
//  - DoAlpha(canvasGroup): the group's alpha.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/services/EasingManager.h"

namespace engine {
class RectTransform;
class Graphic;
class CanvasGroup;
}  // namespace engine

namespace nf::EasingExtensions {

IEasingCoroutine DoAnchorPosition(engine::RectTransform& rect, glm::vec3 targetPosition, float duration, float delay = 0);
IEasingCoroutine DoSizeDelta(engine::RectTransform& rect, glm::vec2 targetSizeDelta, float duration, float delay = 0);
IEasingCoroutine DoAlpha(engine::Graphic& graphic, float targetAlpha, float duration, float delay = 0);
IEasingCoroutine DoAlpha(engine::CanvasGroup& canvasGroup, float targetAlpha, float duration, float delay = 0);

}  // namespace nf::EasingExtensions
