#pragma once
// Tweens of UI properties, over the tween library (platform/tween/Tween.h).
//
// Each tween is bound to the animated component's object, so it dies with it (a panel destroyed while it
// fades out never gets written again), and reads its start value when it first runs, like every tween.
// Chain SetEase / SetUpdate(true) (real time, for screens shown while paused) / OnComplete on the result.
//  - DoFade: a graphic's colour alpha (image, text, box) or a canvas group's alpha.
//  - DoValue: a slider's value (notifies onValueChanged on each step).
//  - DoText: reveals `text` one character (code point) at a time, so Chinese reveals glyph by glyph.
//  - DoAnchorPos / DoAnchorPosX / DoAnchorPosY: the anchored position (both axes or one); z is kept.
//  - DoSizeDelta: the size delta.
#include <string>

#include <glm/vec2.hpp>

#include "platform/tween/Tween.h"

namespace engine {

class Graphic;
class CanvasGroup;
class Slider;
class UIText;
class RectTransform;

namespace tween {

Tween DoFade(Graphic& g, float endAlpha, float duration);
Tween DoFade(CanvasGroup& g, float endAlpha, float duration);
Tween DoValue(Slider& s, float endValue, float duration);
Tween DoText(UIText& t, std::string text, float duration);
Tween DoAnchorPos(RectTransform& r, glm::vec2 end, float duration);
Tween DoAnchorPosX(RectTransform& r, float x, float duration);
Tween DoAnchorPosY(RectTransform& r, float y, float duration);
Tween DoSizeDelta(RectTransform& r, glm::vec2 end, float duration);

}  // namespace tween
}  // namespace engine
