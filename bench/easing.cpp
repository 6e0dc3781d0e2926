// Easing tasks: cost of creating and running many short tasks through the easing host in the engine
// loop, and heap allocations per task once the pools have warmed up (counted by replacing the global
// operator new). Prints SUMMARY easing_task_ns and easing_allocs_per_task.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "game/services/EasingManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// The replaced operator new/delete pair over malloc/free is matched; GCC cannot see that once it inlines
// them into std::allocator and warns about free() on a new'd pointer.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

bool gCounting = false;
long long gAllocations = 0;

}  // namespace

// GCC 12 flags free() inside a replaced operator delete as mismatched; the pairing here is ours and consistent.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (gCounting) ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return ::operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTasks = 10000;
double gNsPerTask = 0;
double gAllocsPerTask = 0;

struct Sink {
    float sum = 0;
    int finished = 0;
};

// One wave: 10k tasks of the kinds gameplay creates per hit and pick-up - a delayed call, a next-frame
// call, and a short eased value with a curve and a finish callback - then the frames that run them out.
void RunWave(Sink& sink) {
    for (int i = 0; i < kTasks; ++i) {
        switch (i % 3) {
            case 0:
                nf::EasingManager::DoAfter(0.0f, [&sink] { ++sink.finished; });
                break;
            case 1:
                nf::EasingManager::DoNextFrame([&sink] { ++sink.finished; });
                break;
            default:
                nf::EasingManager::DoFloat(0.0f, 1.0f, 0.03f, [&sink](float v) { sink.sum += v; })
                    .SetEasing(nf::EasingType::QuadOut)
                    .SetOnFinish([&sink] { ++sink.finished; });
                break;
        }
    }
    for (int f = 0; f < 4; ++f) engine::Engine::Get().RunFrame();
}

void BM_EasingShortTasks(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Get().Init(engine::EngineConfig{});
    nf::EasingManager::Install();
    Sink sink;
    for (int warm = 0; warm < 3; ++warm) RunWave(sink);  // grow the pools and lists to their steady size

    long long waves = 0;
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) {
        RunWave(sink);
        ++waves;
    }
    gCounting = false;
    benchmark::DoNotOptimize(sink.sum);
    if (nf::EasingManager::Instance().RunningTaskCount() != 0) state.SkipWithError("tasks left running");

    state.SetItemsProcessed(waves * kTasks);
    gAllocsPerTask = waves ? static_cast<double>(gAllocations) / static_cast<double>(waves * kTasks) : 0;
    state.counters["allocs_per_task"] = gAllocsPerTask;
    nf::EasingManager::Uninstall();
    engine::Engine::Get().Shutdown();
}
BENCHMARK(BM_EasingShortTasks)->Unit(benchmark::kMillisecond);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            // Real time per wave (ns) over the tasks in a wave.
            gNsPerTask = r.GetAdjustedRealTime() * 1e6 / kTasks;  // reported in ms
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("SUMMARY easing_task_ns=%.1f\n", gNsPerTask);
    std::printf("SUMMARY easing_allocs_per_task=%.4f\n", gAllocsPerTask);
    benchmark::Shutdown();
    return 0;
}
