/*
 * Runs the game frame by frame, walking a fixed sequence of phases in which component hooks and
 * registered systems take turns. Each phase has a list of systems sorted by order and then by time
 * of adding. While a phase ticks the lists keep their shape: additions are queued and removals
 * only blank their entry, and TickPhase settles both afterwards. The flags and queue behind this
 * are plain globals without a lock, so systems must be added and removed on the thread that runs
 * the frames.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Pause.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace engine {

ISystem::~ISystem() = default;
IRenderer::~IRenderer() = default;

const char* FramePhaseName(FramePhase phase) {
    static const char* const kNames[] = {"PlatformEvents", "HostMessages", "FixedUpdate", "PhysicsStep",
                                         "PhysicsCallbacks", "AfterPhysics", "StartSteps", "Update",
                                         "Routines", "Tasks", "Timeline", "Animators", "Tweens",
                                         "LateUpdate", "UILayout", "Render", "EndOfFrame"};
    // The table is indexed by the enum value, so its order must follow FramePhase. A value beyond
    // the table yields "?".
    const auto i = static_cast<size_t>(phase);
    return i < std::size(kNames) ? kNames[i] : "?";
}

namespace {
WindowBackendFactory& WindowFactory() {
    // A function-local static is built on first use, so a backend can be set even during static
    // initialization.
    static WindowBackendFactory f;
    return f;
}
// Systems added while their phase ticks join after the tick, so the walk never sees an insertion.
struct PendingAdd {
    FramePhase phase;
    ISystem* system;
    int order;
};
std::vector<PendingAdd> g_pendingAdds;
bool g_ticking = false;
bool g_systemsDirty = false;

int64_t NowTicks() {
    // steady_clock never runs backwards, so the difference between two readings cannot be
    // negative.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

Engine& Engine::Get() {
    static Engine e;
    return e;
}

void Engine::Init(const EngineConfig& cfg) {
    // A fresh run: whatever an earlier run (or code before Init) left behind is torn down first.
    initialized_ = true;
    // Shutdown returns at once unless the flag is set, hence the assignment above. It also clears
    // the flag, so Init sets it again at the end.
    Shutdown();
    config_ = cfg;
    detail::ResetTime(cfg.headless, cfg.fixedFrameTime);
    PauseService::ReleaseAll();
    Random::InitState(cfg.seed);
    SceneManager::Init();
    quitRequested_ = false;
    // Zero marks that there is no previous frame, so the first RunFrame takes the configured frame
    // time.
    lastFrameTicks_ = 0;
    initialized_ = true;
}

void Engine::SetWindowBackend(WindowBackendFactory factory) { WindowFactory() = std::move(factory); }
const WindowBackendFactory& Engine::GetWindowBackend() { return WindowFactory(); }

void Engine::SetRenderer(IRenderer* renderer) { renderer_ = renderer; }
// The fallback lets RunFrame call Render() without testing for a missing renderer.
IRenderer& Engine::GetRenderer() { return renderer_ ? *renderer_ : nullRenderer_; }

void Engine::AddSystem(FramePhase phase, ISystem* system, int order) {
    if (!system || phase >= FramePhase::Count) return;
    if (g_ticking) {
        g_pendingAdds.push_back({phase, system, order});
        return;
    }
    auto& list = systems_[static_cast<size_t>(phase)];
    // The sequence number breaks ties: two systems with order 0 tick in the order they were added.
    SystemEntry e{system, order, ++systemSequence_};
    auto it = std::upper_bound(list.begin(), list.end(), e, [](const SystemEntry& a, const SystemEntry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    list.insert(it, e);
}

void Engine::RemoveSystem(ISystem* system) {
    // Queued additions are dropped too, otherwise a system added and removed within one tick would
    // come back after it.
    std::erase_if(g_pendingAdds, [&](const PendingAdd& p) { return p.system == system; });
    for (auto& list : systems_)
        for (auto& e : list)
            if (e.system == system) {
                // Blanking the entry instead of erasing it keeps the indices steady for a walk in
                // progress, and the walk skips it. The system gets no further Tick, even later in
                // the same phase.
                e.system = nullptr;
                g_systemsDirty = true;
            }
    if (!g_ticking && g_systemsDirty) {
        for (auto& list : systems_) std::erase_if(list, [](const SystemEntry& e) { return e.system == nullptr; });
        g_systemsDirty = false;
    }
}

void Engine::TickPhase(FramePhase phase) {
    phase_ = phase;
    auto& list = systems_[static_cast<size_t>(phase)];
    if (!list.empty()) {
        g_ticking = true;
        for (size_t i = 0; i < list.size(); ++i)
            if (ISystem* s = list[i].system) s->Tick(phase);
        g_ticking = false;
    }
    if (g_systemsDirty) {
        for (auto& l : systems_) std::erase_if(l, [](const SystemEntry& e) { return e.system == nullptr; });
        g_systemsDirty = false;
    }
    if (!g_pendingAdds.empty()) {
        std::vector<PendingAdd> adds;
        // With g_ticking now false, AddSystem inserts directly. A system added to the running
        // phase first ticks the next time that phase runs, but one added to a later phase still
        // ticks this frame.
        adds.swap(g_pendingAdds);
        for (const PendingAdd& a : adds) AddSystem(a.phase, a.system, a.order);
    }
}

void Engine::RunFrame() {
    if (!initialized_) Init(EngineConfig{});
    const int64_t now = NowTicks();
    // Nanoseconds to seconds: a difference of 16000000 gives 0.016.
    const double measured = lastFrameTicks_ == 0 ? config_.fixedFrameTime : (now - lastFrameTicks_) * 1e-9;
    lastFrameTicks_ = now;

    TickPhase(FramePhase::PlatformEvents);
    TickPhase(FramePhase::HostMessages);

    // Platform events and host messages have already run, so they still see the time of the
    // previous frame.
    detail::BeginFrameTime(measured);
    Lifecycle::CompactTicks();

    const int steps = detail::TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        detail::SetInFixedStep(true);
        // Set by hand because the component hooks run before TickPhase would set it; otherwise
        // they would run under the previous phase. The same holds for the later assignments.
        phase_ = FramePhase::FixedUpdate;
        Lifecycle::RunFixedUpdate();
        TickPhase(FramePhase::FixedUpdate);
        TickPhase(FramePhase::PhysicsStep);
        TickPhase(FramePhase::PhysicsCallbacks);
        // Contact callbacks finish before the step is marked complete, and only then do routines
        // waiting for physics resume, so they see the results of the step.
        detail::CompletePhysicsStep();
        phase_ = FramePhase::AfterPhysics;
        detail::ResumeAfterPhysicsRoutines();
        TickPhase(FramePhase::AfterPhysics);
        detail::SetInFixedStep(false);
    }

    phase_ = FramePhase::StartSteps;
    Lifecycle::RunStarts();
    TickPhase(FramePhase::StartSteps);

    phase_ = FramePhase::Update;
    Lifecycle::RunUpdate();
    TickPhase(FramePhase::Update);

    phase_ = FramePhase::Routines;
    detail::ResumeDueRoutines();
    TickPhase(FramePhase::Routines);
    TickPhase(FramePhase::Tasks);
    TickPhase(FramePhase::Timeline);
    TickPhase(FramePhase::Animators);
    TickPhase(FramePhase::Tweens);

    phase_ = FramePhase::LateUpdate;
    Lifecycle::RunLateUpdate();
    TickPhase(FramePhase::LateUpdate);

    TickPhase(FramePhase::UILayout);
    TickPhase(FramePhase::Render);
    GetRenderer().Render();

    phase_ = FramePhase::EndOfFrame;
    // Delayed destroys run ahead of the sweep so that what they destroy can be removed in this
    // same frame.
    Lifecycle::RunDelayedDestroys();
    Lifecycle::Sweep();
    SceneManager::ProcessEndOfFrame();
    Lifecycle::Sweep();  // what the new scene's creation steps destroyed (duplicate singletons)
    TickPhase(FramePhase::EndOfFrame);
    Lifecycle::CompactTicks();
}

// The quit flag is read between frames, so a frame in which quitting is requested still runs to
// its end.
void Engine::Run() {
    while (!quitRequested_) RunFrame();
}

// A repeated call does nothing. The scene is taken down while routines and lifecycle state still
// exist, and Lifecycle is reset last. The system lists, the renderer and the window backend are
// not cleared here, so whatever was registered before Init is still in place after it.
void Engine::Shutdown() {
    if (!initialized_) return;
    Lifecycle::Sweep();
    SceneManager::Shutdown();
    detail::StopAllRoutinesEverywhere();
    PauseService::ReleaseAll();
    Lifecycle::Reset();
    initialized_ = false;
}

}  // namespace engine
