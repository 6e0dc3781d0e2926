// Renderer benchmark: sprites submitted per millisecond of CPU (collect, sort, batch, stream to the backend)
// at 1k, 5k and 20k sprites with mixed materials (colours, hit-flash overlays, dissolve amounts), on the
// null backend and on the gl backend (OpenGL 3.3 core in a hidden window: the X server of $DISPLAY, e.g.
// under xvfb-run, or SDL's offscreen driver when there is none), and the draw calls per frame.
// Prints SUMMARY sprites_per_ms_{1k,5k,20k}, gl_sprites_per_ms_{1k,5k,20k}, draw_calls_5k, gl_draw_calls_5k.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Atlas.h"
#include "platform/render/DynamicAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/render/null/NullBackend.h"

using namespace engine;

namespace {

std::map<std::string, double> gFigures;

std::vector<std::shared_ptr<const Sprite>> WorldSprites() {
    static std::vector<std::shared_ptr<const Sprite>> sprites;
    if (!sprites.empty()) return sprites;
    Atlas::LoadBuiltPages();
    if (const AtlasPage* world = Atlas::Page("world")) {
        for (const std::string& name : world->order) sprites.push_back(world->sprites.at(name));
    } else {
        sprites.push_back(DynamicAtlas::Get().White());  // no art built: one page all the same
    }
    return sprites;
}

// N sprites of the world page spread over a 12 x 20 unit view, a private material each; a third flash,
// a fifth dissolve, two sorting orders.
void BuildCrowd(int n) {
    Engine::Get().Init(EngineConfig{});
    Random::InitState(42);
    const auto sprites = WorldSprites();
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Enemy");
        go->GetTransform().SetPosition({Random::Range(-6.f, 6.f), Random::Range(-10.f, 10.f), 0});
        if (i % 2) go->GetTransform().SetLocalScale({-1, 1, 1});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites[i % sprites.size()]);
        r->SetColor(Color(1, 1, 1, Random::Range(0.6f, 1.f)));
        Material& m = r->GetMaterial();
        if (i % 3 == 0) m.SetColor("_Overlay", Color(1, 1, 1, Random::Value()));
        if (i % 5 == 0) {
            m.SetColor("_Overlay", Color(1, 0.4f, 0, 0));
            m.SetFloat("_Disolve", Random::Value());
        }
        r->SetSortingOrder(i % 2);
    }
}

void RunFrames(benchmark::State& state, Renderer& renderer, const char* prefix) {
    const int n = static_cast<int>(state.range(0));
    BuildCrowd(n);
    OrthoView view;
    view.orthographicSize = 10.f;
    view.aspect = 0.6f;
    for (auto _ : state) renderer.DrawFrame(view, Color::Black(), true);
    state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
    const std::string k = n >= 1000 ? std::to_string(n / 1000) + "k" : std::to_string(n);
    gFigures[std::string(prefix) + "draw_calls_" + k] = renderer.LastFrame().drawCalls;
    Engine::Get().Shutdown();
}

void BM_NullBackend(benchmark::State& state) {
    Renderer renderer(std::make_unique<NullBackend>());
    RunFrames(state, renderer, "");
}

std::unique_ptr<GlBackend> OpenGl(std::string& error) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    else setenv("SDL_VIDEODRIVER", "x11", 1);
    GlConfig cfg;
    cfg.hidden = true;
    cfg.vsync = false;
    return GlBackend::Create(cfg, error);
}

void BM_GlBackend(benchmark::State& state) {
    std::string error;
    auto gl = OpenGl(error);
    if (!gl) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    Renderer renderer(std::move(gl));
    RunFrames(state, renderer, "gl_");
}

BENCHMARK(BM_NullBackend)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlBackend)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// Collects sprites_per_ms from each run's CPU time (what the console shows, as a figure).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const bool gl = name.find("Gl") != std::string::npos;
            const auto slash = name.find('/');
            const int n = slash == std::string::npos ? 0 : std::atoi(name.c_str() + slash + 1);
            const double cpuMs = r.GetAdjustedCPUTime();  // per iteration, in the run's unit (ms)
            if (n > 0 && cpuMs > 0) gFigures[std::string(gl ? "gl_" : "") + "sprites_per_ms_" + std::to_string(n / 1000) + "k"] = n / cpuMs;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Warning);
    std::string error;
    if (!Fonts::Init("", error)) std::fprintf(stderr, "%s\n", error.c_str());
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (auto& [name, value] : gFigures) {
        if (name.find("draw_calls") != std::string::npos && name.find("_5k") == std::string::npos) continue;
        std::printf("SUMMARY %s=%.6g\n", name.c_str(), value);
    }
    return 0;
}
