#pragma once
// Easing tasks and their handle.
//
// A task is a small state machine advanced by the easing host (EasingScheduler, driven by EasingManager):
// a delayed call, a call on the next frame or after the next physics step, a wait for a condition, or an
// eased value over time. Tasks are not coroutines: they are pooled objects, so creating one in a steady
// state allocates nothing (callbacks up to TaskFunction::kInlineBytes of captures are stored inline).
//
// IEasingCoroutine is the caller's handle: a value {task, generation}. Once the task is over and its pooled
// object has been recycled for another task, the old handle is inert: IsActive() reads false, setters and
// Stop() do nothing. An empty (default) handle is "absent".
//
// Lifecycle of a task: running (IsActive true, from the first step, which runs inside the creating call),
// finished (callbacks done, IsActive false), stopped (Stop called, IsActive false, no callback afterwards),
// cancelled (the scene it belongs to unloaded, or the host went away: no callback ever runs again and
// IsActive is left true - it reads true as long as the handle still refers to that task, i.e. until the
// pooled object is reused for a new task; the pools hand out the longest-free object first, so that
// happens as late as the pool allows).
//
// Setters only store what later steps read: a setting chained after creation does not change what the
// first step already did (the wait of DoAfter, for instance, is fixed in its first step).
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/services/EasingFunctions.h"
#include "game/services/TaskFunction.h"
#include "platform/core/Color.h"
#include "platform/core/Curve.h"

namespace nf {

class EasingScheduler;
class EmptyCoroutine;
namespace detail {
template <class T>
class TaskPool;
}

// The set a task belongs to: the load handle of its requester's scene (unique per load, never reused),
// or kPersistentScope for tasks bound to no scene at all.
using TaskScope = int64_t;
inline constexpr TaskScope kPersistentScope = -1;

class IEasingCoroutine {
public:
    IEasingCoroutine() = default;

    // Present: the handle was returned by a task operation (it may be over by now).
    explicit operator bool() const { return task_ != nullptr; }

    // True from the task's first step until it has finished or been stopped (see the header comment for
    // cancelled tasks). False for an absent or recycled handle.
    bool IsActive() const;

    // Selects a curve and turns an authored curve off.
    IEasingCoroutine SetEasing(EasingType easingType) const;
    // Selects an authored curve (progress 0..1 -> factor; evaluated clamped outside its keys). The shared
    // form keeps the curve alive; the reference form does not, so that curve must outlive the task
    // (authored curves live in databases loaded for the whole run). A null curve falls back to SetEasing's.
    IEasingCoroutine SetEasingCurve(std::shared_ptr<const engine::AnimationCurve> easingCurve) const;
    IEasingCoroutine SetEasingCurve(const engine::AnimationCurve& easingCurve) const;
    // Sets (replaces) the callback run once at completion. Ignored once the task has completed.
    template <class F>
    IEasingCoroutine SetOnFinish(F&& callback) const;
    // true = real frame time, false = scaled frame time (stops while the game is paused).
    IEasingCoroutine SetUnscaledTime(bool unscaledTime) const;
    // Remaining start delay in seconds (eased values only read it).
    IEasingCoroutine SetDelay(float delay) const;
    // Stops at once; no callback of the task runs afterwards. IsActive reads false.
    void Stop() const;

    // True while the handle still refers to its own task (not recycled).
    bool IsCurrent() const;

    bool operator==(const IEasingCoroutine& o) const = default;

private:
    friend class EasingScheduler;
    IEasingCoroutine(EmptyCoroutine* task, uint32_t generation) : task_(task), generation_(generation) {}
    EmptyCoroutine* Live() const;     // the task, unless the object was reused since
    EmptyCoroutine* Mutable() const;  // the task, if it is also not back in the pool

    EmptyCoroutine* task_ = nullptr;
    uint32_t generation_ = 0;
};

enum class TaskState : uint8_t { Free, Running, Finished, Stopped, Cancelled };

// Base of every task: the settings every handle offers, and the host's bookkeeping.
class EmptyCoroutine {
public:
    virtual ~EmptyCoroutine() = default;
    EmptyCoroutine() = default;
    EmptyCoroutine(const EmptyCoroutine&) = delete;
    EmptyCoroutine& operator=(const EmptyCoroutine&) = delete;

    bool IsActive() const { return isActive; }
    TaskState State() const { return state; }

protected:
    friend class EasingScheduler;
    friend class IEasingCoroutine;
    template <class T>
    friend class detail::TaskPool;

    // Step 1, inside the creating call.
    virtual void Begin() = 0;
    // A later step: once per frame (frame tasks) or after a physics step (fixed-frame tasks).
    virtual void Advance(EasingScheduler& host) = 0;
    // Clears the kind's own fields when the object goes back to the pool.
    virtual void ResetOwn() {}
    virtual bool WaitsForPhysicsStep() const { return false; }
    // Gives the object back to its kind's pool.
    virtual void ReturnToPool() = 0;

    bool Running() const { return state == TaskState::Running; }
    // Completion: the finish callback, then IsActive false. Skipped if the task was stopped meanwhile.
    void Complete();

    // The task's fields, in their documented order.
    bool isActive = false;
    TaskFunction<void()> finishCallback;
    EasingType easingType = EasingType::Linear;
    float delay = -1.0f;  // < 0: no delay
    bool unscaledTime = false;
    bool useCurve = false;
    std::shared_ptr<const engine::AnimationCurve> easingCurve;

private:
    void ReleaseResources();  // when the object goes back to the pool
    void PrepareForUse();     // when it is taken out for a new task

    TaskState state = TaskState::Free;
    bool finishing = false;    // inside the finish callback
    uint32_t generation = 0;   // bumped when reused for a new task; a handle compares it
    TaskScope scope = kPersistentScope;
    int64_t mark = 0;          // last frame stepped, or physics step count at creation
    EmptyCoroutine* nextFree = nullptr;
};

class NextFrameCoroutine final : public EmptyCoroutine {
protected:
    void Begin() override { isActive = true; }
    void Advance(EasingScheduler&) override { Complete(); }
    void ReturnToPool() override;
};

class NextFixedFrameCoroutine final : public EmptyCoroutine {
protected:
    void Begin() override { isActive = true; }
    void Advance(EasingScheduler&) override { Complete(); }
    bool WaitsForPhysicsStep() const override { return true; }
    void ReturnToPool() override;
};

class WaitCoroutine final : public EmptyCoroutine {
public:
    void Init(float seconds, bool unscaled) {
        duration = seconds;
        unscaledTime = unscaled;
    }

protected:
    void Begin() override;
    void Advance(EasingScheduler& host) override;
    void ResetOwn() override { duration = 0, elapsed = 0, waitUnscaled = false; }
    void ReturnToPool() override;

private:
    float duration = 0;
    double elapsed = 0;        // seconds waited, in the time base fixed by the first step
    bool waitUnscaled = false;
};

class WaitForConditionCoroutine final : public EmptyCoroutine {
public:
    template <class F>
    void Init(F&& predicate) { condition.Assign(std::forward<F>(predicate)); }

protected:
    void Begin() override { isActive = true; }
    void Advance(EasingScheduler& host) override;
    void ResetOwn() override { condition.Reset(); }
    void ReturnToPool() override;

private:
    TaskFunction<bool()> condition;  // an absent predicate counts as satisfied
};

template <class T>
class EasingCoroutine : public EmptyCoroutine {
public:
    template <class F>
    void Init(T from_, T to_, float duration_, float delay_, F&& callback_) {
        from = from_;
        to = to_;
        duration = duration_;
        delay = delay_;
        callback.Assign(std::forward<F>(callback_));
    }

    // Unclamped per-component interpolation a + (b - a) * t.
    virtual T Lerp(const T& a, const T& b, float t) const = 0;

protected:
    void Begin() override {
        isActive = true;
        time = 0;
        if (!(time < duration)) Finish();
    }
    void Advance(EasingScheduler& host) override;
    void ResetOwn() override {
        callback.Reset();
        from = to = T{};
        duration = time = 0;
    }

private:
    void Finish() {
        if (callback) callback(to);
        if (Running()) Complete();
    }

    T from{};
    T to{};
    float duration = 0;
    float time = 0;
    TaskFunction<void(T)> callback;
};

class FloatEasingCoroutine final : public EasingCoroutine<float> {
public:
    float Lerp(const float& a, const float& b, float t) const override { return a + (b - a) * t; }

protected:
    void ReturnToPool() override;
};
class VectorEasingCoroutine2 final : public EasingCoroutine<glm::vec2> {
public:
    glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) const override {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }

protected:
    void ReturnToPool() override;
};
class VectorEasingCoroutine3 final : public EasingCoroutine<glm::vec3> {
public:
    glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) const override {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

protected:
    void ReturnToPool() override;
};
class ColorEasingCoroutine final : public EasingCoroutine<engine::Color> {
public:
    engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) const override {
        return engine::Color::LerpUnclamped(a, b, t);
    }

protected:
    void ReturnToPool() override;
};

// The task kind that eases a value of type T.
template <class T>
struct EasingCoroutineFor;
template <>
struct EasingCoroutineFor<float> { using type = FloatEasingCoroutine; };
template <>
struct EasingCoroutineFor<glm::vec2> { using type = VectorEasingCoroutine2; };
template <>
struct EasingCoroutineFor<glm::vec3> { using type = VectorEasingCoroutine3; };
template <>
struct EasingCoroutineFor<engine::Color> { using type = ColorEasingCoroutine; };

// ---- inline definitions

inline EmptyCoroutine* IEasingCoroutine::Live() const {
    return (task_ && task_->generation == generation_) ? task_ : nullptr;
}

inline EmptyCoroutine* IEasingCoroutine::Mutable() const {
    EmptyCoroutine* t = Live();
    return (t && t->state != TaskState::Free) ? t : nullptr;
}

template <class F>
IEasingCoroutine IEasingCoroutine::SetOnFinish(F&& callback) const {
    if (EmptyCoroutine* t = Live(); t && t->Running() && !t->finishing) t->finishCallback.Assign(std::forward<F>(callback));
    return *this;
}

}  // namespace nf
