#pragma once
// EasingScheduler: the engine-independent core of the easing host.
//
// It owns the running tasks and advances them: TickFrame() once per frame (the host calls it after the
// per-frame updates), TickAfterPhysics() after every physics step. Frame time and the frame number come
// from an IEasingClock, so the timing rules can be exercised with exact, hand-picked frame times.
//
// Guarantees:
// - a task's first step runs inside the creating call; a later step never runs in the frame that created
//   the task (the frame number is compared), and at most once per frame;
// - tasks due on the same frame advance in creation order; tasks created by a callback during a tick
//   start advancing on the next frame;
// - fixed-frame tasks complete right after the first physics step that begins after their creation;
// - every task belongs to a scope (a scene, or kPersistentScope); CancelScope() ends that scope's tasks
//   silently (no callback, IsActive left true); destroying the scheduler cancels everything;
// - no allocation per task in a steady state: task objects come from per-kind pools that only grow, the
//   running lists keep their capacity, callbacks are stored inline (TaskFunction).
// Main thread only. Callbacks may create and stop tasks, and stop their own task.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/services/EasingCoroutine.h"

namespace nf {

class IEasingClock {
public:
    virtual ~IEasingClock() = default;
    virtual int64_t FrameCount() const = 0;         // changes once per frame, before the frame's updates
    virtual float DeltaTime() const = 0;            // scaled frame time (0 while paused)
    virtual float UnscaledDeltaTime() const = 0;    // real frame time
};

namespace detail {

// Process-lifetime pool of one task kind. Chunks are never freed, so a handle can always be checked
// against its task's generation, whatever happened to the scheduler that ran it.
template <class T>
class TaskPool {
public:
    static TaskPool& Get() {
        static TaskPool* pool = new TaskPool();  // intentionally never destroyed (see above)
        return *pool;
    }
    T* Acquire();
    void Release(T* t);
    std::size_t Capacity() const { return chunks_.size() * kChunk; }

private:
    static constexpr std::size_t kChunk = 128;
    std::vector<T*> chunks_;
    T* head_ = nullptr;  // free list, first in first out
    T* tail_ = nullptr;
    friend class nf::EasingScheduler;
};

}  // namespace detail

class EasingScheduler {
public:
    explicit EasingScheduler(const IEasingClock& clock);
    ~EasingScheduler();
    EasingScheduler(const EasingScheduler&) = delete;
    EasingScheduler& operator=(const EasingScheduler&) = delete;

    // ---- task operations (see EasingManager for the game-facing forms)
    template <class F>
    IEasingCoroutine DoFloat(TaskScope scope, float from, float to, float duration, F&& action, float delay = 0) {
        return DoValue<float>(scope, from, to, duration, std::forward<F>(action), delay);
    }
    // An eased value of type T (float, glm::vec2, glm::vec3, engine::Color); callback(T) gets each value.
    template <class T, class F>
    IEasingCoroutine DoValue(TaskScope scope, T from, T to, float duration, F&& callback, float delay = 0) {
        using Task = typename EasingCoroutineFor<T>::type;
        Task* t = detail::TaskPool<Task>::Get().Acquire();
        t->Init(from, to, duration, delay, std::forward<F>(callback));
        return Start(t, scope);
    }
    template <class F>
    IEasingCoroutine DoAfter(TaskScope scope, float seconds, F&& action, bool unscaledTime = false) {
        WaitCoroutine* t = detail::TaskPool<WaitCoroutine>::Get().Acquire();
        t->Init(seconds, unscaledTime);
        t->finishCallback.Assign(std::forward<F>(action));
        return Start(t, scope);
    }
    template <class F>
    IEasingCoroutine DoAfterCondition(TaskScope scope, F&& condition) {
        WaitForConditionCoroutine* t = detail::TaskPool<WaitForConditionCoroutine>::Get().Acquire();
        t->Init(std::forward<F>(condition));
        return Start(t, scope);
    }
    IEasingCoroutine DoNextFrame(TaskScope scope) {
        return Start(detail::TaskPool<NextFrameCoroutine>::Get().Acquire(), scope);
    }
    template <class F>
    IEasingCoroutine DoNextFrame(TaskScope scope, F&& action) {
        NextFrameCoroutine* t = detail::TaskPool<NextFrameCoroutine>::Get().Acquire();
        t->finishCallback.Assign(std::forward<F>(action));
        return Start(t, scope);
    }
    IEasingCoroutine DoNextFixedFrame(TaskScope scope) {
        return Start(detail::TaskPool<NextFixedFrameCoroutine>::Get().Acquire(), scope);
    }

    // ---- driving
    void TickFrame();
    void TickAfterPhysics();

    // Ends every task of the scope without callbacks (IsActive left true).
    void CancelScope(TaskScope scope);
    void CancelAll();

    // Frame time for a step, in the requested base.
    float FrameTime(bool unscaled) const { return unscaled ? clock_.UnscaledDeltaTime() : clock_.DeltaTime(); }

    // Tasks still running (started, not finished, stopped or cancelled).
    std::size_t RunningCount() const;
    // Tasks of the scope still running.
    std::size_t RunningCount(TaskScope scope) const;

private:
    template <class T>
    friend class detail::TaskPool;

    IEasingCoroutine Start(EmptyCoroutine* t, TaskScope scope);
    void Sweep(std::vector<EmptyCoroutine*>& list);
    static void Recycle(EmptyCoroutine* t);

    const IEasingClock& clock_;
    std::vector<EmptyCoroutine*> frameTasks_;
    std::vector<EmptyCoroutine*> fixedTasks_;
    int64_t physicsSteps_ = 0;
    bool ticking_ = false;
};

// ---- inline definitions

namespace detail {

template <class T>
T* TaskPool<T>::Acquire() {
    if (!head_) {
        T* chunk = new T[kChunk];
        chunks_.push_back(chunk);
        for (std::size_t i = 0; i < kChunk; ++i) Release(&chunk[i]);
    }
    T* t = head_;
    head_ = static_cast<T*>(t->nextFree);
    if (!head_) tail_ = nullptr;
    t->nextFree = nullptr;
    t->PrepareForUse();
    return t;
}

template <class T>
void TaskPool<T>::Release(T* t) {
    t->nextFree = nullptr;
    if (tail_) {
        tail_->nextFree = t;
    } else {
        head_ = t;
    }
    tail_ = t;
}

}  // namespace detail

template <class T>
void EasingCoroutine<T>::Advance(EasingScheduler& host) {
    const float dt = host.FrameTime(unscaledTime);
    if (delay > 0) {
        delay -= dt;
        if (delay > 0) return;
    }
    // The frame in which the delay runs out counts towards the ease as a whole.
    time += dt;
    const float p = time / duration;  // not clamped: exceeds 1 on the last frame
    const float e = (useCurve && easingCurve) ? easingCurve->Evaluate(p) : EasingFunctions::ApplyEasing(p, easingType);
    if (callback) callback(Lerp(from, to, e));
    if (!Running()) return;  // stopped from inside the callback
    if (time < duration) return;
    Finish();
}

}  // namespace nf
