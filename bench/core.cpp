// Engine-core costs: instantiate + destroy of a small template, an empty frame, and a frame with 500
// updating behaviours (the enemy count the game is built for).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

using namespace engine;

namespace {

class Mover final : public Component {
protected:
    void Update() override {
        glm::vec3 p = GetTransform().GetLocalPosition();
        p.x += 0.001f;
        GetTransform().SetLocalPosition(p);
    }
};

class Marker final : public Component {};

// Root with a mover and a marker, two children: about the shape of an enemy copy.
const Template& EnemyLike() {
    static const Template t("EnemyLike", [](GameObject& root) {
        root.AddComponent<Mover>();
        root.AddComponent<Marker>();
        GameObject::Create("Shadow", &root.GetTransform())->AddComponent<Marker>();
        GameObject::Create("Sprite", &root.GetTransform())->AddComponent<Marker>();
    });
    return t;
}

void BM_InstantiateDestroy(benchmark::State& state) {
    Engine::Get().Init(EngineConfig{});
    for (auto _ : state) {
        GameObject* go = Instantiate(EnemyLike());
        Destroy(go);
        Engine::Get().RunFrame();  // the sweep frees it
    }
    Engine::Get().Shutdown();
}
BENCHMARK(BM_InstantiateDestroy);

void BM_EmptyFrame(benchmark::State& state) {
    Engine::Get().Init(EngineConfig{});
    for (auto _ : state) Engine::Get().RunFrame();
    Engine::Get().Shutdown();
}
BENCHMARK(BM_EmptyFrame);

void BM_Frame500Movers(benchmark::State& state) {
    Engine::Get().Init(EngineConfig{});
    for (int i = 0; i < 500; ++i) Instantiate(EnemyLike());
    Engine::Get().RunFrame();
    for (auto _ : state) Engine::Get().RunFrame();
    Engine::Get().Shutdown();
}
BENCHMARK(BM_Frame500Movers);

// Microseconds per iteration of fn, measured over a fixed number of runs, for the summary.
template <class F>
double MicrosPer(int runs, F fn) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) fn();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / runs;
}

void PrintSummary() {
    Engine& e = Engine::Get();
    e.Init(EngineConfig{});
    const double inst = MicrosPer(20000, [&] {
        Destroy(Instantiate(EnemyLike()));
        e.RunFrame();
    });
    const double empty = MicrosPer(100000, [&] { e.RunFrame(); });
    for (int i = 0; i < 500; ++i) Instantiate(EnemyLike());
    e.RunFrame();
    const double movers = MicrosPer(5000, [&] { e.RunFrame(); });
    e.Shutdown();
    std::printf("SUMMARY core_instantiate_destroy_us=%.3f\n", inst - empty);
    std::printf("SUMMARY core_empty_frame_us=%.3f\n", empty);
    std::printf("SUMMARY core_frame_500_movers_us=%.3f\n", movers);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
