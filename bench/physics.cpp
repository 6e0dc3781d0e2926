// Trigger step cost: the grid broad phase against a brute-force all-pairs pass with the same layer
// filter, on a scene of enemies crowding the player plus the player's shots.
//
// Figures:
//   triggers_speedup_500       brute-force step time / grid step time, 500 enemies
//   triggers_growth_1000_500   grid step time at 1,000 enemies / at 500
//   triggers_step_allocations  heap allocations during steady-state grid steps (should be 0)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/TriggerWorld.h"

// ---- counting allocator: steady-state steps must not touch the heap
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

PhysicsSettings GameSettings() {
    std::string error;
    auto s = LoadPhysicsSettings(std::string(NIGHTFIELD_SOURCE_ASSETS) + "/data/physics_layers.json", error);
    if (!s) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    return *s;
}

struct Body {
    ProxyId id;
    glm::vec2 home;
    int phase;
    float radius;
    int layer;
    bool box;
};

// Enemies in a disc of radius 4 around the player (they all walk at it), shots spread over the view.
// Everything wobbles around its place by up to 0.3 units so contacts begin and end every step while
// the crowd stays a crowd.
struct Scene {
    TriggerWorld world;
    std::vector<Body> bodies;
    std::vector<int> owners;
    std::vector<glm::vec2> wobble;
    int step = 0;

    explicit Scene(int enemies, int shots = 300) {
        PhysicsSettings settings = GameSettings();
        if (const char* cs = std::getenv("CELL")) settings.cellSize = std::strtof(cs, nullptr);
        world.Configure(settings);
        const int player = settings.layers.IndexOf("Player");
        const int enemy = settings.layers.IndexOf("Enemy");
        const int shot = settings.layers.IndexOf("PlayerProjectile");
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> unit(0, 1);
        auto inDisc = [&](float r) {
            float a = unit(rng) * 6.2831853f, d = r * std::sqrt(unit(rng));
            return glm::vec2(std::cos(a) * d, std::sin(a) * d);
        };
        owners.resize(static_cast<size_t>(1 + enemies + shots));
        for (int i = 0; i < 64; ++i)
            wobble.push_back(0.3f * glm::vec2(std::cos(i * 6.2831853f / 64), std::sin(i * 6.2831853f / 64)));
        auto add = [&](glm::vec2 p, float r, int layer, bool box) {
            ProxyId id = world.CreateProxy(&owners[bodies.size()], nullptr);
            bodies.push_back({id, p, static_cast<int>(rng() % 64), r, layer, box});
            world.SetActive(id, true);
        };
        add({0, 0}, 0.4f, player, false);
        for (int i = 0; i < enemies; ++i) add(inDisc(4.0f), 0.3f, enemy, false);
        for (int i = 0; i < shots; ++i) add(inDisc(8.0f), 0.15f, shot, unit(rng) < 0.3f);
        Sync();
        world.Step();
    }

    // What the physics step does before detection: read every collider's current placement.
    void Sync() {
        ++step;
        for (Body& b : bodies) {
            glm::vec2 pos = b.home + wobble[static_cast<size_t>((step + b.phase) & 63)];
            world.SetShape(b.id,
                           b.box ? TriggerShape::Box(pos, {b.radius, b.radius * 0.5f}, 30.0f)
                                 : TriggerShape::Circle(pos, b.radius),
                           b.layer);
        }
    }
};

void BM_TriggerStep(benchmark::State& state, BroadPhaseKind kind) {
    Scene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) {  // warm the buffers
        scene.Sync();
        scene.world.Step(kind);
    }
    long before = gAllocations.load();
    size_t contacts = 0;
    for (auto _ : state) {
        scene.Sync();
        scene.world.Step(kind);
        contacts += scene.world.Contacts().size();
    }
    state.counters["allocs"] = static_cast<double>(gAllocations.load() - before);
    state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
    state.counters["tests"] = scene.world.LastStats().candidateTests;
    state.counters["entries"] = scene.world.LastStats().gridEntries;
    state.counters["scanned"] = scene.world.LastStats().scanned;
}

void BM_Grid(benchmark::State& s) { BM_TriggerStep(s, BroadPhaseKind::Grid); }
void BM_BruteForce(benchmark::State& s) { BM_TriggerStep(s, BroadPhaseKind::BruteForce); }
BENCHMARK(BM_Grid)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForce)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> timeUs;
    std::map<std::string, double> allocs;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            timeUs[r.benchmark_name()] = r.GetAdjustedRealTime();
            auto it = r.counters.find("allocs");
            if (it != r.counters.end()) allocs[r.benchmark_name()] = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    auto& t = collector.timeUs;
    if (t.count("BM_Grid/500") && t.count("BM_BruteForce/500") && t.count("BM_Grid/1000")) {
        std::printf("SUMMARY triggers_grid_step_us_500=%.1f\n", t["BM_Grid/500"]);
        std::printf("SUMMARY triggers_brute_step_us_500=%.1f\n", t["BM_BruteForce/500"]);
        std::printf("SUMMARY triggers_speedup_500=%.2f\n", t["BM_BruteForce/500"] / t["BM_Grid/500"]);
        std::printf("SUMMARY triggers_growth_1000_500=%.2f\n", t["BM_Grid/1000"] / t["BM_Grid/500"]);
        std::printf("SUMMARY triggers_step_allocations=%.0f\n",
                    collector.allocs["BM_Grid/500"] + collector.allocs["BM_Grid/1000"]);
    }
    return 0;
}
namespace {
void BM_SyncOnly(benchmark::State& state) {
    Scene scene(500);
    for (auto _ : state) scene.Sync();
}
void BM_FindOnly(benchmark::State& state) {
    Scene scene(500);
    std::vector<TriggerPair> out;
    for (auto _ : state) scene.world.FindOverlaps(BroadPhaseKind::Grid, out);
}
void BM_StepNoSync(benchmark::State& state) {
    Scene scene(500);
    for (auto _ : state) scene.world.Step();
}
BENCHMARK(BM_SyncOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepNoSync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindOnly)->Unit(benchmark::kMicrosecond);
}
