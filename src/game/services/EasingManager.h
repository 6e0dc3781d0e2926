#pragma once
// EasingManager: the game's one host of timed tasks - delayed calls, next-frame calls, waits for a
// condition, eased values - and of callers' routines that must outlive their caller's activation.
//
// What it is: a single persistent engine system, not a component of each scene. It ticks its tasks in
// the Tasks phase (after the per-frame updates and the component routines) and completes "after the next
// physics step" tasks in the AfterPhysics phase of each fixed step. It installs itself on first use
// (Install() may also be called explicitly at start-up) and lives for the run.
//
// Who owns a task: every task belongs to a scene - the scene of the object that requested it
// (EasingManager::For(requester)), or the active scene when no requester is given. Tasks requested by
// persistent services (objects marked to survive loads) belong to the persistent set. When a scene
// begins to unload, its tasks are cancelled silently: no callback runs, IsActive is left true. So a
// stage's pending revive timers, boss timers and fades never fire after the stage is gone, while the
// tasks of the run-wide services go on. Deactivating the requester does not stop its tasks.
//
// Timing (see EasingCoroutine.h for the handle): the first step runs inside the creating call; an ease of
// duration <= 0 completes inside it (so a finish callback chained afterwards never runs); DoAfter(0) fires
// on the next frame; DoAfter's time base is fixed at creation (SetUnscaledTime afterwards changes
// nothing); an ease's last frame calls the value callback twice (overshooting value, then the exact
// target); the frame in which a delay runs out also counts towards the ease; IsActive is still true while
// the finish callback runs.
//
// Cost: tasks are pooled state machines; a steady state allocates nothing per task as long as callbacks
// capture at most TaskFunction::kInlineBytes (64 bytes).
// Main thread only. Callbacks run inside the Tasks phase and may create or stop tasks.
#include <cstddef>
#include <utility>
#include <vector>

#include "game/services/EasingCoroutine.h"
#include "game/services/EasingScheduler.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Component;
class GameObject;
class Scene;
}  // namespace engine

namespace nf {

// Which set a task belongs to; converts implicitly from the requester.
class TaskOwner {
public:
    TaskOwner(const engine::GameObject* requester);  // NOLINT: implicit on purpose
    TaskOwner(const engine::Component* requester);   // NOLINT
    TaskOwner(const engine::GameObject& requester) : TaskOwner(&requester) {}  // NOLINT
    TaskOwner(const engine::Component& requester) : TaskOwner(&requester) {}   // NOLINT
    TaskOwner(const engine::Scene* scene);            // NOLINT
    static TaskOwner ActiveScene();
    static TaskOwner Persistent();                    // the persistent set

    TaskScope Scope() const { return scope_; }

private:
    explicit TaskOwner(TaskScope scope) : scope_(scope) {}
    TaskScope scope_;
};

class EasingRoutineHost;

// The task operations, bound to one owner. Obtained from EasingManager::For(owner).
class EasingRequests {
public:
    explicit EasingRequests(TaskOwner owner) : scope_(owner.Scope()) {}

    // Eased number from -> to over duration seconds; action gets each value.
    template <class F>
    IEasingCoroutine DoFloat(float from, float to, float duration, F&& action, float delay = 0) const;
    // Eased value of any task kind (float, glm::vec2, glm::vec3, engine::Color). The seam for property
    // animations: modules that bring a type (sprite colour, audio volume, UI rectangles) build their
    // EasingExtensions on this.
    template <class T, class F>
    IEasingCoroutine DoValue(T from, T to, float duration, F&& callback, float delay = 0) const;
    // action after seconds, in scaled time or, when unscaledTime, real time (fixed now).
    template <class F>
    IEasingCoroutine DoAfter(float seconds, F&& action, bool unscaledTime = false) const;
    // Completes on the first frame after this one on which condition() is true; no callback of its own.
    template <class F>
    IEasingCoroutine DoAfter(F&& condition) const;
    IEasingCoroutine DoNextFrame() const;
    template <class F>
    IEasingCoroutine DoNextFrame(F&& action) const;
    // Completes right after the next physics step (none run while the game is paused).
    IEasingCoroutine DoNextFixedFrame() const;

    // Runs a caller's routine on the manager's host (first step inside this call). It survives the
    // caller's deactivation and is stopped silently when the owner's scene unloads.
    engine::RoutineHandle StartCustomCoroutine(engine::Routine routine) const;

private:
    TaskScope scope_;
};

class EasingManager final : public engine::ISystem {
public:
    // Registers the host with the engine (idempotent). Called on first use if nobody did.
    static EasingManager& Install();
    // Cancels every task silently and unregisters (tests, shutdown).
    static void Uninstall();
    static bool IsInstalled();
    static EasingManager& Instance();  // installs when needed

    // Requests bound to the requester's scene (see the header comment).
    static EasingRequests For(TaskOwner owner) { return EasingRequests(owner); }

    // The same operations, bound to the active scene.
    template <class F>
    static IEasingCoroutine DoFloat(float from, float to, float duration, F&& action, float delay = 0) {
        return For(TaskOwner::ActiveScene()).DoFloat(from, to, duration, std::forward<F>(action), delay);
    }
    template <class T, class F>
    static IEasingCoroutine DoValue(T from, T to, float duration, F&& callback, float delay = 0) {
        return For(TaskOwner::ActiveScene()).template DoValue<T>(from, to, duration, std::forward<F>(callback), delay);
    }
    template <class F>
    static IEasingCoroutine DoAfter(float seconds, F&& action, bool unscaledTime = false) {
        return For(TaskOwner::ActiveScene()).DoAfter(seconds, std::forward<F>(action), unscaledTime);
    }
    template <class F>
    static IEasingCoroutine DoAfter(F&& condition) {
        return For(TaskOwner::ActiveScene()).DoAfter(std::forward<F>(condition));
    }
    static IEasingCoroutine DoNextFrame() { return For(TaskOwner::ActiveScene()).DoNextFrame(); }
    template <class F>
    static IEasingCoroutine DoNextFrame(F&& action) {
        return For(TaskOwner::ActiveScene()).DoNextFrame(std::forward<F>(action));
    }
    static IEasingCoroutine DoNextFixedFrame() { return For(TaskOwner::ActiveScene()).DoNextFixedFrame(); }
    static engine::RoutineHandle StartCustomCoroutine(engine::Routine routine) {
        return For(TaskOwner::ActiveScene()).StartCustomCoroutine(std::move(routine));
    }
    // Stops that routine if it still runs; otherwise (or without a manager) does nothing.
    static void StopCustomCoroutine(engine::RoutineHandle& coroutine);

    // Ends the tasks and custom routines of a scope silently (the host calls it when a scene begins to
    // unload).
    void CancelScope(TaskScope scope);

    EasingScheduler& Scheduler() { return scheduler_; }
    std::size_t RunningTaskCount() const { return scheduler_.RunningCount(); }
    std::size_t RunningTaskCount(TaskScope scope) const { return scheduler_.RunningCount(scope); }

    void Tick(engine::FramePhase phase) override;

private:
    friend class EasingRequests;

    struct EngineClock final : IEasingClock {
        int64_t FrameCount() const override;
        float DeltaTime() const override;
        float UnscaledDeltaTime() const override;
    };
    struct ScopedRoutine {
        engine::RoutineHandle handle;
        TaskScope scope;
    };

    EasingManager();
    ~EasingManager() override;
    void OnSceneUnloading(engine::Scene& scene);
    EasingRoutineHost* RoutineHost();

    EngineClock clock_;
    EasingScheduler scheduler_{clock_};
    std::vector<ScopedRoutine> routines_;
    engine::WeakRef<EasingRoutineHost> host_;
    uint64_t unloadingSubscription_ = 0;
};

// ---- inline definitions

template <class F>
IEasingCoroutine EasingRequests::DoFloat(float from, float to, float duration, F&& action, float delay) const {
    return EasingManager::Instance().scheduler_.DoFloat(scope_, from, to, duration, std::forward<F>(action), delay);
}
template <class T, class F>
IEasingCoroutine EasingRequests::DoValue(T from, T to, float duration, F&& callback, float delay) const {
    return EasingManager::Instance().scheduler_.template DoValue<T>(scope_, from, to, duration,
                                                                    std::forward<F>(callback), delay);
}
template <class F>
IEasingCoroutine EasingRequests::DoAfter(float seconds, F&& action, bool unscaledTime) const {
    return EasingManager::Instance().scheduler_.DoAfter(scope_, seconds, std::forward<F>(action), unscaledTime);
}
template <class F>
IEasingCoroutine EasingRequests::DoAfter(F&& condition) const {
    return EasingManager::Instance().scheduler_.DoAfterCondition(scope_, std::forward<F>(condition));
}
inline IEasingCoroutine EasingRequests::DoNextFrame() const {
    return EasingManager::Instance().scheduler_.DoNextFrame(scope_);
}
template <class F>
IEasingCoroutine EasingRequests::DoNextFrame(F&& action) const {
    return EasingManager::Instance().scheduler_.DoNextFrame(scope_, std::forward<F>(action));
}
inline IEasingCoroutine EasingRequests::DoNextFixedFrame() const {
    return EasingManager::Instance().scheduler_.DoNextFixedFrame(scope_);
}

}  // namespace nf
