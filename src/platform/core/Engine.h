#pragma once
// Engine: the frame loop. One frame, on the main thread, in this order:
//   PlatformEvents, HostMessages           systems (input, window, focus; queued host messages)
//   time                                   real frame time (capped 1/3 s), scaled = real x time scale
//   0..n fixed steps, each:                FixedUpdate (components, then systems), PhysicsStep,
//                                          PhysicsCallbacks, AfterPhysics (routines waiting for the step,
//                                          then systems)
//   StartSteps                             Start of components not yet started (then systems)
//   Update                                 components, then systems
//   Routines, Tasks, Timeline, Animators, Tweens   due routines first, then systems of each phase
//   LateUpdate                             components, then systems
//   UILayout, Render                       systems; then the renderer presents
//   EndOfFrame                             delayed destroys that are due, the destruction sweep, scene
//                                          load/unload steps, then systems
// Systems (ISystem) plug into phases so core never knows physics, rendering, timeline, animators,
// tweens, the host bridge or input. Within a phase systems run by ascending order, then by registration.
// A system may add or remove systems (itself included) while ticking; a removed one is not called again.
// The engine does not own systems or the renderer.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Renderer.h"

namespace engine {

enum class FramePhase {
    PlatformEvents,
    HostMessages,
    FixedUpdate,
    PhysicsStep,
    PhysicsCallbacks,
    AfterPhysics,
    StartSteps,
    Update,
    Routines,
    Tasks,
    Timeline,
    Animators,
    Tweens,
    LateUpdate,
    UILayout,
    Render,
    EndOfFrame,
    Count
};
const char* FramePhaseName(FramePhase phase);

class ISystem {
public:
    virtual ~ISystem();
    virtual void Tick(FramePhase phase) = 0;
};

struct EngineConfig {
    bool headless = true;
    float fixedFrameTime = 1.0f / 60.0f;  // both clocks advance by this per frame when headless
    uint32_t seed = 1;                    // Random::InitState at Init
};

class Engine {
public:
    static Engine& Get();

    // Resets clocks, pause requests and the frame counter, seeds the random source, creates the initial
    // and persistent scenes. Calling Init again after Shutdown starts a fresh run (tests do).
    void Init(const EngineConfig& cfg);
    bool IsInitialized() const { return initialized_; }
    const EngineConfig& Config() const { return config_; }

    void AddSystem(FramePhase phase, ISystem* system, int order = 0);
    void RemoveSystem(ISystem* system);  // from every phase; unknown systems are ignored

    void SetRenderer(IRenderer* renderer);  // nullptr = the built-in null renderer
    IRenderer& GetRenderer();
    // The render module installs its window backend here; App asks for a window through it.
    static void SetWindowBackend(WindowBackendFactory factory);
    static const WindowBackendFactory& GetWindowBackend();

    void RunFrame();
    void Run();  // frames until RequestQuit
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Destroys every scene (OnDestroy hooks run), the persistent set last; stops all routines, releases
    // every pause request. Systems stay registered unless removed.
    void Shutdown();

    FramePhase CurrentPhase() const { return phase_; }

private:
    Engine() = default;
    void TickPhase(FramePhase phase);

    struct SystemEntry {
        ISystem* system;
        int order;
        uint64_t sequence;
    };
    std::array<std::vector<SystemEntry>, static_cast<size_t>(FramePhase::Count)> systems_;
    uint64_t systemSequence_ = 0;
    EngineConfig config_;
    bool initialized_ = false;
    bool quitRequested_ = false;
    FramePhase phase_ = FramePhase::EndOfFrame;
    IRenderer* renderer_ = nullptr;
    NullRenderer nullRenderer_;
    int64_t lastFrameTicks_ = 0;
};

}  // namespace engine
