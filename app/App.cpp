#include "app/App.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/AppOptions.h"
#include "app/SaveTool.h"
#include "app/Balance.h"
#include "content/GameContent.h"
#include "app/RunRecord.h"
#include "content/RunServices.h"
#include "content/scenes/GameScene.h"
#include "platform/core/FrameTimeHistogram.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/sdl/SdlEventPump.h"

namespace nf {

namespace {

std::vector<std::pair<std::string, std::function<std::string()>>>& SummaryFields() {
    static std::vector<std::pair<std::string, std::function<std::string()>>> fields;
    return fields;
}

// CPU time of the calling thread: what a frame costs, without the time spent waiting (vsync, sleep).
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Pumps the window's events at the start of each frame (windowed runs only).
class EventPumpSystem final : public engine::ISystem {
public:
    void Tick(engine::FramePhase) override { engine::sdl::SdlEventPump::Pump(); }
};

std::string FirstScene(const AppOptions& o) {
    if (!o.scene.empty()) return o.scene;
    if (o.level > 0) return kGameSceneName;
    // The game's first scene is the one at build index 0; the boot scene stands in when nothing is
    // registered there.
    std::string first = engine::SceneManager::GetSceneNameByBuildIndex(0);
    return first.empty() ? std::string(kBootSceneName) : first;
}

// The window of a windowed run (nullptr headless). False with the message printed when it cannot open.
bool OpenWindow(const AppOptions& options, std::unique_ptr<engine::IRenderer>& window) {
    if (options.headless) return true;
    const engine::WindowBackendFactory& factory = engine::Engine::GetWindowBackend();
    if (!factory) {
        std::fputs("nightfield: no window backend built; run with --headless\n", stderr);
        return false;
    }
    std::string error;
    window = factory(engine::WindowConfig{}, error);
    if (!window) {
        std::fprintf(stderr, "nightfield: cannot open the window: %s\n", error.c_str());
        return false;
    }
    return true;
}

int FrameLimit(const AppOptions& options);

// The engine on the options' clock and seed, drawing into the window when there is one.
void StartEngine(const AppOptions& options, engine::IRenderer* window, EventPumpSystem& pump) {
    engine::Engine& eng = engine::Engine::Get();
    engine::EngineConfig cfg;
    // A screenshot is taken on the simulated clock, so the same frame shows the same picture every run;
    // a window run with a frame limit (the window tests) is too, so its frames cover the same game time
    // on a fast machine and a slow one.
    cfg.headless = options.headless || !options.screenshot.empty() || FrameLimit(options) >= 0;
    cfg.seed = options.seed;
    eng.Init(cfg);  // seeds the random source once
    if (window) {
        eng.SetRenderer(window);
        eng.AddSystem(engine::FramePhase::PlatformEvents, &pump);
        engine::sdl::SdlEventPump::SetQuitHandler([] { engine::Engine::Get().RequestQuit(); });
    }
}

// The game's scenes, templates and run services, and the stage run the flags ask for. 0, or the exit
// code of a bad flag combination (its message printed).
int SetUpGame(const AppOptions& options) {
    // A phone's low-memory warning lets go of what the resources cache can load again (the audio output
    // and the stage's pause follow the background by themselves, and the save service saves on it).
    engine::Resources::FollowLowMemory();
    RegisterBootScene();
    RegisterGameContent(&App::AddSummaryField);
    CreateRunServices();
    if (!options.preset.empty() && options.level <= 0) {
        std::fprintf(stderr, "nightfield: --preset needs --level\n");
        return 2;
    }
    std::string error;
    if (!ConfigureStageRun(StageRunOptions{options.level, options.preset, options.headless}, &App::AddSummaryField,
                           error)) {
        std::fprintf(stderr, "nightfield: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

// --frames and --seconds together: the smaller limit; -1 runs until the game quits.
int FrameLimit(const AppOptions& options) {
    // --seconds counts frames of the simulated clock, like --at: a paused stage still ends the run.
    int frameLimit = options.frames;
    if (options.seconds >= 0) {
        const int secondsFrames = static_cast<int>(std::ceil(options.seconds * 60.0f));
        frameLimit = frameLimit < 0 ? secondsFrames : std::min(frameLimit, secondsFrames);
    }
    return frameLimit;
}

// What the frames cost: CPU time per frame of the main thread. The frame times for the percentile are
// kept in a fixed histogram, so the memory stays the same however long the run.
struct FrameCosts {
    int frames = 0;
    double cpuTotal = 0, cpuMax = 0;
    std::unique_ptr<engine::FrameTimeHistogram> frameMs = std::make_unique<engine::FrameTimeHistogram>();

    // The 99th percentile: the frame time that 99 % of the frames stay at or under.
    double P99() const { return frameMs->Percentile(0.99); }
};

// The frame loop: until the game quits or the limit is reached.
FrameCosts RunFrames(int frameLimit) {
    engine::Engine& eng = engine::Engine::Get();
    FrameCosts costs;
    while (!eng.QuitRequested() && (frameLimit < 0 || costs.frames < frameLimit)) {
        const double t0 = ThreadCpuSeconds();
        eng.RunFrame();
        const double dt = ThreadCpuSeconds() - t0;
        costs.cpuTotal += dt;
        if (dt > costs.cpuMax) costs.cpuMax = dt;
        costs.frameMs->Add(dt * 1000.0);
        ++costs.frames;
    }
    return costs;
}

// The summary line's own keys and every module's, read now (after the last frame, before shutdown).
std::string SummaryLine(FrameCosts& costs, uint32_t seed) {
    const int frames = costs.frames;
    std::string line = fmt::format(
        "frames={} frame_ms_mean={:.3f} frame_ms_p99={:.3f} frame_ms_max={:.3f} game_time={:.3f} seed={}", frames,
        frames ? costs.cpuTotal * 1000.0 / frames : 0.0, costs.P99(), costs.cpuMax * 1000.0, engine::Time::GetTime(),
        seed);
    for (auto& [key, value] : SummaryFields()) line += fmt::format(" {}={}", key, value ? value() : "");
    return line;
}

}  // namespace

void App::AddSummaryField(std::string key, std::function<std::string()> value) {
    SummaryFields().emplace_back(std::move(key), std::move(value));
}

int App::Main(int argc, const char* const* argv) {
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

    if (!options.dataDir.empty()) engine::Paths::SetPersistentDataPath(options.dataDir);
    engine::Log::SetFile(engine::Paths::PersistentFile("nightfield.log"));

    if (!InstallBackends(options, error)) {
        std::fprintf(stderr, "nightfield: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<engine::IRenderer> window;
    if (!OpenWindow(options, window)) return 1;
    EventPumpSystem pump;
    StartEngine(options, window.get(), pump);
    engine::Engine& eng = engine::Engine::Get();

    if (const int code = SetUpGame(options)) {
        eng.Shutdown();
        return code;
    }
    if (!StartRunRecord(options, error)) {
        std::fprintf(stderr, "nightfield: %s\n", error.c_str());
        eng.Shutdown();
        return 2;
    }
    const int frameLimit = FrameLimit(options);
    const std::string first = FirstScene(options);
    if (!engine::SceneManager::LoadScene(first)) {
        std::fprintf(stderr, "nightfield: no scene named '%s'\n", first.c_str());
        eng.Shutdown();
        return 2;
    }

    FrameCosts costs = RunFrames(frameLimit);
    std::string line = SummaryLine(costs, options.seed);
    eng.Shutdown();
    eng.RemoveSystem(&pump);
    eng.SetRenderer(nullptr);
    ShutdownBackends();
    line += fmt::format(" errors={}", engine::Log::ErrorCount());
    std::printf("%s\n", line.c_str());
    return BackendsExitCode();
}

}  // namespace nf
