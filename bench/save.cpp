// Save costs: the main-thread part of a save (every live record flushed to JSON and the immutable
// snapshot made) and the writer part (MS-NRBF encoding, then the atomic write with fsync and rename),
// for a typical database (the eight records the game keeps) and for 1,000 records.
// Prints SUMMARY save_main_ms and save_worker_ms for the typical database.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "game/player/CharactersSave.h"
#include "game/save/CurrencySave.h"
#include "game/save/SaveDatabase.h"
#include "game/save/SerializationHelper.h"
#include "game/flow/StageSave.h"
#include "game/save/UpgradesSave.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace {

using namespace nf;

// Stand-ins shaped like the other modules' records (abilities, audio, vibration, input).
struct AbilitiesLike : SaveRecord<AbilitiesLike> {
    std::vector<int32_t> types{0, 100, 101, 1000}, levels{3, 1, 2, 0}, removed{7};
    // The visitor gets each field as an lvalue beside its string key, so one Describe can serve a
    // V that reads the fields and one that assigns them.
    template <class V>
    void Describe(V& v) {
        v("abilityTypes", types);
        v("abilityLevels", levels);
        v("removedAbilities", removed);
    }
};
struct AudioLike : SaveRecord<AudioLike> {
    float soundVolume = 0.8f, musicVolume = 0.55f;
    template <class V>
    void Describe(V& v) {
        v("soundVolume", soundVolume);
        v("musicVolume", musicVolume);
    }
};
// One type serves two records, since the Fixture asks for it under both "Vibration" and "Input".
struct FlagLike : SaveRecord<FlagLike> {
    bool enabled = true;
    int32_t choice = 2;
    template <class V>
    void Describe(V& v) {
        v("enabled", enabled);
        v("choice", choice);
    }
};

// A new database holding eight named records plus extraRecords more. Only stage and gold are kept
// as members, because Play changes them between flushes; the other records keep the values the
// constructor leaves them with.
struct Fixture {
    SaveDatabase db;
    std::shared_ptr<StageSave> stage;
    std::shared_ptr<CurrencySave> gold;
    explicit Fixture(int extraRecords) {
        db.Init();
        stage = db.GetSave<StageSave>("Stage");
        auto chars = db.GetSave<CharactersSave>("Characters");
        chars->AddBoughtCharacter(2);
        gold = db.GetSave<CurrencySave>("gold");
        auto up = db.GetSave<UpgradesSave>("Upgrades Save");
        up->Init();
        up->SetUpgradeLevel(UpgradeType::Armor, 2);
        up->SetUpgradeLevel(UpgradeType::Damage, 1);
        db.GetSave<AbilitiesLike>("Abilities Save");
        db.GetSave<AudioLike>("Audio");
        db.GetSave<FlagLike>("Vibration");
        db.GetSave<FlagLike>("Input");
        // The index goes into the key, so each extra record has its own name, and into the time,
        // so the values differ: record 10 holds 3.7.
        for (int i = 0; i < extraRecords; ++i) {
            auto s = db.GetSave<StageSave>(engine::TextHash("record " + std::to_string(i)));
            s->SetTime(float(i) * 0.37f);
        }
    }
    // What changes between two saves in a stage: the timer, experience, kills, gold.
    void Play(int frame) {
        // Frame 120 gives 2 seconds. Experience below wraps every 97 frames and stays within 0 to
        // 48: frame 100 gives 1.5.
        stage->SetTime(float(frame) / 60.0f);
        stage->SetXP(float(frame % 97) * 0.5f);
        stage->SetEnemiesKilled(frame);
        gold->Deposit(1);
    }
};

// These stay 0 when a filter leaves out the typical benchmarks, and main then prints 0.0000.
double gMainMs = 0, gWorkerMs = 0;
std::string gDir;

// The library may call this several times while it settles on an iteration count. Each call builds
// its own Fixture and overwrites out, so the last run's mean stands.
void Main(benchmark::State& state, int extra, double* out) {
    Fixture f(extra);
    int frame = 0;
    double total = 0;
    for (auto _ : state) {
        // Play runs before t0, so its cost is left out of total, though the library's own timing
        // of the loop includes it.
        f.Play(++frame);
        const auto t0 = std::chrono::steady_clock::now();
        f.db.Flush();
        benchmark::DoNotOptimize(f.db.LastFlushed().get());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    if (out) *out = total / double(state.iterations());
}

// Flush runs once, outside the timing, and must precede LastFlushed; every iteration then writes
// that same snapshot under the same name.
void Worker(benchmark::State& state, int extra, double* out) {
    Fixture f(extra);
    f.db.Flush();
    auto snapshot = f.db.LastFlushed();
    double total = 0;
    std::string error;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!SerializationHelper::SerializePersistent(*snapshot, "game_save", &error)) state.SkipWithError(error.c_str());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    if (out) *out = total / double(state.iterations());
}

void BM_SaveMainTypical(benchmark::State& s) { Main(s, 0, &gMainMs); }
void BM_SaveWorkerTypical(benchmark::State& s) { Worker(s, 0, &gWorkerMs); }
// 992 extra records and the Fixture's eight make 1,000. The null out keeps this run from touching
// the summary figures.
void BM_SaveMain1000(benchmark::State& s) { Main(s, 1000 - 8, nullptr); }
void BM_SaveWorker1000(benchmark::State& s) { Worker(s, 1000 - 8, nullptr); }

BENCHMARK(BM_SaveMainTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWorkerTypical)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveMain1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWorker1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/nightfield-bench-save-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    gDir = tmpl;
    // Set before the benchmarks run, so the path is in place when the first Fixture is built.
    engine::Paths::SetPersistentDataPath(gDir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // With the error_code overload a failed removal does not throw, and the figures below are
    // still printed.
    std::filesystem::remove_all(gDir, ec);
    std::printf("SUMMARY save_main_ms=%.4f\n", gMainMs);
    std::printf("SUMMARY save_worker_ms=%.4f\n", gWorkerMs);
    return 0;
}
