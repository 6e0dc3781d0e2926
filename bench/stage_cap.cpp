// The stage at the enemy cap: the real "GameScene" (player, camera, field, timeline, spawner, experience,
// drops, abilities, HUD) run headless through the engine's frame loop, held at 500 living enemies with
// 3000 gems on the field and the heaviest build the offers allow (five actives, evolved or at their last
// level, and five passives at their last level, as the preset lists them), the camera at the largest
// size any stage's timeline gives it.
//
// Set-up goes through the game's own paths: the testing preset assets/data/presets/cap.json (`--level 1
// --preset`, the same flags a headless run takes), the timeline assets/data/presets/cap_timeline.json
// (five maintain waves of 100, two of them tough enough to reach the player) given to the stage's
// director, the drop manager placing the gems, the ability manager raising what the preset gave to its
// last level. The player is steered by a finger on the HUD's move bar into the crowd; kills drop what their
// tables say (magnets, bombs and chests included) and gems bring experience, so level-up offers and
// chests open their windows, which the scripted player answers by tapping, as a player would. A save
// point (with a changed preference) is called every 2 s. The player is healed whenever it falls under
// half its HP, so the crowd never ends the run.
//
// The run fails unless the player touched 5 or more enemies on at least half of the measured frames,
// picked up at least 10 drops a second and took damage.
//
// Two phases in one process: first the same stage with the enemy cap at 0 (the empty stage), then with
// the cap at 500, measured in blocks of 60 frames with a block of the structure-of-arrays kernel after
// each. Each frame's thread CPU time is measured (Engine::RunFrame, null renderer) and every heap
// allocation of the main thread counted (malloc and its relatives are replaced, so library allocations
// count). The process pins itself to one core (NIGHTFIELD_BENCH_CPU, else the one it started on).
//
// Figures:
//   stage_cap_frame_ms_median, stage_cap_frame_ms_p99   frame CPU at the cap
//   stage_cap_frame_ms_mean
//   stage_empty_frame_ms_median                          the same stage without enemies
//   stage_cap_us_per_enemy                               (cap median - empty median) / 500
//   stage_cap_us_per_enemy_vs_kernel                     that over the kernel's per-enemy time
//   stage_cap_allocs_per_frame                           heap allocations per measured frame at the cap
//   stage_cap_frames_allocating                          measured frames with any allocation
//   stage_cap_draw_calls                                 draw calls per frame (median), at the backend
//   stage_cap_submit_vs_memcpy                           Render() over a memcpy of the frame's vertex bytes
//   stage_cap_save_frame_pct                             a save point's main-thread wall time over the
//                                                        median cap frame, in percent
//   stage_cap_overdraw                                   drawn quad area over the view's area
//   stage_cap_kinstr_median, stage_empty_kinstr_median   thousands of user-space instructions per frame
//                                                        (median): steadier than time on a busy machine
//   stage_cap_alive, stage_cap_gems                      what the measured frames held (checks the set-up)
//   stage_cap_touching_share, stage_cap_pickups_per_s    the scripted player's load (checked)
//
// A third phase, the stress scene, follows the cap: every active ability the game has is held at its last
// level at once - the ones an evolution took away are given back beside their evolution - with the same
// crowd, and measured the same way:
//   stage_actives_frame_ms_median, stage_actives_frame_ms_p99, stage_actives_allocs_per_frame
//   stage_actives_held                                   active abilities held (checks the set-up)
//
// Profiling: `NIGHTFIELD_BENCH_FRAMES=300 valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*CapFrame*' build/release/bench/bench_stage_cap --benchmark_filter=Cap` instruments
// only the measured frames at the cap; NIGHTFIELD_ALLOC_TRACE=N prints where their first N allocations
// come from (NIGHTFIELD_ALLOC_TRACE_ACTIVES=N the same for the stress phase); NIGHTFIELD_BENCH_LOG=1
// shows the game's log; NIGHTFIELD_BENCH_SOAK_MINUTES=M holds the cap for M minutes and prints the
// resident set size after each.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <linux/perf_event.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "content/GameContent.h"
#include <fmt/format.h>

#include "content/RunServices.h"
#include "content/scenes/GameScene.h"
#include "game/abilities/AbilitiesDatabase.h"
#include "game/abilities/AbilityManager.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/stage/StageController.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/camera/CameraManager.h"
#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/input/IJoystick.h"
#include "game/player/PlayerBehavior.h"
#include "game/progression/DropManager.h"
#include "game/save/ISaveManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/panels/ShellPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/VariableJoystick.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Pause.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/null/NullBackend.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Timeline.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"

// ---- counting allocator
// Every heap allocation of the main thread while measuring: malloc and its relatives are replaced in this
// executable, so what the C++ runtime, the audio library, the JSON library and the C library allocate is
// counted as well as operator new (which allocates through malloc). The replacements forward to glibc's
// own entry points. The save writer and the audio mixer threads work beside the frame and are not counted.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {
bool gCounting = false;
pthread_t gMainThread;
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

inline void CountAllocation(std::size_t size) {
    if (!gCounting || gTracing || !pthread_equal(pthread_self(), gMainThread)) return;
    ++gAllocations;
    TraceAllocation(size);
}
}  // namespace

extern "C" {
void* malloc(size_t size) {
    CountAllocation(size);
    return __libc_malloc(size);
}
void free(void* p) { __libc_free(p); }
void* calloc(size_t count, size_t size) {
    CountAllocation(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    CountAllocation(size);
    return __libc_realloc(p, size);
}
void* reallocarray(void* p, size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, count * size);
}
void* memalign(size_t alignment, size_t size) {
    CountAllocation(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) { return memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size); }
void* pvalloc(size_t size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return memalign(page, (size + page - 1) / page * page);
}
}

namespace {
// The stick the stage's player steers with, as the player asks its stage for it.
nf::IJoystick* StageMoveBar() {
    nf::StageController* stage = nf::StageController::Instance();
    return stage ? stage->Context().MoveBar() : nullptr;
}
}  // namespace

namespace {

constexpr int kEnemyCap = 500;
constexpr int kGems = 3000;
constexpr int kWarmUpFrames = 1200;     // 20 s: the crowd closes in, pools and lists reach their size
constexpr int kBlockFrames = 60;        // the cap is measured in blocks of frames, a kernel block after each
constexpr int kSaveEveryFrames = 120;   // a save point every 2 s of the measured frames
constexpr int kGemsLaidPerFrame = 30;   // the field is topped up to kGems at most this fast
// What the scripted player must meet, or the run fails: the frames are not the game under load.
constexpr int kTouchingEnemies = 5;
constexpr double kTouchingShare = 0.5;
constexpr double kPickUpsPerSecond = 10;

// 30 s of game time per phase; NIGHTFIELD_BENCH_FRAMES=N measures N frames instead (shorter profiles).
int MeasuredFrames() {
    static const int frames = [] {
        const char* n = std::getenv("NIGHTFIELD_BENCH_FRAMES");
        const int v = n ? std::atoi(n) : 0;
        return v > 0 ? (v + kBlockFrames - 1) / kBlockFrames * kBlockFrames : 1800;
    }();
    return frames;
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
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

template <class T>
T Median(std::vector<T> v) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The frame time that 99 % of the frames stay at or under (as the headless summary line counts it).
double P99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(std::ceil(v.size() * 0.99)) - 1);
    return v[k];
}

// ---- the renderer, timed
// Stands in for the engine's renderer and forwards to it, timing the whole of Render() (visible set,
// sort, vertex stream, submission to the backend).
class TimedRenderer final : public engine::IRenderer {
public:
    explicit TimedRenderer(engine::Renderer& inner) : inner(inner) {}
    void Render() override {
        const double t0 = ThreadCpuSeconds();
        inner.Render();
        lastSeconds = ThreadCpuSeconds() - t0;
    }
    bool IsHeadless() const override { return inner.IsHeadless(); }
    int FramesRendered() const override { return inner.FramesRendered(); }
    engine::Renderer& inner;
    double lastSeconds = 0;
};
std::unique_ptr<TimedRenderer> gTimedRenderer;

// The baseline of the submission: one plain copy of as many vertex bytes as the frame drew.
std::vector<engine::SpriteVertex> gCopyFrom, gCopyTo;
double CopyVertexSeconds(size_t quads) {
    const size_t n = quads * 4;
    if (gCopyFrom.size() < n) {
        gCopyFrom.resize(n * 2);
        gCopyTo.resize(n * 2);
        for (size_t i = 0; i < gCopyFrom.size(); ++i) gCopyFrom[i].position = glm::vec2(static_cast<float>(i));
    }
    const double t0 = ThreadCpuSeconds();
    std::memcpy(gCopyTo.data(), gCopyFrom.data(), n * sizeof(engine::SpriteVertex));
    benchmark::ClobberMemory();
    return ThreadCpuSeconds() - t0;
}

engine::NullBackend* NullBackendOf() {
    engine::Renderer* r = engine::Renderer::Current();
    return r ? dynamic_cast<engine::NullBackend*>(&r->Backend()) : nullptr;
}

// ---- the per-enemy kernel
// The same per-enemy work as the stage's, in a tight structure-of-arrays loop: seek the player,
// integrate, insert into a uniform grid, test overlaps against the neighbouring cells and the player, and
// write the sprite's and the shadow's quads. An enemy reaching the player is placed again on a ring around
// it (as kills and the spawner's refills do), so the crowd keeps its density.
class EnemyKernel {
public:
    static constexpr int kCount = kEnemyCap;
    static constexpr int kGrid = 64;          // cells per side
    static constexpr float kCell = 0.5f;      // world units
    static constexpr float kRadius = 0.25f;

    EnemyKernel() {
        for (auto* a : {&x, &y, &vx, &vy, &speed, &hits}) a->assign(kCount, 0.f);
        cellOf.assign(kCount, 0);
        sorted.assign(kCount, 0);
        cellStart.assign(kGrid * kGrid + 1, 0);
        vertices.resize(static_cast<size_t>(kCount) * 2 * 4);
        for (int i = 0; i < kCount; ++i) {
            Place(i, 0, 0);
            speed[i] = 1.f + 0.5f * Next();
        }
    }

    __attribute__((noinline)) void Step(float px, float py, float dt) {
        // Seek and integrate.
        for (int i = 0; i < kCount; ++i) {
            const float dx = px - x[i], dy = py - y[i];
            const float inv = speed[i] / std::sqrt(dx * dx + dy * dy + 1e-6f);
            vx[i] = dx * inv;
            vy[i] = dy * inv;
            x[i] += vx[i] * dt;
            y[i] += vy[i] * dt;
        }
        // Grid insert (a counting sort by cell) around the player.
        const float ox = px - kGrid * kCell * 0.5f, oy = py - kGrid * kCell * 0.5f;
        std::fill(cellStart.begin(), cellStart.end(), 0);
        for (int i = 0; i < kCount; ++i) {
            const int cx = std::clamp(static_cast<int>((x[i] - ox) / kCell), 0, kGrid - 1);
            const int cy = std::clamp(static_cast<int>((y[i] - oy) / kCell), 0, kGrid - 1);
            cellOf[i] = cy * kGrid + cx;
            ++cellStart[cellOf[i] + 1];
        }
        for (int c = 0; c < kGrid * kGrid; ++c) cellStart[c + 1] += cellStart[c];
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        for (int i = 0; i < kCount; ++i) sorted[fill[cellOf[i]]++] = i;
        // Overlap tests: neighbours in the 3x3 cells, then the player.
        const float touch = (2 * kRadius) * (2 * kRadius);
        for (int i = 0; i < kCount; ++i) {
            const int cx = cellOf[i] % kGrid, cy = cellOf[i] / kGrid;
            float count = 0;
            for (int gy = std::max(cy - 1, 0); gy <= std::min(cy + 1, kGrid - 1); ++gy)
                for (int gx = std::max(cx - 1, 0); gx <= std::min(cx + 1, kGrid - 1); ++gx) {
                    const int c = gy * kGrid + gx;
                    for (int k = cellStart[c]; k < cellStart[c + 1]; ++k) {
                        const int j = sorted[k];
                        const float dx = x[j] - x[i], dy = y[j] - y[i];
                        count += (j != i && dx * dx + dy * dy < touch) ? 1.f : 0.f;
                    }
                }
            hits[i] = count;
            const float dx = px - x[i], dy = py - y[i];
            if (dx * dx + dy * dy < touch) Place(i, px, py);
        }
        // The sprite's and the shadow's quads.
        engine::SpriteVertex* v = vertices.data();
        for (int i = 0; i < kCount; ++i) {
            const uint32_t tint = hits[i] > 0 ? 0xff8080ffu : 0xffffffffu;
            Quad(v, x[i], y[i] + 0.3f, 0.5f, 0.6f, tint);
            Quad(v + 4, x[i], y[i], 0.45f, 0.15f, 0x80000000u);
            v += 8;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }

private:
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.f;
    }
    void Place(int i, float px, float py) {
        const float a = Next() * 6.2831853f, r = 4.f + 3.f * Next();
        x[i] = px + r * std::cos(a);
        y[i] = py + r * std::sin(a);
    }
    static void Quad(engine::SpriteVertex* v, float cx, float cy, float hw, float hh, uint32_t color) {
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int c = 0; c < 4; ++c) {
            v[c].position = glm::vec2(cx + corners[c].x * hw, cy + corners[c].y * hh);
            v[c].uv = glm::vec2(0.25f + 0.01f * corners[c].x, 0.5f + 0.01f * corners[c].y);
            v[c].local = (corners[c] + 1.f) * 0.5f;
            v[c].color = color;
            v[c].overlay = 0;
            v[c].dissolve = 0;
        }
    }
    std::vector<float> x, y, vx, vy, speed, hits;
    std::vector<int> cellOf, sorted, cellStart, fill;
    std::vector<engine::SpriteVertex> vertices;
    uint32_t state = 12345;
};

// ---- drops as their tables say, counted

// The spawner's drops pass through to the drop manager unchanged; only counted (pick-ups are what left
// the field: what lay there plus what dropped, less what lies there now).
class CountingDropTarget final : public nf::IDropTarget {
public:
    explicit CountingDropTarget(nf::DropManager& drops) : drops(drops) {}
    bool CheckDropCooldown(int32_t dropType) override { return drops.CheckDropCooldown(dropType); }
    void Drop(int32_t dropType, glm::vec2 position) override {
        const int before = drops.DropsOnField();
        drops.Drop(dropType, position);
        if (drops.DropsOnField() == before) return;
        ++dropped;
        switch (static_cast<nf::DropType>(dropType)) {
            case nf::DropType::Magnet: ++magnets; break;
            case nf::DropType::Bomb: ++bombs; break;
            case nf::DropType::Chest: ++chests; break;
            default: break;
        }
    }
    nf::DropManager& drops;
    long long dropped = 0;
    int magnets = 0, bombs = 0, chests = 0;
};
std::unique_ptr<CountingDropTarget> gDropTarget;

// ---- the scripted player
// A finger on the HUD's move bar, as a phone player steers: into the crowd, towards the middle of the
// enemies around it. While a window pauses the
// stage (a chest, a level-up offer) it lets go and taps the first button of the topmost window, as a
// player choosing would. It also lays gems up to kGems and, while measuring, calls a save point every
// kSaveEveryFrames frames with a preference changed (so the save writes both files).
// Its own steering and tapping are not the game's work: their allocations are not counted. The gems
// it lays and the saves it calls are (the drop manager and the save service do that work).

glm::vec2 ScreenCentre(engine::GameObject& go) {
    glm::vec2 c[4];
    engine::RectTransform::Of(go).GetScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

// A button over the whole of its window (a window's background, tapped to skip its animation), not one a
// player answers a window with while another is offered. Measured against the window it lies in, not the
// screen: on a screen with a notch or a banner the window keeps to the safe area, and its background with it.
bool CoversItsWindow(engine::Button& b) {
    glm::vec2 c[4];
    engine::RectTransform::Of(b.GetGameObject()).GetScreenCorners(c);
    glm::vec2 size = engine::UIScreen::Size();
    if (engine::Transform* parent = b.GetTransform().GetParent()) {
        glm::vec2 p[4];
        engine::RectTransform::Of(parent->GetGameObject()).GetScreenCorners(p);
        size = glm::min(size, p[2] - p[0]);
    }
    return c[2].x - c[0].x >= 0.9f * size.x && c[2].y - c[0].y >= 0.9f * size.y;
}

engine::Button* FirstButtonIn(engine::Transform& t, const std::vector<engine::Button*>& visible, bool backgrounds) {
    engine::GameObject& g = t.GetGameObject();
    if (!g.ActiveInHierarchy()) return nullptr;
    if (auto* b = g.GetComponent<engine::Button>())
        if (std::find(visible.begin(), visible.end(), b) != visible.end() && (backgrounds || !CoversItsWindow(*b)))
            return b;
    for (int i = 0; i < t.GetChildCount(); ++i)
        if (engine::Button* b = FirstButtonIn(*t.GetChild(i), visible, backgrounds)) return b;
    return nullptr;
}

class ScriptedPlayer final : public engine::ISystem {
public:
    static constexpr int64_t kSteerFinger = 7001;
    static constexpr int64_t kTapFinger = 7002;
    static constexpr int kTapInterval = 2;
    static constexpr float kCrowdRadius = 2.5f;

    explicit ScriptedPlayer(engine::InputSystem& input) : input(input) {}

    void Tick(engine::FramePhase) override {
        const bool counting = gCounting;
        gCounting = false;
        Act();
        gCounting = counting;
        if (layGems) LayGems();
        if (measuring && ++framesToSave >= kSaveEveryFrames) {
            framesToSave = 0;
            SavePoint();
        }
        gCounting = counting;
    }

    bool measuring = false;
    bool layGems = true;
    int gemsLaid = 0;
    int taps = 0;
    int pausedFrames = 0;
    std::vector<double> saveSeconds;

private:
    void Act() {
        if (tapDown) {
            input.InjectTouchUp(kTapFinger, tapAt);
            tapDown = false;
            return;
        }
        // A shell panel over the stage (the stage's opening message) or a window pausing it (a chest, a
        // level-up offer): the player lets go of the bar and answers it.
        nf::ShellNavigator* nav = nf::ShellNavigator::Instance();
        engine::GameObject* modal = nav ? nav->TopModal() : nullptr;
        const bool shellPanel = modal && modal->GetComponent<nf::ShellPanel>();
        if (shellPanel || !(engine::Time::GetTimeScale() > 0)) {
            ++pausedFrames;
            Release();
            if (++pausedFor % kTapInterval == 0) TapOfferedButton();
            return;
        }
        pausedFor = 0;
        nf::PlayerBehavior* player = nf::PlayerBehavior::Player();
        if (!player) return;
        const glm::vec2 p = nf::PlayerBehavior::CenterPosition();
        // Into the crowd: towards the middle of the enemies within kCrowdRadius, else the nearest enemy.
        glm::vec2 sum(0), nearest(1, 0);
        int crowd = 0;
        float best = 1e30f;
        if (nf::EnemiesSpawner* spawner = nf::StageController::EnemiesSpawner())
            for (const engine::WeakRef<nf::EnemyBehavior>& ref : spawner->Enemies())
                if (nf::EnemyBehavior* e = ref.Get(); e && e->IsAlive()) {
                    const glm::vec2 d = glm::vec2(e->GetTransform().GetPosition()) - p;
                    const float d2 = glm::dot(d, d);
                    if (d2 < kCrowdRadius * kCrowdRadius) {
                        sum += d;
                        ++crowd;
                    }
                    if (d2 < best) {
                        best = d2;
                        nearest = d;
                    }
                }
        const glm::vec2 to = crowd > 0 ? sum / static_cast<float>(crowd) : nearest;
        const float len = glm::length(to);
        Steer(len > 1e-4f ? to / len : glm::vec2(1, 0));
    }

    void Steer(glm::vec2 d) {
        auto* bar = dynamic_cast<nf::VariableJoystick*>(StageMoveBar());
        engine::OnScreenJoystick* stick = bar ? bar->Stick() : nullptr;
        if (!stick || !stick->GetGameObject().ActiveInHierarchy() || !stick->GetBackground()) {
            steerFailures++;
            return;
        }
        glm::vec2 corners[4];
        stick->GetBackground()->GetScreenCorners(corners);
        const float radius = 0.5f * std::abs(corners[2].x - corners[0].x);
        if (!fingerDown || !stick->IsPressed()) {
            if (fingerDown) input.InjectTouchUp(kSteerFinger, engine::UIScreen::ScreenToWindow(origin));
            origin = (corners[0] + corners[2]) * 0.5f;
            input.InjectTouchDown(kSteerFinger, engine::UIScreen::ScreenToWindow(origin));
            fingerDown = true;
            return;
        }
        input.InjectTouchMove(kSteerFinger, engine::UIScreen::ScreenToWindow(origin + d * radius * 1.25f));
    }

    void Release() {
        if (!fingerDown) return;
        input.InjectTouchUp(kSteerFinger, engine::UIScreen::ScreenToWindow(origin));
        fingerDown = false;
    }

    void TapOfferedButton() {
        nf::GamePanel* panel = nf::UIManager::Instance().IsRegistered<nf::GamePanel>()
                                   ? nf::UIManager::Instance().GetPanel<nf::GamePanel>()
                                   : nullptr;
        const engine::Button* pause = panel ? panel->pauseBtn : nullptr;
        seq.clear();
        visible.clear();
        engine::UISystem::BuildSequence(seq);
        engine::Button* topmost = nullptr;
        for (const engine::UISystem::Entry& e : seq) {
            if (!e.graphic || e.alpha < 0.01f || !e.raycastable || !e.graphic->GetRaycastTarget()) continue;
            engine::GameObject* h =
                engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(&e.graphic->GetGameObject());
            auto* b = h ? h->GetComponent<engine::Button>() : nullptr;
            if (!b || b == pause || !b->IsActiveAndEnabled() || !b->IsInteractable() || InAdvert(*b)) continue;
            visible.push_back(b);
            topmost = b;
        }
        if (!topmost) return;
        // The window the topmost button belongs to: the object right under its root canvas.
        engine::GameObject* window = &topmost->GetGameObject();
        for (engine::Transform* t = &window->GetTransform(); t; t = t->GetParent()) {
            engine::Canvas* c = t->GetGameObject().GetComponent<engine::Canvas>();
            if (c && c->IsRootCanvas()) break;
            window = &t->GetGameObject();
        }
        // Its first button, a screen-wide background only when nothing else is offered (the chest window's
        // background skips the reel; TAKE closes it).
        engine::Button* target = FirstButtonIn(window->GetTransform(), visible, false);
        if (!target) target = FirstButtonIn(window->GetTransform(), visible, true);
        if (!target) target = topmost;
        if (std::getenv("NIGHTFIELD_BENCH_PROBE")) {
            std::string chain;
            for (engine::Transform* t = &target->GetTransform(); t; t = t->GetParent())
                chain += t->GetGameObject().GetName() + "<";
            std::fprintf(stderr, "tap %s\n", chain.c_str());
        }
        tapAt = engine::UIScreen::ScreenToWindow(ScreenCentre(target->GetGameObject()));
        input.InjectTouchDown(kTapFinger, tapAt);
        tapDown = true;
        ++taps;
    }

    // The host's advert overlay has buttons too; a player answering a window does not tap those.
    static bool InAdvert(engine::Button& b) {
        for (engine::Transform* t = &b.GetTransform(); t; t = t->GetParent())
            if (t->GetGameObject().GetName() == "ADCanvas") return true;
        return false;
    }

    // Gems scattered around the player outside its magnet radius, mostly small ones as kills leave them.
    void LayGems() {
        nf::DropManager* drops = nf::StageController::DropManager();
        nf::PlayerBehavior* player = nf::PlayerBehavior::Player();
        if (!drops || !player) return;
        const glm::vec3 centre = player->GetTransform().GetPosition();
        const float inner = std::sqrt(player->MagnetRadiusSqr()) + 1.5f;
        for (int n = 0; n < kGemsLaidPerFrame && drops->DropsOnField() < kGems; ++n, ++gemIndex) {
            const float angle = static_cast<float>(gemIndex) * 2.39996f;  // golden angle: an even spread
            const float radius = inner + 14.f * std::sqrt(static_cast<float>(gemIndex % kGems) / kGems);
            const nf::DropType kind = gemIndex % 25 == 0  ? nf::DropType::BigGem
                                      : gemIndex % 5 == 0 ? nf::DropType::MediumGem
                                                          : nf::DropType::SmallGem;
            drops->Drop(kind, centre + glm::vec3(radius * std::cos(angle), radius * std::sin(angle), 0));
            ++gemsLaid;
        }
    }

    void SavePoint() {
        nf::ISaveManager* saves = nf::GameController::SaveManager();
        if (!saves) return;
        // Something the player changed since the last save (a setting, the coins shown in the shell).
        engine::Prefs::SetInt("BenchSavePoint", static_cast<int>(saveSeconds.size()) + 1);
        const double t0 = WallSeconds();
        saves->Save(true);
        saveSeconds.push_back(WallSeconds() - t0);
    }

public:
    int steerFailures = 0;

private:
    engine::InputSystem& input;
    bool fingerDown = false;
    glm::vec2 origin{0, 0};
    bool tapDown = false;
    glm::vec2 tapAt{0, 0};
    int pausedFor = 0;

    int framesToSave = 0;
    int gemIndex = 0;
    std::vector<engine::UISystem::Entry> seq;
    std::vector<engine::Button*> visible;
};
std::unique_ptr<ScriptedPlayer> gPlayer;

struct PhaseFigures {
    double median = 0, p99 = 0, mean = 0, max = 0;
    double kiloInstructionsMedian = -1;
    double allocsPerFrame = 0;
    int framesWithAllocs = 0;
    int alive = 0, gems = 0, kills = 0;
    // The scripted player's load.
    int touchingFrames = 0, damagedFrames = 0, pausedFrames = 0;
    long long pickUps = 0;
    double damage = 0;
    int magnets = 0, bombs = 0, chests = 0, taps = 0;
    // Rendering.
    double renderMedianUs = 0, copyMedianUs = 0;
    int drawCallsMedian = 0, drawCallsMax = 0, quadsMedian = 0;
    // The kernel (cap phase only), microseconds per enemy.
    double kernelUsPerEnemy = 0;
    double saveMedianMs = 0, saveMaxMs = 0;
    int saves = 0;
    bool measured = false;
};
PhaseFigures gEmpty, gCap, gActives;
int gActivesHeld = 0;
bool gStageReady = false;
std::string gSetUpError;
std::unique_ptr<EnemyKernel> gKernel;

// ---- the stage

// A crowd closing in lands dozens of contact hits in one frame, so the player gets a deep pool of HP
// once its abilities (a max-HP stat among them) are given, and is healed whenever it runs low.
constexpr float kPlayerMaxHPMultiplier = 1000;

void KeepPlayerAlive() {
    nf::PlayerBehavior* p = nf::PlayerBehavior::Player();
    if (p && p->HP() > 0 && p->HP() < p->MaxHP() * 0.5f) p->Heal(p->MaxHP());
}

// One frame of the run (kept out of line so a profiler can pick out the measured frames by name).
__attribute__((noinline)) void StageFrame() {
    KeepPlayerAlive();
    engine::Engine::Get().RunFrame();
}
__attribute__((noinline)) void CapFrame() { StageFrame(); }

// Every ability the preset gave at its last level (a build the offers can reach: no more actives and
// passives than the capacities hold; the endgame abilities stay at their one level).
void RaiseHeldAbilities(nf::AbilityManager& abilities) {
    for (const nf::AbilityType type : abilities.GetAquiredAbilityTypes()) {
        const std::shared_ptr<nf::AbilityData> data = abilities.GetAbilityData(type);
        if (!data || data->isEndgameAbility || data->LevelsCount() <= 0) continue;
        const int last = data->LevelsCount() - 1;
        while (abilities.GetAbilityLevel(type) < last)
            if (!abilities.UpgradeAbility(type)) break;
    }
}

// The stress scene: every active ability at its last level, those an evolution removed given back too.
// Returns how many actives are held.
int GiveEveryActive(nf::AbilityManager& abilities) {
    if (!abilities.abilitiesDatabase) return 0;
    int held = 0;
    for (const std::shared_ptr<nf::AbilityData>& data : abilities.abilitiesDatabase->abilities) {
        if (!data || !data->isActiveAbility || data->LevelsCount() <= 0) continue;
        const int last = data->LevelsCount() - 1;
        if (!abilities.IsAbilityAquired(data->type)) abilities.AddAbility(data, last);
        while (abilities.IsAbilityAquired(data->type) && abilities.GetAbilityLevel(data->type) < last)
            if (!abilities.UpgradeAbility(data->type)) break;
        if (abilities.IsAbilityAquired(data->type) && abilities.GetAbilityLevel(data->type) == last) ++held;
    }
    return held;
}

// The largest orthographic size any stage's timeline gives the camera (its camera clips' targets).
float LargestStageCameraSize() {
    float largest = 5.f;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::Asset("timelines"), ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string text, err;
        if (!engine::ReadFile(entry.path().string(), text, &err)) continue;
        const std::string key = "\"targetCameraSize\"";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
            const size_t colon = text.find(':', at + key.size());
            if (colon == std::string::npos) break;
            const float v = std::strtof(text.c_str() + colon + 1, nullptr);
            if (std::isfinite(v)) largest = std::max(largest, v);
        }
    }
    return largest;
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
    engine::Renderer* renderer = engine::Renderer::Current();
    if (!stage || !spawner || !drops || !abilities || !director || !renderer || !NullBackendOf()) {
        gSetUpError = "the stage scene lacks its controller, spawner, drops, abilities, timeline player or renderer";
        return false;
    }
    std::shared_ptr<engine::TimelineAsset> timeline;
    try {
        timeline = engine::TimelineAsset::Load(engine::Paths::Asset("data/presets/cap_timeline.json"));
    } catch (const engine::DataError& e) {
        gSetUpError = e.what();
        return false;
    }
    gDropTarget = std::make_unique<CountingDropTarget>(*drops);
    spawner->dropTarget = gDropTarget.get();
    spawner->enemiesCap = 0;  // the empty phase first
    director->SetAsset(timeline);
    director->SetTime(0);
    director->Play();
    RaiseHeldAbilities(*abilities);
    if (nf::PlayerBehavior* p = nf::PlayerBehavior::Player()) {
        p->RecalculateMaxHP(kPlayerMaxHPMultiplier);
        p->Heal(p->MaxHP());
    }
    if (nf::CameraManager* camera = nf::CameraManager::Instance()) camera->SetSize(LargestStageCameraSize());
    gTimedRenderer = std::make_unique<TimedRenderer>(*renderer);
    engine::Engine::Get().SetRenderer(gTimedRenderer.get());
    gPlayer = std::make_unique<ScriptedPlayer>(engine::InputSystem::Get());
    engine::Engine::Get().AddSystem(engine::FramePhase::LateUpdate, gPlayer.get(), 1000);
    gKernel = std::make_unique<EnemyKernel>();
    return true;
}

// Kernel steps, one per enemy frame, timed each; the player circles so the crowd follows it.
void KernelBlock(std::vector<double>& seconds, int steps) {
    static float t = 0;
    for (int i = 0; i < steps; ++i) {
        t += 1.f / 60;
        const double t0 = ThreadCpuSeconds();
        gKernel->Step(6.f * std::cos(t * 0.4f), 6.f * std::sin(t * 0.4f), 1.f / 60);
        seconds.push_back(ThreadCpuSeconds() - t0);
    }
}

void Measure(PhaseFigures& out, void (*frame)(), bool withKernel) {
    const int frames = MeasuredFrames();
    std::vector<double> ms, renderUs, copyUs, kernelSeconds;
    std::vector<int> drawCalls, quads;
    std::vector<long long> instructions;
    for (auto* v : {&ms, &renderUs, &copyUs}) v->reserve(frames);
    drawCalls.reserve(frames);
    quads.reserve(frames);
    instructions.reserve(frames);
    kernelSeconds.reserve(frames);
    CopyVertexSeconds(100000);  // its buffers, before the first measured frame
    const InstructionCounter counter;
    nf::DropManager* drops = nf::StageController::DropManager();
    nf::EnemiesSpawner* spawner = nf::StageController::EnemiesSpawner();
    engine::NullBackend* backend = NullBackendOf();
    const long long allocationsBefore = gAllocations;
    const int killsBefore = spawner->EnemiesDiedCounter();
    const CountingDropTarget dropsBefore = *gDropTarget;
    const int tapsBefore = gPlayer->taps, pausedBefore = gPlayer->pausedFrames;
    gPlayer->saveSeconds.clear();
    gPlayer->measuring = true;
    double total = 0;
    for (int block = 0; block < frames / kBlockFrames; ++block) {
        for (int f = 0; f < kBlockFrames; ++f) {
            const int onField = drops->DropsOnField();
            const long long droppedBefore = gDropTarget->dropped;
            const int laidBefore = gPlayer->gemsLaid;
            nf::PlayerBehavior* player = nf::PlayerBehavior::Player();
            KeepPlayerAlive();
            const float hp = player ? player->HP() : 0.f;
            const long long a = gAllocations;
            gCounting = true;
            const long long i0 = counter.Read();
            const double t0 = ThreadCpuSeconds();
            frame();
            const double dt = (ThreadCpuSeconds() - t0) * 1000.0;
            const long long i1 = counter.Read();
            gCounting = false;
            if (i0 >= 0 && i1 >= 0) instructions.push_back(i1 - i0);
            ms.push_back(dt);
            total += dt;
            if (gAllocations != a) ++out.framesWithAllocs;
            renderUs.push_back(gTimedRenderer->lastSeconds * 1e6);
            const engine::RenderStats& stats = backend->Stats();
            drawCalls.push_back(stats.drawCalls);
            quads.push_back(stats.quads);
            copyUs.push_back(CopyVertexSeconds(static_cast<size_t>(stats.quads)) * 1e6);
            if (player = nf::PlayerBehavior::Player(); player) {
                if (player->EnemiesInsideCount() >= kTouchingEnemies) ++out.touchingFrames;
                if (player->HP() < hp) {
                    ++out.damagedFrames;
                    out.damage += hp - player->HP();
                }
            }
            out.pickUps += onField + (gDropTarget->dropped - droppedBefore) + (gPlayer->gemsLaid - laidBefore) -
                           drops->DropsOnField();
            if (std::getenv("NIGHTFIELD_BENCH_PROBE") && dt > 1.8)
                std::fprintf(stderr, "slow frame %d: %.3f ms, %lld allocations, kills %d\n",
                             block * kBlockFrames + f, dt, gAllocations - a, spawner->EnemiesDiedCounter());
        }
        if (withKernel) KernelBlock(kernelSeconds, kBlockFrames);
        if (std::getenv("NIGHTFIELD_BENCH_PROBE"))
            if (nf::PlayerBehavior* p = nf::PlayerBehavior::Player()) {
                const glm::vec2 c = nf::PlayerBehavior::CenterPosition();
                int near[3] = {0, 0, 0};
                for (const auto& ref : spawner->Enemies())
                    if (nf::EnemyBehavior* e = ref.Get()) {
                        const glm::vec2 d = glm::vec2(e->GetTransform().GetPosition()) - c;
                        const float l = glm::length(d);
                        near[0] += l < 1; near[1] += l < 2; near[2] += l < 4;
                    }
                std::fprintf(stderr, "near %d %d %d\n", near[0], near[1], near[2]);
                nf::IJoystick* bar = StageMoveBar();
                nf::IInputManager* in = nf::GameController::InputManager();
                std::fprintf(stderr,
                             "block %d: player at %.2f %.2f hp %.0f/%.0f inside %d on field %d, timescale %.2f, "
                             "input %d, bar %.2f %.2f\n",
                             block, c.x, c.y, p->HP(), p->MaxHP(), p->EnemiesInsideCount(), drops->DropsOnField(),
                             engine::Time::GetTimeScale(), in ? static_cast<int>(in->ActiveInput()) : -1,
                             bar ? bar->Value().x : -9.f, bar ? bar->Value().y : -9.f);
            }
    }
    gPlayer->measuring = false;
    out.allocsPerFrame = static_cast<double>(gAllocations - allocationsBefore) / frames;
    out.mean = total / frames;
    out.max = *std::max_element(ms.begin(), ms.end());
    out.median = Median(ms);
    out.p99 = P99(ms);
    if (!instructions.empty()) out.kiloInstructionsMedian = static_cast<double>(Median(instructions)) / 1000.0;
    out.alive = spawner->AliveCount();
    out.kills = spawner->EnemiesDiedCounter() - killsBefore;
    out.gems = drops->DropsOnField();
    out.magnets = gDropTarget->magnets - dropsBefore.magnets;
    out.bombs = gDropTarget->bombs - dropsBefore.bombs;
    out.chests = gDropTarget->chests - dropsBefore.chests;
    out.taps = gPlayer->taps - tapsBefore;
    out.pausedFrames = gPlayer->pausedFrames - pausedBefore;
    out.renderMedianUs = Median(renderUs);
    out.copyMedianUs = Median(copyUs);
    out.drawCallsMedian = Median(drawCalls);
    out.drawCallsMax = *std::max_element(drawCalls.begin(), drawCalls.end());
    out.quadsMedian = Median(quads);
    if (!kernelSeconds.empty()) out.kernelUsPerEnemy = Median(kernelSeconds) * 1e6 / EnemyKernel::kCount;
    out.saves = static_cast<int>(gPlayer->saveSeconds.size());
    if (out.saves) {
        out.saveMedianMs = Median(gPlayer->saveSeconds) * 1000.0;
        out.saveMaxMs = *std::max_element(gPlayer->saveSeconds.begin(), gPlayer->saveSeconds.end()) * 1000.0;
    }
    out.measured = true;
}

// Drawn quad area over the view's area, over a block of frames after the measured ones (counting the
// area reads every vertex, so it stays out of the timed frames).
double gOverdraw = 0;
void MeasureOverdraw() {
    engine::NullBackend* backend = NullBackendOf();
    std::vector<double> ratio;
    backend->SetCountCoverage(true);
    for (int i = 0; i < kBlockFrames; ++i) {
        StageFrame();
        const glm::ivec4 view = engine::Renderer::ViewRect();
        ratio.push_back(backend->FrameCoverage() / std::max(1.0, static_cast<double>(view.z) * view.w));
    }
    backend->SetCountCoverage(false);
    gOverdraw = Median(ratio);
    if (std::getenv("NIGHTFIELD_BENCH_PROBE")) {
        std::fprintf(stderr, "batches of the last frame:");
        for (const engine::DrawBatch& b : backend->LastFrameBatches())
            std::fprintf(stderr, " [tex %u %s %u quads]", b.texture, b.blend == engine::BlendMode::Additive ? "add" : "alpha",
                         b.quadCount);
        std::fprintf(stderr, "\n");
    }
}

// The figures mean something only while the stage runs: not ended.
bool StageRunning(benchmark::State& state) {
    nf::StageController* c = nf::StageController::Instance();
    if (c && c->Outcome() == nf::StageOutcome::None) return true;
    state.SkipWithError("the stage ended during the run; its frames are not the stage at work");
    return false;
}

// The load the scripted player must have met at the cap; empty when it did.
std::string gLoadFailure;
std::string CheckLoad(const PhaseFigures& f) {
    const int frames = MeasuredFrames();
    const double seconds = frames / 60.0;
    std::string why;
    if (f.touchingFrames < kTouchingShare * frames)
        why += fmt::format("the player touched {} or more enemies on {} of {} frames (at least half needed); ",
                           kTouchingEnemies, f.touchingFrames, frames);
    if (f.pickUps < kPickUpsPerSecond * seconds)
        why += fmt::format("the player picked up {:.1f} drops a second (at least {} needed); ", f.pickUps / seconds,
                           kPickUpsPerSecond);
    if (f.damagedFrames == 0) why += "the player took no damage; ";
    if (gPlayer->steerFailures > 0) why += fmt::format("no move bar to steer with on {} frames; ", gPlayer->steerFailures);
    if (f.saves == 0) why += "no save point was measured; ";
    return why;
}

void Report(benchmark::State& state, const PhaseFigures& f) {
    state.counters["median_ms"] = f.median;
    state.counters["p99_ms"] = f.p99;
    state.counters["allocs_per_frame"] = f.allocsPerFrame;
    state.counters["alive"] = f.alive;
    state.counters["gems"] = f.gems;
    state.counters["kills"] = f.kills;
    state.counters["touching_frames"] = f.touchingFrames;
    state.counters["pickups"] = static_cast<double>(f.pickUps);
    state.counters["draw_calls"] = f.drawCallsMedian;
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
        Measure(gEmpty, StageFrame, false);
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
        Measure(gCap, CapFrame, true);
        gTraceLeft = 0;
        MeasureOverdraw();
    }
    if (!StageRunning(state)) gCap.measured = false;
    gLoadFailure = CheckLoad(gCap);
    if (!gLoadFailure.empty()) state.SkipWithError(gLoadFailure.c_str());
    Report(state, gCap);
}
BENCHMARK(BM_StageAtTheCap)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StageEveryActive(benchmark::State& state) {
    if (!gStageReady) {
        state.SkipWithError(gSetUpError.c_str());
        return;
    }
    for (auto _ : state) {
        nf::StageController::EnemiesSpawner()->enemiesCap = kEnemyCap;
        if (nf::AbilityManager* abilities = nf::StageController::AbilityManager()) gActivesHeld = GiveEveryActive(*abilities);
        for (int i = 0; i < kWarmUpFrames / 4; ++i) StageFrame();
        if (const char* trace = std::getenv("NIGHTFIELD_ALLOC_TRACE_ACTIVES")) gTraceLeft = std::atol(trace);
        Measure(gActives, CapFrame, false);
        gTraceLeft = 0;
    }
    if (!StageRunning(state)) gActives.measured = false;
    state.counters["held"] = gActivesHeld;
    Report(state, gActives);
}
BENCHMARK(BM_StageEveryActive)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the long run
// NIGHTFIELD_BENCH_SOAK_MINUTES=M: no benchmarks; the stage held at the cap for M minutes of 1/60 s
// frames, the resident set size printed after each minute.
long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string PauseReasons() {
    std::string all;
    for (const std::string& r : engine::PauseService::Reasons()) all += (all.empty() ? "" : ",") + r;
    return all.empty() ? "-" : all;
}

int Soak(int minutes) {
    nf::StageController::EnemiesSpawner()->enemiesCap = kEnemyCap;
    long atFive = 0;
    for (int m = 1; m <= minutes; ++m) {
        for (int i = 0; i < 3600; ++i) StageFrame();
        const long rss = ResidentKiB();
        if (m == 5) atFive = rss;
        nf::StageController* stage = nf::StageController::Instance();
        nf::PlayerBehavior* player = nf::PlayerBehavior::Player();
        nf::ShellNavigator* nav = nf::ShellNavigator::Instance();
        engine::GameObject* modal = nav ? nav->TopModal() : nullptr;
        std::printf("soak minute=%d rss_kib=%ld alive=%d gems=%d kills=%d timescale=%.2f outcome=%d hp=%.0f "
                    "modal=%s taps=%d pauses=%s\n",
                    m, rss, nf::StageController::EnemiesSpawner()->AliveCount(),
                    nf::StageController::DropManager()->DropsOnField(),
                    nf::StageController::EnemiesSpawner()->EnemiesDiedCounter(), engine::Time::GetTimeScale(),
                    stage ? static_cast<int>(stage->Outcome()) : -1, player ? player->HP() : -1.f,
                    modal ? modal->GetName().c_str() : "-", gPlayer ? gPlayer->taps : -1, PauseReasons().c_str());
        std::fflush(stdout);
    }
    if (atFive > 0 && minutes > 5)
        std::printf("SUMMARY stage_soak_rss_growth_pct=%.2f\n", (ResidentKiB() - atFive) * 100.0 / atFive);
    return 0;
}

// One core for the whole run (the save writer and the audio mixer share it with the frame, as on a
// phone's busy core): the one NIGHTFIELD_BENCH_CPU names, else the one this process started on.
void PinToOneCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    const char* want = std::getenv("NIGHTFIELD_BENCH_CPU");
    const int cpu = want ? std::atoi(want) : sched_getcpu();
    CPU_SET(cpu < 0 ? 0 : cpu, &set);
    if (sched_setaffinity(0, sizeof(set), &set) != 0) std::perror("bench_stage_cap: sched_setaffinity");
}

}  // namespace

int main(int argc, char** argv) {
    gMainThread = pthread_self();
    PinToOneCore();
    {  // the first backtrace loads its unwinder; not while counting
        void* frames[2];
        backtrace(frames, 2);
    }
    benchmark::Initialize(&argc, argv);
    gStageReady = SetUpStage();
    if (!gStageReady) std::fprintf(stderr, "bench_stage_cap: %s\n", gSetUpError.c_str());
    if (const char* soak = std::getenv("NIGHTFIELD_BENCH_SOAK_MINUTES"); soak && gStageReady) {
        const int code = Soak(std::atoi(soak));
        engine::Engine::Get().Shutdown();
        nf::ShutdownBackends();
        return code;
    }
    benchmark::RunSpecifiedBenchmarks();
    if (gCap.measured) {
        const PhaseFigures& c = gCap;
        std::printf("SUMMARY stage_cap_frame_ms_median=%.3f\n", c.median);
        std::printf("SUMMARY stage_cap_frame_ms_p99=%.3f\n", c.p99);
        std::printf("SUMMARY stage_cap_frame_ms_mean=%.3f\n", c.mean);
        std::printf("SUMMARY stage_cap_allocs_per_frame=%.2f\n", c.allocsPerFrame);
        std::printf("SUMMARY stage_cap_alive=%d\n", c.alive);
        std::printf("SUMMARY stage_cap_gems=%d\n", c.gems);
        std::printf("SUMMARY stage_cap_frames_allocating=%d\n", c.framesWithAllocs);
        if (c.kiloInstructionsMedian >= 0) std::printf("SUMMARY stage_cap_kinstr_median=%.0f\n", c.kiloInstructionsMedian);
        std::printf("SUMMARY stage_cap_draw_calls=%d\n", c.drawCallsMedian);
        std::printf("SUMMARY stage_cap_submit_vs_memcpy=%.1f\n", c.copyMedianUs > 0 ? c.renderMedianUs / c.copyMedianUs : 0.0);
        std::printf("SUMMARY stage_cap_save_frame_pct=%.2f\n", c.median > 0 ? c.saveMedianMs * 100.0 / c.median : 0.0);
        std::printf("SUMMARY stage_cap_overdraw=%.2f\n", gOverdraw);
        std::printf("SUMMARY stage_cap_touching_share=%.2f\n", static_cast<double>(c.touchingFrames) / MeasuredFrames());
        std::printf("SUMMARY stage_cap_pickups_per_s=%.1f\n", c.pickUps * 60.0 / MeasuredFrames());
        std::fprintf(stderr,
                     "bench_stage_cap: cap max %.3f ms over %d frames (%d paused), %d kills; %d frames with %d+ enemies "
                     "touching, %d frames with damage (%.0f HP), %lld pick-ups; dropped %d magnets, %d bombs, %d "
                     "chests; %d window taps\n",
                     c.max, MeasuredFrames(), c.pausedFrames, c.kills, c.touchingFrames, kTouchingEnemies,
                     c.damagedFrames, c.damage, c.pickUps, c.magnets, c.bombs, c.chests, c.taps);
        std::fprintf(stderr,
                     "bench_stage_cap: render %.1f us vs copy %.1f us of %d quads; draw calls median %d max %d; "
                     "%d saves, main thread %.3f ms median %.3f ms max; kernel %.4f us per enemy\n",
                     c.renderMedianUs, c.copyMedianUs, c.quadsMedian, c.drawCallsMedian, c.drawCallsMax, c.saves,
                     c.saveMedianMs, c.saveMaxMs, c.kernelUsPerEnemy);
        if (!gLoadFailure.empty()) std::fprintf(stderr, "bench_stage_cap: FAILED: %s\n", gLoadFailure.c_str());
    }
    if (gEmpty.measured) {
        std::printf("SUMMARY stage_empty_frame_ms_median=%.3f\n", gEmpty.median);
        if (gEmpty.kiloInstructionsMedian >= 0)
            std::printf("SUMMARY stage_empty_kinstr_median=%.0f\n", gEmpty.kiloInstructionsMedian);
        std::fprintf(stderr, "bench_stage_cap: empty p99 %.3f ms, %.2f allocs per frame\n", gEmpty.p99,
                     gEmpty.allocsPerFrame);
    }
    if (gActives.measured) {
        std::printf("SUMMARY stage_actives_frame_ms_median=%.3f\n", gActives.median);
        std::printf("SUMMARY stage_actives_frame_ms_p99=%.3f\n", gActives.p99);
        std::printf("SUMMARY stage_actives_allocs_per_frame=%.2f\n", gActives.allocsPerFrame);
        std::printf("SUMMARY stage_actives_held=%d\n", gActivesHeld);
        std::fprintf(stderr, "bench_stage_cap: every active: max %.3f ms, %d alive, %d frames allocating\n", gActives.max,
                     gActives.alive, gActives.framesWithAllocs);
    }
    if (gCap.measured && gEmpty.measured) {
        const double usPerEnemy = (gCap.median - gEmpty.median) * 1000.0 / kEnemyCap;
        std::printf("SUMMARY stage_cap_us_per_enemy=%.3f\n", usPerEnemy);
        if (gCap.kernelUsPerEnemy > 0)
            std::printf("SUMMARY stage_cap_us_per_enemy_vs_kernel=%.1f\n", usPerEnemy / gCap.kernelUsPerEnemy);
    }
    engine::Engine::Get().SetRenderer(gTimedRenderer ? &gTimedRenderer->inner : nullptr);
    engine::Engine::Get().RemoveSystem(gPlayer.get());
    engine::Engine::Get().Shutdown();
    nf::ShutdownBackends();
    benchmark::Shutdown();
    return gStageReady && gCap.measured && gEmpty.measured && gLoadFailure.empty() ? 0 : 1;
}
