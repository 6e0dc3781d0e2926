#pragma once
// Tweens for UI and sprite animation: move, scale, rotate, fade, any float/vector property, sequences.
//
// Contract:
// - A tween captures its start value when it first runs (after its delay), so chained settings made right
//   after creation apply from the start.
// - Tweens advance in the tween phase, after the per-frame updates, by the scaled frame time, or by the real
//   frame time after SetUpdate(true) (every shell panel tween runs while the game is paused).
// - A tween bound to a target object dies with it: once the target is destroyed (or the tween is killed),
//   no setter or callback of that tween runs again. Killing is idempotent; a stale handle is inert.
// - Sequences own the tweens appended, joined or inserted into them; those stop being independent.
// - Loops: a count (-1 = infinite) with Restart or Yoyo; OnComplete runs after the last loop.
// - Easing: the usual textbook curves by name (these are not the game's 31 gameplay curves).
// - No allocation per frame; creating a tween allocates its callbacks only.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/core/WeakRef.h"

namespace engine {

class GameObject;
class Transform;

namespace tween {

enum class Ease {
    Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce
};
float Evaluate(Ease ease, float t);
// Parses names like "OutBounce", "InOutBack" (for data files); false when unknown.
bool ParseEase(std::string_view name, Ease& out);

enum class LoopType { Restart, Yoyo };

struct TweenNode;

// A checked handle: every call on a handle whose tween is gone does nothing (and IsActive() is false).
class Tween {
public:
    Tween() = default;

    bool IsActive() const;
    bool IsPlaying() const;  // active, not paused, delay elapsed
    float Duration() const;  // one loop, seconds
    float Elapsed() const;   // seconds run, loops included

    Tween& SetEase(Ease ease);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetTarget(GameObject* target);
    Tween& SetRelative(bool relative = true);  // end value = start + given value
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);
    Tween& Pause();
    Tween& Play();

    // Stops the tween; with complete = true it first jumps to its end (setters and OnComplete run).
    void Kill(bool complete = false);

    // Sequence operations (only on a handle made by Sequence()).
    Tween& Append(Tween t);
    Tween& Join(Tween t);
    Tween& Insert(float atSeconds, Tween t);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(std::function<void()> fn);
    Tween& InsertCallback(float atSeconds, std::function<void()> fn);

    bool operator==(const Tween&) const = default;

private:
    friend struct TweenAccess;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// Generic tweens.
Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration);
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
Tween Sequence();
// Calls fn after a delay (a tween of nothing); bound to target when given.
Tween DelayedCall(float seconds, std::function<void()> fn, GameObject* target = nullptr);

// Placement tweens; each is bound to the transform's object.
Tween DoMove(Transform& t, glm::vec3 end, float duration);
Tween DoMoveX(Transform& t, float x, float duration);
Tween DoMoveY(Transform& t, float y, float duration);
Tween DoLocalMove(Transform& t, glm::vec3 end, float duration);
Tween DoLocalMoveX(Transform& t, float x, float duration);
Tween DoLocalMoveY(Transform& t, float y, float duration);
Tween DoScale(Transform& t, glm::vec3 end, float duration);
Tween DoScale(Transform& t, float end, float duration);
// Rotation about z in degrees; no wrapping, so 1800 means five whole turns (use SetRelative for "by").
Tween DoRotate(Transform& t, float endDegrees, float duration);

// Kills every tween bound to the object (complete = jump to the end first). Returns how many.
int Kill(GameObject* target, bool complete = false);
int ActiveCount();
// Advances every tween (the tween phase calls this; tests may call it directly).
void Step(float scaledDelta, float unscaledDelta);
void KillAll();

}  // namespace tween
}  // namespace engine
