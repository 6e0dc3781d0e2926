/*
 * Runs the game from the command line to an exit code: either one of two subcommands, or a frame
 * loop that ends with a one-line report on stdout. Main parses the options, installs the backends,
 * opens a window unless headless, initialises the engine, registers content and services, loads
 * the first scene and steps frames until a quit request or the frame limit. Fields added through
 * AddSummaryField are evaluated after the loop, while the engine is still up.
 */
#include "content/App.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "content/AppOptions.h"
#include "content/Balance.h"
#include "content/RunRecord.h"
#include "content/RunServices.h"
#include "content/SaveTool.h"
#include "content/scenes/GameScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/sdl/SdlEventPump.h"

namespace nf {

void RegisterGameContent();  // src/content/GameContent.cpp

namespace {

// Built on first use, so a field can be added at any time, even before Main runs. Fields print in
// the order they were added, and a key added twice prints twice.
std::vector<std::pair<std::string, std::function<std::string()>>>& SummaryFields() {
    static std::vector<std::pair<std::string, std::function<std::string()>>> fields;
    return fields;
}

// CPU time of the calling thread: what a frame costs, without the time spent waiting (vsync, sleep).
double ThreadCpuSeconds() {
    // Only the difference of two readings on the same thread is meaningful; work done on other
    // threads is not counted.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Pumps the window's events at the start of each frame (windowed runs only).
class EventPumpSystem final : public engine::ISystem {
public:
    void Tick(engine::FramePhase) override { engine::sdl::SdlEventPump::Pump(); }
};

// An explicit scene wins even when a level is given; the level then still configures the stage run
// but does not choose the scene.
std::string FirstScene(const AppOptions& o) {
    if (!o.scene.empty()) return o.scene;
    if (o.level > 0) return kGameSceneName;
    // The game's first scene is the one at build index 0; the boot scene stands in until it exists.
    std::string first = engine::SceneManager::GetSceneNameByBuildIndex(0);
    return first.empty() ? std::string(kBootSceneName) : first;
}

}  // namespace

// The callback runs once, after the last frame, so whatever it captures must live until then. An
// empty callback prints the key with no value.
void App::AddSummaryField(std::string key, std::function<std::string()> value) {
    SummaryFields().emplace_back(std::move(key), std::move(value));
}

int App::Main(int argc, const char* const* argv) {
    // Subcommands are recognised only as the first argument and return before any backend or
    // engine set-up.
    if (argc >= 2 && std::string_view(argv[1]) == "save") return RunSaveTool(argc - 2, argv + 2);
    if (argc >= 2 && std::string_view(argv[1]) == "balance") return RunBalance(argc - 2, argv + 2, argv[0]);
    AppOptions options;
    std::string error;
    switch (ParseArgs(argc, argv, options, error)) {
        case ParseStatus::Help: std::fputs(Usage().c_str(), stdout); return 0;
        case ParseStatus::Error:
            std::fprintf(stderr, "nightfield: %s\n%s", error.c_str(), Usage().c_str());
            return 2;
        case ParseStatus::Ok: break;
    }

    // Must precede SetFile below, or the log would be opened under the default data path.
    if (!options.dataDir.empty()) engine::Paths::SetPersistentDataPath(options.dataDir);
    engine::Log::SetFile(engine::Paths::PersistentFile("nightfield.log"));

    if (!InstallBackends(options, error)) {
        std::fprintf(stderr, "nightfield: %s\n", error.c_str());
        return 1;
    }
    engine::Engine& eng = engine::Engine::Get();
    std::unique_ptr<engine::IRenderer> window;
    EventPumpSystem pump;
    if (!options.headless) {
        const engine::WindowBackendFactory& factory = engine::Engine::GetWindowBackend();
        if (!factory) {
            std::fputs("nightfield: no window backend built; run with --headless\n", stderr);
            return 1;
        }
        window = factory(engine::WindowConfig{}, error);
        if (!window) {
            std::fprintf(stderr, "nightfield: cannot open the window: %s\n", error.c_str());
            return 1;
        }
    }

    engine::EngineConfig cfg;
    // A screenshot is taken on the simulated clock, so the same frame shows the same picture every run.
    cfg.headless = options.headless || !options.screenshot.empty();
    cfg.seed = options.seed;
    eng.Init(cfg);  // seeds the random source once
    if (window) {
        eng.SetRenderer(window.get());
        eng.AddSystem(engine::FramePhase::PlatformEvents, &pump);
        engine::sdl::SdlEventPump::SetQuitHandler([] { engine::Engine::Get().RequestQuit(); });
    }

    RegisterBootScene();
    RegisterGameContent();
    // Has to come before LoadScene: the game scene's builder fetches the stage record through
    // GameController's save manager and skips the fresh-run reset when there is none.
    CreateRunServices();
    if (!options.preset.empty() && options.level <= 0) {
        std::fprintf(stderr, "nightfield: --preset needs --level\n");
        eng.Shutdown();
        return 2;
    }
    if (!ConfigureStageRun(options, error) || !StartRunRecord(options, error)) {
        std::fprintf(stderr, "nightfield: %s\n", error.c_str());
        eng.Shutdown();
        return 2;
    }
    // --seconds counts frames of the simulated clock, like --at: a paused stage still ends the run.
    int frameLimit = options.frames;
    if (options.seconds >= 0) {
        // Rounds up at 60 frames a second: 2.5 seconds gives 150 frames, and with a frame option
        // of 100 the smaller, 100, wins. A negative limit means none.
        const int secondsFrames = static_cast<int>(std::ceil(options.seconds * 60.0f));
        frameLimit = frameLimit < 0 ? secondsFrames : std::min(frameLimit, secondsFrames);
    }
    const std::string first = FirstScene(options);
    if (!engine::SceneManager::LoadScene(first)) {
        std::fprintf(stderr, "nightfield: no scene named '%s'\n", first.c_str());
        eng.Shutdown();
        return 2;
    }

    int frames = 0;
    double cpuTotal = 0, cpuMax = 0;
    std::vector<float> frameMs;
    while (!eng.QuitRequested() && (frameLimit < 0 || frames < frameLimit)) {
        const double t0 = ThreadCpuSeconds();
        eng.RunFrame();
        const double dt = ThreadCpuSeconds() - t0;
        cpuTotal += dt;
        if (dt > cpuMax) cpuMax = dt;
        frameMs.push_back(static_cast<float>(dt * 1000.0));
        ++frames;
    }
    // The 99th percentile: the frame time that 99 % of the frames stay at or under.
    double p99 = 0;
    if (!frameMs.empty()) {
        // Nearest rank, as a zero-based index: 150 frames give ceil(148.5) - 1 = 148, so 149
        // frames are at or under the result. A single frame gives index 0.
        const size_t k = std::min(frameMs.size() - 1, static_cast<size_t>(std::ceil(frameMs.size() * 0.99)) - 1);
        std::nth_element(frameMs.begin(), frameMs.begin() + static_cast<std::ptrdiff_t>(k), frameMs.end());
        p99 = frameMs[k];
    }

    std::string line = fmt::format(
        "frames={} frame_ms_mean={:.3f} frame_ms_p99={:.3f} frame_ms_max={:.3f} game_time={:.3f} seed={}", frames,
        frames ? cpuTotal * 1000.0 / frames : 0.0, p99, cpuMax * 1000.0, engine::Time::GetTime(), options.seed);
    // Evaluated before Shutdown because the callbacks read live scene objects and services.
    for (auto& [key, value] : SummaryFields()) line += fmt::format(" {}={}", key, value ? value() : "");
    eng.Shutdown();
    // The engine holds plain pointers to the pump and the window, both owned by this function, so
    // they are detached before it returns.
    eng.RemoveSystem(&pump);
    eng.SetRenderer(nullptr);
    ShutdownBackends();
    // Counted last, so that errors logged during the shutdown are included.
    line += fmt::format(" errors={}", engine::Log::ErrorCount());
    std::printf("%s\n", line.c_str());
    return BackendsExitCode();
}

}  // namespace nf
