/*
 * Advances pooled timed tasks from two lists, one per frame and one per physics step, and
 * implements the handle callers use to adjust or stop them. Start lists a task, stamps it with the
 * current frame or step and runs Begin; later ticks call Advance until the task ends. Finishing,
 * stopping and cancelling merely change the task's state, and Sweep later removes it from its list
 * and returns it to its pool. That split lets callbacks create and stop tasks in the middle of a
 * tick.
 */
#include "game/services/EasingScheduler.h"

#include <algorithm>

namespace nf {

// ---- handle

bool IEasingCoroutine::IsActive() const {
    EmptyCoroutine* t = Live();
    return t && t->isActive;
}

bool IEasingCoroutine::IsCurrent() const { return Live() != nullptr; }

// Whichever of SetEasing and SetEasingCurve was called last decides, through useCurve; a curve set
// earlier stays stored but switched off.
IEasingCoroutine IEasingCoroutine::SetEasing(EasingType easingType) const {
    if (EmptyCoroutine* t = Mutable()) {
        t->easingType = easingType;
        t->useCurve = false;
    }
    return *this;
}

IEasingCoroutine IEasingCoroutine::SetEasingCurve(std::shared_ptr<const engine::AnimationCurve> easingCurve) const {
    if (EmptyCoroutine* t = Mutable()) {
        t->easingCurve = std::move(easingCurve);
        t->useCurve = true;
    }
    return *this;
}

// The caller must keep the curve alive until the task has ended, since the task holds no share in
// it.
IEasingCoroutine IEasingCoroutine::SetEasingCurve(const engine::AnimationCurve& easingCurve) const {
    // Aliasing constructor with no owner: refers to the curve without owning it and without allocating.
    return SetEasingCurve(std::shared_ptr<const engine::AnimationCurve>(std::shared_ptr<void>(), &easingCurve));
}

IEasingCoroutine IEasingCoroutine::SetUnscaledTime(bool unscaledTime) const {
    if (EmptyCoroutine* t = Mutable()) t->unscaledTime = unscaledTime;
    return *this;
}

IEasingCoroutine IEasingCoroutine::SetDelay(float delay) const {
    if (EmptyCoroutine* t = Mutable()) t->delay = delay;
    return *this;
}

void IEasingCoroutine::Stop() const {
    EmptyCoroutine* t = Live();
    if (!t) return;
    // A task that already finished or was cancelled keeps that state. The finish callback is not
    // called, and the object stays listed until the next Sweep.
    if (t->state == TaskState::Running) t->state = TaskState::Stopped;
    t->isActive = false;
}

// ---- tasks

void EmptyCoroutine::Complete() {
    if (!Running()) return;
    if (finishCallback) {
        finishing = true;
        finishCallback();
        finishing = false;
    }
    // The callback may have stopped or cancelled this very task, so Finished is written only over
    // Running.
    if (state == TaskState::Running) state = TaskState::Finished;
    isActive = false;
}

void EmptyCoroutine::ReleaseResources() {
    // Captures and curves are let go at once; isActive and the generation stay, so an old handle still
    // reads the task's last state until the object is reused.
    finishCallback.Reset();
    easingCurve.reset();
    ResetOwn();
    state = TaskState::Free;
}

void EmptyCoroutine::PrepareForUse() {
    // A new generation cuts off handles from the object's previous use. The state is not set here;
    // Start sets it to Running.
    ++generation;
    if (generation == 0) generation = 1;  // 0 never names a task
    isActive = false;
    easingType = EasingType::Linear;
    delay = -1.0f;
    unscaledTime = false;
    useCurve = false;
    finishing = false;
    scope = kPersistentScope;
    mark = 0;
}

void WaitCoroutine::Begin() {
    isActive = true;
    // The wait is set up here, in the base chosen at creation: later SetUnscaledTime/SetDelay calls on
    // the handle do not change it.
    waitUnscaled = unscaledTime;
    elapsed = 0;
}

void WaitCoroutine::Advance(EasingScheduler& host) {
    // Accumulated in double: a 0.5 s wait at 60 frames per second ends on frame 30, not 31.
    elapsed += static_cast<double>(host.FrameTime(waitUnscaled));
    // With a duration of 0.5 and frames of 0.25 the sum reaches 0.5 on the second frame, and >=
    // ends the wait there.
    if (elapsed >= static_cast<double>(duration)) Complete();
}

void WaitForConditionCoroutine::Advance(EasingScheduler&) {
    if (!condition || condition()) Complete();
}

void NextFrameCoroutine::ReturnToPool() { detail::TaskPool<NextFrameCoroutine>::Get().Release(this); }
void NextFixedFrameCoroutine::ReturnToPool() { detail::TaskPool<NextFixedFrameCoroutine>::Get().Release(this); }
void WaitCoroutine::ReturnToPool() { detail::TaskPool<WaitCoroutine>::Get().Release(this); }
void WaitForConditionCoroutine::ReturnToPool() { detail::TaskPool<WaitForConditionCoroutine>::Get().Release(this); }
void FloatEasingCoroutine::ReturnToPool() { detail::TaskPool<FloatEasingCoroutine>::Get().Release(this); }
void VectorEasingCoroutine2::ReturnToPool() { detail::TaskPool<VectorEasingCoroutine2>::Get().Release(this); }
void VectorEasingCoroutine3::ReturnToPool() { detail::TaskPool<VectorEasingCoroutine3>::Get().Release(this); }
void ColorEasingCoroutine::ReturnToPool() { detail::TaskPool<ColorEasingCoroutine>::Get().Release(this); }

// ---- scheduler

EasingScheduler::EasingScheduler(const IEasingClock& clock) : clock_(clock) {
    frameTasks_.reserve(256);
    fixedTasks_.reserve(32);
}

EasingScheduler::~EasingScheduler() { CancelAll(); }

IEasingCoroutine EasingScheduler::Start(EmptyCoroutine* t, TaskScope scope) {
    t->scope = scope;
    t->state = TaskState::Running;
    if (t->WaitsForPhysicsStep()) {
        // TickAfterPhysics raises the counter before comparing: a task marked 7 is advanced when
        // the counter becomes 8, while one created during that step is marked 8 and waits for 9.
        t->mark = physicsSteps_;
        fixedTasks_.push_back(t);
    } else {
        t->mark = clock_.FrameCount();
        frameTasks_.push_back(t);
    }
    IEasingCoroutine handle(t, t->generation);
    t->Begin();  // first step, inside the creating call
    return handle;
}

void EasingScheduler::TickFrame() {
    const int64_t frame = clock_.FrameCount();
    // While this is set, CancelScope and CancelAll only mark tasks. Sweeping inside the loop would
    // shrink the list being walked and recycle the task whose Advance is still on the stack.
    ticking_ = true;
    // Tasks appended by callbacks during this loop lie beyond n and carry this frame's mark anyway.
    const std::size_t n = frameTasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        EmptyCoroutine* t = frameTasks_[i];
        if (t->state != TaskState::Running || t->mark == frame) continue;
        t->mark = frame;
        t->Advance(*this);
    }
    ticking_ = false;
    Sweep(frameTasks_);
    // Physics waits that were stopped are recycled here too, so they do not linger while no
    // physics step runs.
    Sweep(fixedTasks_);
}

void EasingScheduler::TickAfterPhysics() {
    ++physicsSteps_;
    ticking_ = true;
    const std::size_t n = fixedTasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        EmptyCoroutine* t = fixedTasks_[i];
        if (t->state != TaskState::Running || t->mark >= physicsSteps_) continue;
        t->Advance(*this);
    }
    ticking_ = false;
    Sweep(fixedTasks_);
}

void EasingScheduler::Sweep(std::vector<EmptyCoroutine*>& list) {
    // In-place stable compaction (std::stable_partition would take a temporary buffer from the heap).
    std::size_t kept = 0;
    // For running A, finished B and running C, A stays at 0, B is recycled, C moves to 1 and the
    // list is cut to 2.
    for (std::size_t i = 0; i < list.size(); ++i) {
        EmptyCoroutine* t = list[i];
        if (t->state == TaskState::Running) {
            list[kept++] = t;
        } else {
            Recycle(t);
        }
    }
    list.resize(kept);
}

void EasingScheduler::Recycle(EmptyCoroutine* t) {
    t->ReleaseResources();
    t->ReturnToPool();
}

// Marking is enough to keep a task from being advanced, and since Complete is not called, isActive
// stays as it was. During a tick the sweep is left to that tick or a later one.
void EasingScheduler::CancelScope(TaskScope scope) {
    for (auto* list : {&frameTasks_, &fixedTasks_}) {
        for (EmptyCoroutine* t : *list) {
            if (t->state == TaskState::Running && t->scope == scope) t->state = TaskState::Cancelled;
        }
    }
    if (!ticking_) {
        Sweep(frameTasks_);
        Sweep(fixedTasks_);
    }
}

void EasingScheduler::CancelAll() {
    for (auto* list : {&frameTasks_, &fixedTasks_}) {
        for (EmptyCoroutine* t : *list) {
            if (t->state == TaskState::Running) t->state = TaskState::Cancelled;
        }
    }
    if (!ticking_) {
        Sweep(frameTasks_);
        Sweep(fixedTasks_);
    }
}

// Counts by state, as the lists may still hold ended tasks awaiting a Sweep.
std::size_t EasingScheduler::RunningCount() const {
    auto running = [](const EmptyCoroutine* t) { return t->state == TaskState::Running; };
    return static_cast<std::size_t>(std::count_if(frameTasks_.begin(), frameTasks_.end(), running) +
                                    std::count_if(fixedTasks_.begin(), fixedTasks_.end(), running));
}

std::size_t EasingScheduler::RunningCount(TaskScope scope) const {
    auto running = [scope](const EmptyCoroutine* t) { return t->state == TaskState::Running && t->scope == scope; };
    return static_cast<std::size_t>(std::count_if(frameTasks_.begin(), frameTasks_.end(), running) +
                                    std::count_if(fixedTasks_.begin(), fixedTasks_.end(), running));
}

}  // namespace nf
