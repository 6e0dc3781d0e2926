// The stage at the enemy cap: the real "GameScene" (player, camera, field, timeline, spawner, experience,
// drops, abilities) run headless through the engine's frame loop, held at 500 living enemies with 3000
// gems lying on the field and every ability of the database at its last level.
//
// Set-up goes through the game's own paths: the testing preset assets/data/presets/cap.json (`--level 1
// --preset`, the same flags a headless run takes), the timeline assets/data/presets/cap_timeline.json
// (five maintain waves of 100) given to the stage's director, the drop manager placing the gems, the
// ability manager acquiring what the preset does not list. Kills drop as in a run but for magnets, bombs
// and chests, and gems bring no experience (a level-up offer or a chest would pause the stage). The player is healed whenever it falls under
// half its HP, so the crowd never ends the run.
//
// Two phases in one process: first the same stage with the enemy cap at 0 (the empty stage: field,
// gems, idle abilities), then with the cap at 500. Each measures the thread CPU time of every frame
// (Engine::RunFrame, null renderer) and counts heap allocations (the global operator new is replaced).
//
// Figures:
//   stage_cap_frame_ms_median, stage_cap_frame_ms_p99   frame CPU at the cap
//   stage_cap_frame_ms_mean
//   stage_empty_frame_ms_median                          the same stage without enemies
//   stage_cap_us_per_enemy                               (cap median - empty median) / 500
//   stage_cap_allocs_per_frame                           heap allocations per steady-state frame at the cap
//   stage_cap_frames_allocating                          measured frames with any allocation
//   stage_cap_kinstr_median, stage_empty_kinstr_median   thousands of user-space instructions per frame
//                                                        (median): steadier than time on a busy machine
//   stage_cap_alive, stage_cap_gems                      what the measured frames held (checks the set-up)
//
// Profiling: `NIGHTFIELD_BENCH_FRAMES=300 valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*CapFrame*' build/release/bench/bench_stage_cap --benchmark_filter=Cap` instruments
// only the measured frames at the cap; NIGHTFIELD_ALLOC_TRACE=N prints where their first N allocations
// come from; NIGHTFIELD_BENCH_LOG=1 shows the game's log.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "content/GameContent.h"
#include "content/RunServices.h"
#include "content/scenes/GameScene.h"
#include "game/abilities/AbilitiesDatabase.h"
#include "game/abilities/AbilityManager.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/stage/StageController.h"
#include "game/player/PlayerBehavior.h"
#include "game/progression/DropManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Timeline.h"

// ---- counting allocator
// The replaced operator new/delete pair over malloc/free is matched; GCC cannot see that once it inlines
// them into std::allocator and warns about free() on a new'd pointer.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Only the main thread's allocations count: the save writer thread works beside the frame.
thread_local bool gCounting = false;
long long gAllocations = 0;
// NIGHTFIELD_ALLOC_TRACE=N prints the call stacks of the first N allocations in the measured frames at
// the cap (resolve them with addr2line -f -C -e bench_stage_cap).
long gTraceLeft = 0;
bool gTracing = false;

void TraceAllocation(std::size_t size) {
    if (gTraceLeft <= 0 || gTracing) return;
    gTracing = true;
    --gTraceLeft;
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "---- allocation of %zu bytes\n", size);
    backtrace_symbols_fd(frames, n, 2);
    gTracing = false;
}
}  // namespace

void* operator new(std::size_t size) {
    if (gCounting) {
        ++gAllocations;
        TraceAllocation(size);
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) {
        ++gAllocations;
        TraceAllocation(size);
    }
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return ::operator new(size, t); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (gCounting) {
        ++gAllocations;
        TraceAllocation(size);
    }
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int kEnemyCap = 500;
constexpr int kGems = 3000;
constexpr int kWarmUpFrames = 1200;     // 20 s: the crowd closes in, pools and lists reach their size
// 30 s of game time per phase; NIGHTFIELD_BENCH_FRAMES=N measures N frames instead (shorter profiles).
int MeasuredFrames() {
    static const int frames = [] {
        const char* n = std::getenv("NIGHTFIELD_BENCH_FRAMES");
        const int v = n ? std::atoi(n) : 0;
        return v > 0 ? v : 1800;
    }();
    return frames;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Instructions retired by this thread in user space: a steadier measure than time on a shared machine,
// for comparing one build with the next. -1 where the kernel does not allow counting.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd >= 0) close(fd);
    }
    long long Read() const {
        long long v = 0;
        if (fd < 0 || read(fd, &v, sizeof(v)) != static_cast<ssize_t>(sizeof(v))) return -1;
        return v;
    }

private:
    int fd = -1;
};

struct PhaseFigures {
    double median = 0, p99 = 0, mean = 0, max = 0;
    double kiloInstructionsMedian = -1;
    double allocsPerFrame = 0;
    int framesWithAllocs = 0;
    int alive = 0, gems = 0, kills = 0, touching = 0;
    bool measured = false;
};
PhaseFigures gEmpty, gCap;
bool gStageReady = false;
std::string gSetUpError;

// ---- the stage

// A crowd closing in lands dozens of contact hits in one frame, so the player gets a deep pool of HP
// once its abilities (a max-HP stat among them) are given, and is healed whenever it runs low.
constexpr float kPlayerMaxHPMultiplier = 1000;

void KeepPlayerAlive() {
    nf::PlayerBehavior* p = nf::PlayerBehavior::Player();
    if (p && p->HP() > 0 && p->HP() < p->MaxHP() * 0.5f) p->Heal(p->MaxHP());
}

// The spawner's drop roll, passed on to the drop manager except for what would end the hold: a magnet
// empties the field of gems, a bomb empties it of enemies, a chest opens its window (which pauses the
// stage), and drops beyond the 3000 lying on the field would pile up without end (the abilities kill
// far faster than a standing player collects). Below that, gems, coins and food drop as in a run.
class HoldingDropTarget final : public nf::IDropTarget {
public:
    explicit HoldingDropTarget(nf::DropManager& drops) : drops(drops) {}
    bool CheckDropCooldown(int32_t dropType) override { return !Held(dropType) && drops.CheckDropCooldown(dropType); }
    void Drop(int32_t dropType, glm::vec2 position) override {
        if (!Held(dropType)) drops.Drop(dropType, position);
    }

private:
    bool Held(int32_t dropType) const {
        switch (static_cast<nf::DropType>(dropType)) {
            case nf::DropType::Magnet:
            case nf::DropType::Bomb:
            case nf::DropType::Chest: return true;
            default: return drops.DropsOnField() >= kGems;
        }
    }
    nf::DropManager& drops;
};
std::unique_ptr<HoldingDropTarget> gDropTarget;

// One frame of the run (kept out of line so a profiler can pick out the measured frames by name).
__attribute__((noinline)) void StageFrame() {
    KeepPlayerAlive();
    engine::Engine::Get().RunFrame();
}
__attribute__((noinline)) void CapFrame() { StageFrame(); }

// Every ability of the database at its last level: those the preset gave are raised, the rest acquired.
// Evolutions come first, so the weapons they grow from are held beside them rather than taken away
// (the most a stage can be asked to run); abilities marked as not built yet are left out.
void GiveEveryAbility(nf::AbilityManager& abilities) {
    if (!abilities.abilitiesDatabase) return;
    for (const bool evolutions : {true, false}) {
        for (const std::shared_ptr<nf::AbilityData>& data : abilities.abilitiesDatabase->abilities) {
            if (!data || data->isEvolution != evolutions || data->IsNotBuiltYet() || data->LevelsCount() <= 0) continue;
            const auto& removed = abilities.RemovedAbilities();
            if (std::find(removed.begin(), removed.end(), data->type) != removed.end()) continue;
            const int last = data->LevelsCount() - 1;
            if (!abilities.IsAbilityAquired(data->type)) {
                abilities.AddAbility(data, last);
                continue;
            }
            while (abilities.GetAbilityLevel(data->type) < last)
                if (!abilities.UpgradeAbility(data->type)) break;
        }
    }
}

// Gems scattered around the player outside its magnet radius, mostly small ones as kills leave them.
void LayGems(nf::DropManager& drops, const nf::PlayerBehavior* player) {
    const glm::vec3 centre = player ? player->GetTransform().GetPosition() : glm::vec3(0);
    const float inner = (player ? std::sqrt(player->MagnetRadiusSqr()) : 1.f) + 1.5f;
    for (int i = 0; i < kGems; ++i) {
        const float angle = static_cast<float>(i) * 2.39996f;  // golden angle: an even spread
        const float radius = inner + 14.f * std::sqrt(static_cast<float>(i) / kGems);
        const nf::DropType kind = i % 25 == 0 ? nf::DropType::BigGem
                                  : i % 5 == 0 ? nf::DropType::MediumGem
                                               : nf::DropType::SmallGem;
        drops.Drop(kind, centre + glm::vec3(radius * std::cos(angle), radius * std::sin(angle), 0));
    }
}

bool SetUpStage() {
    engine::Log::SetConsoleLevel(std::getenv("NIGHTFIELD_BENCH_LOG") ? engine::LogLevel::Info : engine::LogLevel::Error);
    // A private persistent folder: the run saves its stage record like any other.
    std::string dataDir = (std::filesystem::temp_directory_path() / "nightfield-bench-stage-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) {
        gSetUpError = "cannot make a temporary data folder";
        return false;
    }
    engine::Paths::SetPersistentDataPath(dataDir);

    nf::AppOptions options;
    options.headless = true;
    options.level = 1;
    options.preset = engine::Paths::Asset("data/presets/cap.json");
    std::string error;
    if (!nf::InstallBackends(options, error)) {
        gSetUpError = error;
        return false;
    }
    engine::EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    engine::Engine::Get().Init(cfg);
    nf::RegisterBootScene();
    nf::RegisterGameContent();
    nf::CreateRunServices();
    if (!nf::ConfigureStageRun(nf::StageRunOptions{options.level, options.preset, options.headless}, {}, error)) {
        gSetUpError = error;
        return false;
    }
    engine::SceneManager::LoadScene(nf::kGameSceneName);
    for (int i = 0; i < 3; ++i) StageFrame();

    nf::StageController* stage = nf::StageController::Instance();
    nf::EnemiesSpawner* spawner = nf::StageController::EnemiesSpawner();
    nf::DropManager* drops = nf::StageController::DropManager();
    nf::AbilityManager* abilities = nf::StageController::AbilityManager();
    engine::PlayableDirector* director = nf::StageController::Director();
    if (!stage || !spawner || !drops || !abilities || !director) {
        gSetUpError = "the stage scene lacks its controller, spawner, drops, abilities or timeline player";
        return false;
    }
    std::shared_ptr<engine::TimelineAsset> timeline;
    try {
        timeline = engine::TimelineAsset::Load(engine::Paths::Asset("data/presets/cap_timeline.json"));
    } catch (const engine::DataError& e) {
        gSetUpError = e.what();
        return false;
    }
    gDropTarget = std::make_unique<HoldingDropTarget>(*drops);
    spawner->dropTarget = gDropTarget.get();
    spawner->enemiesCap = 0;  // the empty phase first
    director->SetAsset(timeline);
    director->SetTime(0);
    director->Play();
    GiveEveryAbility(*abilities);
    if (nf::PlayerBehavior* p = nf::PlayerBehavior::Player()) {
        p->RecalculateMaxHP(kPlayerMaxHPMultiplier);
        p->Heal(p->MaxHP());
        // Gems are collected as in a run but bring no experience: a level-up would open the offer
        // window, which pauses the stage.
        p->RecalculateXPMuliplier(0);
    }
    LayGems(*drops, nf::PlayerBehavior::Player());
    return true;
}

void Measure(PhaseFigures& out, void (*frame)()) {
    std::vector<double> ms;
    ms.reserve(MeasuredFrames());
    std::vector<long long> instructions;
    instructions.reserve(MeasuredFrames());
    const InstructionCounter counter;
    long long before = gAllocations;
    const int killsBefore = nf::StageController::EnemiesSpawner()->EnemiesDiedCounter();
    double total = 0;
    gCounting = true;
    for (int i = 0; i < MeasuredFrames(); ++i) {
        const long long a = gAllocations;
        const long long i0 = counter.Read();
        const double t0 = ThreadCpuSeconds();
        frame();
        const double dt = (ThreadCpuSeconds() - t0) * 1000.0;
        const long long i1 = counter.Read();
        if (i0 >= 0 && i1 >= 0) instructions.push_back(i1 - i0);
        ms.push_back(dt);
        total += dt;
        if (gAllocations != a) ++out.framesWithAllocs;
        if (std::getenv("NIGHTFIELD_BENCH_PROBE") && dt > 1.8)
            std::fprintf(stderr, "slow frame %d: %.3f ms, %lld allocations, kills %d\n", i, dt, gAllocations - a,
                         nf::StageController::EnemiesSpawner()->EnemiesDiedCounter());
    }
    gCounting = false;
    out.allocsPerFrame = static_cast<double>(gAllocations - before) / MeasuredFrames();
    out.mean = total / MeasuredFrames();
    out.max = *std::max_element(ms.begin(), ms.end());
    std::sort(ms.begin(), ms.end());
    out.median = ms[ms.size() / 2];
    // The frame time that 99 % of the frames stay at or under (as the headless summary line counts it).
    const size_t k = std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.99)) - 1);
    out.p99 = ms[k];
    if (!instructions.empty()) {
        std::sort(instructions.begin(), instructions.end());
        out.kiloInstructionsMedian = static_cast<double>(instructions[instructions.size() / 2]) / 1000.0;
    }
    if (nf::EnemiesSpawner* s = nf::StageController::EnemiesSpawner()) {
        out.alive = s->AliveCount();
        out.kills = s->EnemiesDiedCounter() - killsBefore;
    }
    if (nf::PlayerBehavior* p = nf::PlayerBehavior::Player()) out.touching = p->EnemiesInsideCount();
    if (nf::DropManager* d = nf::StageController::DropManager()) out.gems = d->DropsOnField();
    out.measured = true;
}

// The figures mean something only while the stage runs: not ended, not paused.
bool StageRunning(benchmark::State& state) {
    nf::StageController* c = nf::StageController::Instance();
    if (c && c->Outcome() == nf::StageOutcome::None && engine::Time::GetTimeScale() > 0) return true;
    state.SkipWithError("the stage ended or paused during the run; its frames are not the stage at work");
    return false;
}

void Report(benchmark::State& state, const PhaseFigures& f) {
    state.counters["median_ms"] = f.median;
    state.counters["p99_ms"] = f.p99;
    state.counters["allocs_per_frame"] = f.allocsPerFrame;
    state.counters["alive"] = f.alive;
    state.counters["gems"] = f.gems;
    state.counters["kills"] = f.kills;
    state.counters["touching"] = f.touching;
}

// Each phase is measured once, frame by frame, inside one benchmark iteration: the figures asked for are
// the distribution of single frames, which Google Benchmark's per-iteration mean would hide.
void BM_StageEmpty(benchmark::State& state) {
    if (!gStageReady) {
        state.SkipWithError(gSetUpError.c_str());
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kWarmUpFrames / 4; ++i) StageFrame();
        Measure(gEmpty, StageFrame);
    }
    if (!StageRunning(state)) gEmpty.measured = false;
    Report(state, gEmpty);
}
BENCHMARK(BM_StageEmpty)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StageAtTheCap(benchmark::State& state) {
    if (!gStageReady) {
        state.SkipWithError(gSetUpError.c_str());
        return;
    }
    for (auto _ : state) {
        nf::StageController::EnemiesSpawner()->enemiesCap = kEnemyCap;
        for (int i = 0; i < kWarmUpFrames; ++i) StageFrame();
        if (const char* trace = std::getenv("NIGHTFIELD_ALLOC_TRACE")) gTraceLeft = std::atol(trace);
        Measure(gCap, CapFrame);
    }
    if (!StageRunning(state)) gCap.measured = false;
    Report(state, gCap);
}
BENCHMARK(BM_StageAtTheCap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    gStageReady = SetUpStage();
    if (!gStageReady) std::fprintf(stderr, "bench_stage_cap: %s\n", gSetUpError.c_str());
    benchmark::RunSpecifiedBenchmarks();
    if (gCap.measured) {
        std::printf("SUMMARY stage_cap_frame_ms_median=%.3f\n", gCap.median);
        std::printf("SUMMARY stage_cap_frame_ms_p99=%.3f\n", gCap.p99);
        std::printf("SUMMARY stage_cap_frame_ms_mean=%.3f\n", gCap.mean);
        std::printf("SUMMARY stage_cap_allocs_per_frame=%.2f\n", gCap.allocsPerFrame);
        std::printf("SUMMARY stage_cap_alive=%d\n", gCap.alive);
        std::printf("SUMMARY stage_cap_gems=%d\n", gCap.gems);
        std::printf("SUMMARY stage_cap_frames_allocating=%d\n", gCap.framesWithAllocs);
        if (gCap.kiloInstructionsMedian >= 0)
            std::printf("SUMMARY stage_cap_kinstr_median=%.0f\n", gCap.kiloInstructionsMedian);
        std::fprintf(stderr, "bench_stage_cap: cap max %.3f ms over %d frames, %d kills, %d enemies touching the player\n",
                     gCap.max, MeasuredFrames(), gCap.kills, gCap.touching);
    }
    if (gEmpty.measured) {
        std::printf("SUMMARY stage_empty_frame_ms_median=%.3f\n", gEmpty.median);
        if (gEmpty.kiloInstructionsMedian >= 0)
            std::printf("SUMMARY stage_empty_kinstr_median=%.0f\n", gEmpty.kiloInstructionsMedian);
        std::fprintf(stderr, "bench_stage_cap: empty p99 %.3f ms, %.2f allocs per frame\n", gEmpty.p99,
                     gEmpty.allocsPerFrame);
    }
    if (gCap.measured && gEmpty.measured)
        std::printf("SUMMARY stage_cap_us_per_enemy=%.3f\n", (gCap.median - gEmpty.median) * 1000.0 / kEnemyCap);
    engine::Engine::Get().Shutdown();
    nf::ShutdownBackends();
    benchmark::Shutdown();
    return gStageReady && gCap.measured && gEmpty.measured ? 0 : 1;
}
