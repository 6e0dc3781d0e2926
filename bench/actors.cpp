// Stage actors at the enemy cap: 500 enemies from their templates chase the player in a crowd (walking,
// facing, trigger contacts with the player and its interval hits) while a stream of hits keeps flashes,
// squashes and knock-backs running and kills feed the dissolve and the next life from the same copies.
//
// Figures:
//   actors_frame_ms_500       mean time of one whole engine frame (updates, physics, tasks, animators;
//                             null renderer) with 500 enemies
//   actors_allocs_per_frame   heap allocations per frame in that steady state
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "content/templates/CharacterTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/PlayerTemplate.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/player/HealthbarBehavior.h"
#include "game/player/PlayerBehavior.h"
#include "game/services/EasingManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Atlas.h"

static std::atomic<long> gAllocations{0};
static std::atomic<bool> gCounting{false};
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kEnemies = 500;
double gFrameMs = 0;
double gAllocsPerFrame = 0;

const nf::EnemyType kTypes[] = {nf::EnemyType::Pumpkin, nf::EnemyType::Bat, nf::EnemyType::Slime,
                                nf::EnemyType::Vampire, nf::EnemyType::Plant};

void BM_ActorsAtTheCap(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Engine::Get().Init(engine::EngineConfig{});
    nf::EasingManager::Install();
    engine::Random::InitState(1);
    if (!engine::Atlas::Page("world")) engine::Atlas::LoadBuiltPages();
    engine::Physics2D::UseLayerFile(engine::Paths::Asset("data/physics_layers.json"));
    nf::RegisterEnemyTemplates();
    nf::RegisterCharacterTemplates();
    nf::RegisterPlayerTemplate();
    engine::SceneManager::Register("ActorsBench", 1, [](engine::Scene&) {});
    engine::SceneManager::LoadScene("ActorsBench");
    for (int i = 0; i < 5; ++i) engine::Engine::Get().RunFrame();

    auto* player = engine::Instantiate(*engine::Resources::Load<engine::Template>("Player"))
                       ->GetComponent<nf::PlayerBehavior>();
    auto db = engine::Resources::Load<nf::EnemiesDatabase>(nf::EnemiesDatabase::kResourcePath);
    std::vector<nf::EnemyBehavior*> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        const nf::EnemyData* data = db->GetEnemyData(kTypes[i % 5]);
        const float angle = static_cast<float>(i) * 2.39996f;
        const float radius = 1.0f + 9.0f * std::sqrt(static_cast<float>(i) / kEnemies);
        engine::GameObject* go =
            engine::Instantiate(*data->Prefab(), {radius * std::cos(angle), radius * std::sin(angle), 0});
        auto* e = go->GetComponent<nf::EnemyBehavior>();
        e->SetData(data);
        e->Play();
        enemies.push_back(e);
    }

    long frame = 0;
    auto step = [&] {
        // Abilities at work: a handful of hits each frame, a kill now and then; the dead come back.
        for (int k = 0; k < 8; ++k) {
            nf::EnemyBehavior* e = enemies[static_cast<size_t>((frame * 8 + k * 61) % kEnemies)];
            if (!e->GetGameObject().ActiveSelf()) {
                e->GetGameObject().SetActive(true);
                e->Play();
            } else {
                e->TakeDamage(1.5f);
                if (e->IsAlive() && k % 2 == 0) e->KickBack(player->GetTransform().GetPosition());
            }
        }
        player->Healthbar()->Init(1e9f);  // the player never falls in this run
        engine::Engine::Get().RunFrame();
        ++frame;
    };
    for (int warm = 0; warm < 240; ++warm) step();  // pools, lists and the crowd reach their steady state

    long frames = 0;
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) {
        step();
        ++frames;
    }
    gCounting = false;
    gAllocsPerFrame = frames ? static_cast<double>(gAllocations) / static_cast<double>(frames) : 0;
    state.counters["allocs_per_frame"] = gAllocsPerFrame;
    engine::Engine::Get().Shutdown();
    nf::EasingManager::Uninstall();
}
BENCHMARK(BM_ActorsAtTheCap)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) gFrameMs = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("SUMMARY actors_frame_ms_500=%.3f\n", gFrameMs);
    std::printf("SUMMARY actors_allocs_per_frame=%.2f\n", gAllocsPerFrame);
    benchmark::Shutdown();
    return 0;
}
