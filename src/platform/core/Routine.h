#pragma once
// Routines: C++20 coroutines hosted on a component (Component::StartRoutine).
//
//   Routine MyBehavior::Fade() {
//       co_await WaitSeconds{0.5f};          // game time: stops while the time scale is 0
//       co_await NextFrame{};                // next frame, whatever the time scale
//       co_await WaitRealSeconds{1};         // real (unscaled) time
//       co_await WaitUntil{[this] { return ready; }};  // checked every frame; no wait if already true
//       co_await AfterPhysicsStep{};         // right after the next physics step
//       co_await OtherRoutine();             // nested: runs at once, the caller goes on when it ends
//   }
//   RoutineHandle h = StartRoutine(Fade());  // the first step runs inside this call
//
// Guarantees:
// - the first step runs inside StartRoutine; waits (except WaitUntil that already holds, and nested
//   routines) resume at the earliest in the next frame, in the routines phase (AfterPhysicsStep: in the
//   after-physics phase of a fixed step);
// - a routine is stopped for good when its host component is destroyed or its object deactivated (it is
//   not resumed by re-activation), or through StopRoutine/StopAllRoutines; stopping a finished routine or
//   an empty handle is a no-op. A routine that stops itself (directly or by deactivating its own object)
//   keeps running until its next co_await; its frame is destroyed only after it has suspended;
// - because a routine belongs to its host, it is cancelled silently when the host's scene unloads;
// - coroutine frames come from a pooled allocator (no malloc per routine in a steady state).
// Rules: never make a capturing lambda a coroutine (the captures die with the lambda object); a Routine
// must be started or awaited, a Routine object that is dropped unstarted just frees its frame.
// Main thread only.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Component;

namespace detail {
struct RoutineTask;
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;    // the started routine this frame runs under
        std::coroutine_handle<> continuation;  // the routine awaiting this one (nested), if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) { detail::FreeRoutineFrame(p, size); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine from another routine runs it at once as part of the caller.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // Takes the frame out (used by StartRoutine).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Identifies one started routine. Reads "not running" once it has finished or was stopped.
struct RoutineHandle {
    uint32_t id = 0;
    uint32_t generation = 0;
    bool IsRunning() const;
    void Reset() { id = generation = 0; }
    explicit operator bool() const { return IsRunning(); }
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {  // seconds of game (scaled) time
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {  // seconds of real time: the sum of unscaled (capped) frame times
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {  // resumes in the first routines phase in which the predicate holds
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct AfterPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Scheduler entry points used by the engine loop and by Component.
namespace detail {
RoutineHandle StartRoutineOn(Component* host, Routine r);
void StopRoutine(RoutineHandle& h);
void StopRoutinesOf(Component* host);
void ResumeDueRoutines();         // routines phase
void ResumeAfterPhysicsRoutines();  // after each physics step
void StopAllRoutinesEverywhere();   // engine shutdown
int RunningRoutineCount();
int PooledFrameBlocks();  // frame blocks held by the pool (free + in use), for tests/benchmarks
}  // namespace detail

}  // namespace engine
