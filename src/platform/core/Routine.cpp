// Routine scheduler and the pooled frame allocator.
#include "platform/core/Routine.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

// ------------------------------------------------------------------------------------------------
// Frame pool: size classes of 64 bytes up to 4 KiB, each a free list threaded through the blocks.
// Frames are made and dropped on the main thread only.

namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // up to 4096 bytes

struct FramePool {
    void* freeLists[kClasses] = {};
    // Counts blocks taken from the heap for the size classes; it does not fall, because freed
    // blocks go to a free list and not back to the heap.
    int blocks = 0;
};

FramePool& Pool() {
    static FramePool p;
    return p;
}

// Rounds up to whole granules and counts from 0: sizes 1 to 64 give class 0, 65 gives 1, 4096
// gives 63. 4097 gives 64, which is past the table, so such frames use the heap directly.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
}  // namespace

void* detail::AllocateRoutineFrame(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    FramePool& p = Pool();
    if (void* block = p.freeLists[c]) {
        p.freeLists[c] = *static_cast<void**>(block);
        return block;
    }
    ++p.blocks;
    // Allocates the full class size, not the requested one, so the block fits any later frame of
    // the same class.
    return ::operator new((c + 1) * kGranule);
}

// size must be the one given at allocation, since it alone picks the free list or the heap path.
void detail::FreeRoutineFrame(void* ptr, std::size_t size) {
    if (!ptr) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    FramePool& p = Pool();
    *static_cast<void**>(ptr) = p.freeLists[c];
    p.freeLists[c] = ptr;
}

int detail::PooledFrameBlocks() { return Pool().blocks; }

// ------------------------------------------------------------------------------------------------
// Tasks

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, AfterPhysics };

// Bookkeeping slot for one started routine. Slots are reused, and generation is raised at each
// release so that handles to the earlier routine stop matching. root is the outermost frame, the
// one to destroy; leaf is the innermost frame, the one to resume. They differ while a nested
// routine is under way.
struct RoutineTask {
    uint32_t generation = 1;
    bool inUse = false;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    WaitKind wait = WaitKind::None;
    int frame = 0;          // frame in which the wait began
    double until = 0;       // seconds / real seconds
    int64_t physicsStep = 0;  // resume once this many physics steps have completed
    std::function<bool()> predicate;
    Component* host = nullptr;
    Routine::Handle root, leaf;
};

}  // namespace detail

namespace {

using detail::RoutineTask;
using detail::WaitKind;

struct Scheduler {
    std::vector<std::unique_ptr<RoutineTask>> tasks;  // index = id - 1; stable addresses
    std::vector<uint32_t> freeIds;
    std::vector<RoutineHandle> order;  // start order, for resumption
    int running = 0;
};

Scheduler& Sch() {
    static Scheduler s;
    return s;
}

RoutineTask* Lookup(const RoutineHandle& h) {
    auto& s = Sch();
    if (h.id == 0 || h.id > s.tasks.size()) return nullptr;
    RoutineTask* t = s.tasks[h.id - 1].get();
    return t->inUse && t->generation == h.generation ? t : nullptr;
}

RoutineHandle HandleOf(RoutineTask* t) {
    auto& s = Sch();
    for (size_t i = 0; i < s.tasks.size(); ++i)
        if (s.tasks[i].get() == t) return {static_cast<uint32_t>(i + 1), t->generation};
    return {};
}

RoutineHandle Allocate(RoutineTask*& out) {
    auto& s = Sch();
    uint32_t id;
    if (!s.freeIds.empty()) {
        id = s.freeIds.back();
        s.freeIds.pop_back();
    } else {
        s.tasks.push_back(std::make_unique<RoutineTask>());
        id = static_cast<uint32_t>(s.tasks.size());
    }
    out = s.tasks[id - 1].get();
    out->inUse = true;
    out->running = out->stopped = out->finished = false;
    out->wait = WaitKind::None;
    ++s.running;
    return {id, out->generation};
}

// Destroys the frame (with every nested frame it owns) and frees the slot. Never called while the
// routine is executing.
void Release(RoutineTask* t, const RoutineHandle& h) {
    if (!t->inUse) return;
    Routine::Handle root = t->root;
    // The bookkeeping is finished before the frame is destroyed at the end, because destructors of
    // its locals can call back into the scheduler, and by then the handle must already read as
    // stopped.
    t->root = t->leaf = {};
    t->predicate = nullptr;
    t->inUse = false;
    ++t->generation;
    --Sch().running;
    if (t->host) {
        auto& list = t->host->HostedRoutines();
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const RoutineHandle& x) { return x.id == h.id && x.generation == h.generation; });
        if (it != list.end()) list.erase(it);
        t->host = nullptr;
    }
    Sch().freeIds.push_back(h.id);
    if (root) root.destroy();
}

// Runs the innermost frame to its next suspension. A coroutine frame must not be destroyed while
// it executes, so a stop or finish during the run merely sets a flag, and the release happens here
// after control is back.
void Resume(RoutineTask* t, const RoutineHandle& h) {
    t->wait = WaitKind::None;
    t->running = true;
    t->leaf.resume();
    t->running = false;
    if (t->finished || t->stopped) Release(t, h);
}

void Stop(RoutineTask* t, const RoutineHandle& h) {
    if (t->running) {
        t->stopped = true;  // the frame is destroyed once it has suspended
        return;
    }
    Release(t, h);
}

RoutineTask* TaskOf(Routine::Handle h) { return h.promise().task; }

void BeginWait(Routine::Handle h, WaitKind kind) {
    RoutineTask* t = TaskOf(h);
    t->wait = kind;
    t->frame = Time::FrameCount();
    // Later resumption enters at the frame that is waiting, which may be nested several levels
    // below root.
    t->leaf = h;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Routine and awaiters

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    Log::Error("a routine ended with an exception; it is stopped");
    if (task) task->stopped = true;
}

// Runs when a frame reaches its end. A nested frame hands control straight to its awaiting parent,
// which becomes the leaf; the outermost one marks the task finished. If the task was stopped, also
// by an exception, the parent is not continued. In the last two cases the no-op coroutine returns
// control to Resume, which releases the task.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && p.task && !p.task->stopped) {
        Handle parent = Handle::from_address(p.continuation.address());
        p.task->leaf = parent;
        return parent;
    }
    if (p.task && !p.continuation) p.task->finished = true;
    return std::noop_coroutine();
}

// The nested frame joins its parent's task, so one handle covers the whole chain and stopping it
// ends every level.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.task = parent.promise().task;
    child.continuation = parent;
    child.task->leaf = handle_;
    return handle_;  // runs the nested routine's first step now
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { BeginWait(h, WaitKind::NextFrame); }

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::Seconds);
    TaskOf(h)->until = Time::TimeAsDouble() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::RealSeconds);
    TaskOf(h)->until = Time::UnscaledTimeAsDouble() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    BeginWait(h, WaitKind::Until);
    TaskOf(h)->predicate = std::move(predicate);
}

void AfterPhysicsStep::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::AfterPhysics);
    // If 10 steps are complete now, the routine resumes once the count reaches 11.
    TaskOf(h)->physicsStep = Time::FixedStepCount() + 1;
}

bool RoutineHandle::IsRunning() const {
    RoutineTask* t = Lookup(*this);
    return t && !t->finished && !t->stopped;
}

// ------------------------------------------------------------------------------------------------
// Scheduler entry points

RoutineHandle detail::StartRoutineOn(Component* host, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return {};
    if (!host || host->IsDestroyed() || !host->GetGameObject().ActiveInHierarchy()) {
        Log::Warning("routine not started: its host on '{}' is inactive or destroyed",
                     host ? host->GetGameObject().GetName() : std::string("<none>"));
        h.destroy();
        return {};
    }
    RoutineTask* t = nullptr;
    RoutineHandle rh = Allocate(t);
    t->host = host;
    t->root = t->leaf = h;
    h.promise().task = t;
    // Both lists get the handle before the first step, because that step may already finish and
    // Release then looks in the host's list. Routines started inside that step also come later in
    // the order.
    host->HostedRoutines().push_back(rh);
    Sch().order.push_back(rh);
    Resume(t, rh);  // first step inside the start call
    return rh;
}

void detail::StopRoutine(RoutineHandle& h) {
    if (RoutineTask* t = Lookup(h)) Stop(t, h);
    h.Reset();
}

void detail::StopRoutinesOf(Component* host) {
    auto& list = host->HostedRoutines();
    if (list.empty()) return;
    std::vector<RoutineHandle> stopping;
    // The list is emptied first because destroying frames can run code that starts or stops
    // routines on this host. Each handle is looked up again, since an earlier stop may already
    // have ended it.
    stopping.swap(list);
    for (const RoutineHandle& h : stopping)
        if (RoutineTask* t = Lookup(h)) {
            t->host = nullptr;  // already out of the host's list
            Stop(t, h);
        }
}

namespace {
void CompactOrder() {
    auto& o = Sch().order;
    // Drops handles whose routine is gone and keeps the start order. It runs after a pass, as
    // erasing during one would shift the indices.
    std::erase_if(o, [](const RoutineHandle& h) { return Lookup(h) == nullptr; });
}
}  // namespace

void detail::ResumeDueRoutines() {
    auto& s = Sch();
    const int frame = Time::FrameCount();
    const double now = Time::TimeAsDouble();
    const double realNow = Time::UnscaledTimeAsDouble();
    const size_t n = s.order.size();  // routines started during this pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        const RoutineHandle h = s.order[i];
        RoutineTask* t = Lookup(h);
        // A wait begun in frame 10 is skipped for the rest of that frame and first tested in frame
        // 11, even a WaitSeconds of 0.
        if (!t || t->running || t->stopped || t->finished || t->frame >= frame) continue;
        bool due = false;
        switch (t->wait) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Seconds: due = now >= t->until; break;
            case WaitKind::RealSeconds: due = realNow >= t->until; break;
            case WaitKind::Until: due = !t->predicate || t->predicate(); break;
            default: break;
        }
        if (due) Resume(t, h);
    }
    CompactOrder();
}

// Unlike the per-frame pass, this one has no frame test, so a wait begun in this frame can end in
// it when another physics step completes. A routine that waits again while being resumed asks for
// steps + 1 and is left for the next step.
void detail::ResumeAfterPhysicsRoutines() {
    auto& s = Sch();
    const int64_t steps = Time::FixedStepCount();
    const size_t n = s.order.size();
    for (size_t i = 0; i < n; ++i) {
        const RoutineHandle h = s.order[i];
        RoutineTask* t = Lookup(h);
        if (t && !t->running && !t->stopped && t->wait == WaitKind::AfterPhysics && steps >= t->physicsStep)
            Resume(t, h);
    }
}

void detail::StopAllRoutinesEverywhere() {
    auto& s = Sch();
    for (auto& t : s.tasks)
        if (t->inUse) {
            // Detached from the host first, so that Release has no host list left to search.
            if (t->host) {
                t->host->HostedRoutines().clear();
                t->host = nullptr;
            }
            RoutineHandle h = HandleOf(t.get());
            Stop(t.get(), h);
        }
    CompactOrder();
}

int detail::RunningRoutineCount() { return Sch().running; }

}  // namespace engine
