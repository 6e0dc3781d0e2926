// Trigger step cost: the grid broad phase against a brute-force all-pairs pass with the same layer
// filter, on a scene of enemies crowding the player plus the player's shots.
//
// Figures:
//   triggers_speedup_500       brute-force step time / grid step time, 500 enemies
//   triggers_growth_1000_500   grid step time at 1,000 enemies / at 500
//   triggers_step_allocations  heap allocations during 200 steady-state steps, detector and full step (0)
//   triggers_full_speedup_500  the same ratio for the whole physics step on scene objects (reading
//                              every transform, events delivered), grid against brute force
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

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/TriggerWorld.h"

// ---- counting allocator: steady-state steps must not touch the heap
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replaced operator new above takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
    size_t contacts = 0;
    for (auto _ : state) {
        scene.Sync();
        scene.world.Step(kind);
        contacts += scene.world.Contacts().size();
    }
    state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(state.iterations());
    state.counters["tests"] = scene.world.LastStats().candidateTests;
    state.counters["entries"] = scene.world.LastStats().gridEntries;
    state.counters["scanned"] = scene.world.LastStats().scanned;
}

void BM_Grid(benchmark::State& s) { BM_TriggerStep(s, BroadPhaseKind::Grid); }
void BM_BruteForce(benchmark::State& s) { BM_TriggerStep(s, BroadPhaseKind::BruteForce); }
BENCHMARK(BM_Grid)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForce)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---- the whole step on scene objects

class ObjectScene {
public:
    explicit ObjectScene(int enemies, int shots = 300) {
        Engine::Get().Init(EngineConfig{});
        Physics2D::Configure(GameSettings());
        std::mt19937 rng(777);
        std::uniform_real_distribution<float> unit(0, 1);
        auto inDisc = [&](float r) {
            float a = unit(rng) * 6.2831853f, d = r * std::sqrt(unit(rng));
            return glm::vec2(std::cos(a) * d, std::sin(a) * d);
        };
        auto add = [&](const char* name, glm::vec2 p, int layer, float r) {
            GameObject* go = GameObject::Create(name, nullptr, false);
            go->SetLayer(layer);
            go->GetTransform().SetPosition({p.x, p.y, 0});
            go->AddComponent<CircleCollider2D>(r);
            go->SetActive(true);
            objects.push_back(go);
            homes.push_back(p);
        };
        add("player", {0, 0}, Physics2D::NameToLayer("Player"), 0.4f);
        for (int i = 0; i < enemies; ++i) add("enemy", inDisc(4.0f), Physics2D::NameToLayer("Enemy"), 0.3f);
        for (int i = 0; i < shots; ++i) add("shot", inDisc(8.0f), Physics2D::NameToLayer("PlayerProjectile"), 0.15f);
    }
    ~ObjectScene() { Engine::Get().Shutdown(); }
    // Everything moves a little, as game code would between steps, then one physics step runs.
    void Step() {
        ++step;
        for (size_t i = 0; i < objects.size(); ++i) {
            float a = static_cast<float>((step + static_cast<int>(i)) & 63) * (6.2831853f / 64);
            glm::vec2 p = homes[i] + 0.3f * glm::vec2(std::cos(a), std::sin(a));
            objects[i]->GetTransform().SetPosition({p.x, p.y, 0});
        }
        Physics2D::Get().Step(0.02f);
        Physics2D::Get().DeliverEvents();
    }
    std::vector<GameObject*> objects;
    std::vector<glm::vec2> homes;
    int step = 0;
};

void BM_FullStep(benchmark::State& state, BroadPhaseKind kind) {
    ObjectScene scene(static_cast<int>(state.range(0)));
    Physics2D::SetBroadPhase(kind);
    for (int i = 0; i < 10; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    Physics2D::SetBroadPhase(BroadPhaseKind::Grid);
}
void BM_FullGrid(benchmark::State& s) { BM_FullStep(s, BroadPhaseKind::Grid); }
void BM_FullBruteForce(benchmark::State& s) { BM_FullStep(s, BroadPhaseKind::BruteForce); }
BENCHMARK(BM_FullGrid)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullBruteForce)->Arg(500)->Unit(benchmark::kMicrosecond);

// Heap allocations over 200 steady-state steps: the detector alone and the whole step.
long SteadyStateAllocations() {
    long total = 0;
    {
        Scene scene(500);
        for (int i = 0; i < 70; ++i) {  // one full wobble period and more: every buffer at its size
            scene.Sync();
            scene.world.Step();
        }
        long before = gAllocations.load();
        for (int i = 0; i < 200; ++i) {
            scene.Sync();
            scene.world.Step();
        }
        total += gAllocations.load() - before;
    }
    {
        ObjectScene scene(500);
        for (int i = 0; i < 70; ++i) scene.Step();
        long before = gAllocations.load();
        for (int i = 0; i < 200; ++i) scene.Step();
        total += gAllocations.load() - before;
    }
    return total;
}

class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> timeUs;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            timeUs[r.benchmark_name()] = r.GetAdjustedRealTime();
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
    }
    if (t.count("BM_FullGrid/500") && t.count("BM_FullBruteForce/500")) {
        std::printf("SUMMARY triggers_full_step_us_500=%.1f\n", t["BM_FullGrid/500"]);
        std::printf("SUMMARY triggers_full_speedup_500=%.2f\n", t["BM_FullBruteForce/500"] / t["BM_FullGrid/500"]);
    }
    std::printf("SUMMARY triggers_step_allocations=%ld\n", SteadyStateAllocations());
    return 0;
}
