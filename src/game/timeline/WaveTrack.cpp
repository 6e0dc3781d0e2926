#include "game/timeline/WaveTrack.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/core/DataFile.h"
#include "platform/timeline/Timeline.h"

namespace nf {

// [SECTION] the current spawner

namespace {
// Returns a reference to the pointer, so the same function serves reading and assigning. The slot
// does not own the spawner, which must be cleared from it before it is destroyed.
IWaveSpawner*& CurrentSpawner() {
    static IWaveSpawner* spawner = nullptr;
    return spawner;
}

int ReadCount(const engine::DataNode& data, std::string_view key, int def) {
    auto n = data.Optional(key);
    return n ? n->Int(0, 1000000) : def;
}

// Enemies per second of a continuous wave.
float ReadNonNegative(const engine::DataNode& data, std::string_view key, float def) {
    auto n = data.Optional(key);
    return n ? n->Float(0, 1000) : def;
}

// An override of an enemy's damage, hit points or speed: 0 or more (it replaces the authored number).
float ReadOverrideValue(const engine::DataNode& data, std::string_view key, double max) {
    auto n = data.Optional(key);
    return n ? n->Float(0, max) : 0.0f;
}

WaveOverride ReadWaveOverride(const engine::DataNode& n) {
    n.AllowOnly({"useDamageOverride", "damageOverride", "useHPOverride", "hpOverride", "useSpeedOverride",
                 "speedOverride", "useDropOverride", "dropOverride", "disableOffscreenTeleport"});
    WaveOverride o;
    o.useDamageOverride = n.Get("useDamageOverride", false);
    o.damageOverride = ReadOverrideValue(n, "damageOverride", engine::datalimits::kAmount);
    o.useHPOverride = n.Get("useHPOverride", false);
    o.hpOverride = ReadOverrideValue(n, "hpOverride", engine::datalimits::kAmount);
    if (o.useHPOverride && o.hpOverride <= 0) n["hpOverride"].Fail("a positive HP when useHPOverride is set");
    o.useSpeedOverride = n.Get("useSpeedOverride", false);
    o.speedOverride = ReadOverrideValue(n, "speedOverride", engine::datalimits::kSpeed);
    o.useDropOverride = n.Get("useDropOverride", false);
    if (auto drops = n.Optional("dropOverride")) o.dropOverride = ReadDropTable(*drops);
    o.disableOffscreenTeleport = n.Get("disableOffscreenTeleport", false);
    return o;
}
}  // namespace

IWaveSpawner* IWaveSpawner::Current() { return CurrentSpawner(); }
void IWaveSpawner::SetCurrent(IWaveSpawner* spawner) { CurrentSpawner() = spawner; }
void IWaveSpawner::ClearCurrent(IWaveSpawner* spawner) {
    // The comparison matters when spawners overlap: if a new one was installed before the old one
    // goes, the old one's call leaves the new one in place.
    if (CurrentSpawner() == spawner) CurrentSpawner() = nullptr;
}

// [SECTION] track and common clip data

void WaveTrack::Load(const engine::DataNode& data) {
    data.AllowOnly({"enemyType"});
    enemyType = ReadEnemyType(data["enemyType"]);
}

void WaveTrack::OnBuildClip(engine::ClipAsset& asset) {
    // Clips that are not waves are left untouched.
    if (auto* wave = dynamic_cast<WaveAsset*>(&asset)) wave->EnemyType = enemyType;
}

void WaveAsset::Load(const engine::DataNode& data) { LoadCommon(data, {}); }

void WaveAsset::LoadCommon(const engine::DataNode& data, std::initializer_list<std::string_view> own) {
    std::vector<std::string_view> keys = {"circularSpawn", "waveOverride"};
    keys.insert(keys.end(), own.begin(), own.end());
    // The allowed keys are the common ones plus the kind's own, so they are joined at run time and
    // checked here.
    for (const std::string& key : data.Keys()) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == key;
        if (!known) data[key].FailMessage("unknown member \"" + key + "\" of a " + Kind() + " clip");
    }
    circularSpawn = data.Get("circularSpawn", false);
    if (auto o = data.Optional("waveOverride")) waveOverride = ReadWaveOverride(*o);
}

void WaveBehavior::CopyFrom(const WaveAsset& asset, double clipDuration) {
    EnemyType = asset.EnemyType;
    // A virtual call, so the number depends on the kind: an estimate for bursts and streams, the
    // authored count for a maintain wave.
    EnemiesCount = asset.EnemiesCountFor(clipDuration);
    WaveOverride = asset.waveOverride;
    CircularSpawn = asset.circularSpawn;
}

void WaveBehavior::OnBehaviourPlay(const engine::ClipFrameInfo& info) {
    if (initialised) return;  // resumed: carry on where the wave was
    initialised = true;
    // A previousTime of 0 or less becomes 0, so nothing is skipped; a previousTime of 12 makes the
    // wave leave out what was due before 12 s.
    Initialise(info.previousTime > 0 ? info.previousTime : 0.0, info.duration);
}

void WaveBehavior::ProcessFrame(const engine::ClipFrameInfo& info) {
    if (!initialised) return;
    Tick(info.time, info.duration);
}

int WaveBehavior::SpawnEnemies(int amount, IWaveSpawner::EnemyDiedCallback onEnemyDied) {
    IWaveSpawner* spawner = IWaveSpawner::Current();
    // The continuous wave calls this on frames with nothing due, and those calls end here with
    // amount 0.
    if (!spawner || amount <= 0) return 0;
    const int placed = spawner->Spawn(EnemyType, WaveOverride, CircularSpawn, amount, std::move(onEnemyDied));
    // Adds what was placed, not what was asked for, since the spawner may place fewer.
    spawned += placed;
    return placed;
}

// [SECTION] burst

void BurstWave::Load(const engine::DataNode& data) {
    // A key read below must also be in this list, or LoadCommon rejects it as unknown.
    LoadCommon(data, {"enemiesCount", "burstCount"});
    enemiesCount = ReadCount(data, "enemiesCount", enemiesCount);
    burstCount = ReadCount(data, "burstCount", burstCount);
}

std::unique_ptr<engine::ClipBehaviour> BurstWave::CreateBehaviour(const engine::TimelineClip& clip,
                                                                  engine::TrackAsset&) {
    auto b = std::make_unique<BurstWaveBehavior>();
    b->CopyFrom(*this, clip.duration);
    // The burst size is the authored count, not the pool estimate.
    b->EnemiesCount = enemiesCount;
    b->BurstCount = burstCount;
    return b;
}

void BurstWaveBehavior::Initialise(double startTime, double duration) {
    bursts.clear();
    for (int i = 0; i < BurstCount; ++i) {
        // Three bursts in 30 s fall at 0, 10 and 20; a start at 12 keeps only the one at 20. With
        // a BurstCount of 0 the loop does not run, so there is no division by zero.
        const double t = duration / BurstCount * i;
        // A burst fires once the clip time is past its time; one before the start point lies in the past.
        if (t >= startTime) bursts.push_back({t, EnemiesCount});
    }
}

void BurstWaveBehavior::Tick(double time, double) {
    size_t fired = 0;
    // The list is in time order, so the scan stops at the first burst not yet due. A long frame
    // can fire several, each as its own request.
    while (fired < bursts.size() && time > bursts[fired].time) {
        SpawnEnemies(bursts[fired].count);
        ++fired;
    }
    // Dropping the fired bursts leaves only those still to come, which is what lets a resumed clip
    // carry on without repeating any.
    if (fired) bursts.erase(bursts.begin(), bursts.begin() + static_cast<std::ptrdiff_t>(fired));
}

// [SECTION] continuous

int ContinuousWave::EnemiesCountFor(double clipDuration) const {
    // Converting an infinite or NaN double to int is undefined, so it is caught first.
    if (!std::isfinite(clipDuration)) return INT_MIN;
    const double estimate = clipDuration * continuousSpawnPerSecond * 0.5;
    // Half of rate times length: 60 s at 3 per second gives 90. The limit is tested before the
    // cast because an out-of-range conversion is undefined.
    return estimate >= INT_MAX ? INT_MAX : static_cast<int>(estimate);
}

void ContinuousWave::Load(const engine::DataNode& data) {
    LoadCommon(data, {"continuousSpawnPerSecond"});
    continuousSpawnPerSecond = ReadNonNegative(data, "continuousSpawnPerSecond", continuousSpawnPerSecond);
}

std::unique_ptr<engine::ClipBehaviour> ContinuousWave::CreateBehaviour(const engine::TimelineClip& clip,
                                                                       engine::TrackAsset&) {
    auto b = std::make_unique<ContinuousWaveBehavior>();
    b->CopyFrom(*this, clip.duration);
    b->ContinuousSpawnPerSecond = continuousSpawnPerSecond;
    return b;
}

void ContinuousWaveBehavior::Initialise(double startTime, double) {
    if (ContinuousSpawnPerSecond <= 0) {
        spawnRate = 0;
        return;
    }
    // Despite its name this is the gap between spawns in seconds: 4 per second gives 0.25.
    spawnRate = 1.0 / ContinuousSpawnPerSecond;
    // One gap before 0, so the first spawn is due as soon as the clip time passes 0.
    lastSpawnTime = -spawnRate;
    // As if the stream had run up to the start point: the spawns due by then are not made.
    if (startTime > 0) {
        // With a gap of 0.25, a start at 1.1 gives ceil(4.4) - 1 = 4, so the last spawn counts as
        // 1.0 and the next is due at 1.25. A start at exactly 1.0 gives 3, so the spawn at 1.0 is
        // still made.
        const double skipped = std::ceil(startTime / spawnRate) - 1;
        if (skipped > 0) lastSpawnTime = skipped * spawnRate;
        while (startTime > lastSpawnTime + spawnRate) lastSpawnTime += spawnRate;  // rounding guard
    }
}

void ContinuousWaveBehavior::Tick(double time, double) {
    // A gap of 0 marks a stream that is switched off; without this return the loop below would
    // never end.
    if (spawnRate <= 0) return;
    int due = 0;
    // Moves on by whole gaps, so the remainder carries over to the next frame. With a last spawn
    // at 1.0 and a gap of 0.25, time 1.6 makes two due and leaves lastSpawnTime at 1.5. Enemies
    // the spawner does not place are not asked for again.
    while (time > lastSpawnTime + spawnRate) {
        lastSpawnTime += spawnRate;
        ++due;
    }
    // A long frame spawns everything it skipped, in one request (the cap may cut it).
    SpawnEnemies(due);
}

// [SECTION] maintain

void MaintainWave::Load(const engine::DataNode& data) {
    LoadCommon(data, {"enemiesCount"});
    enemiesCount = ReadCount(data, "enemiesCount", enemiesCount);
}

std::unique_ptr<engine::ClipBehaviour> MaintainWave::CreateBehaviour(const engine::TimelineClip& clip,
                                                                     engine::TrackAsset&) {
    auto b = std::make_unique<MaintainWaveBehavior>();
    b->CopyFrom(*this, clip.duration);
    return b;
}

namespace {

// The generation starts at 1, so a default handle, whose generation is 0, does not match a fresh
// slot.
struct CounterSlot {
    int alive = 0;
    uint32_t generation = 1;
    bool used = false;
};
// Main thread only, like the timeline. Grows with the number of maintain clips alive at once.
std::vector<CounterSlot>& CounterSlots() {
    static std::vector<CounterSlot> slots;
    return slots;
}

// The pointer goes into the vector and is valid only until the table grows, which constructing
// another maintain behaviour can cause. Keep the handle, not the pointer.
CounterSlot* Resolve(MaintainWaveBehavior::CounterHandle h) {
    std::vector<CounterSlot>& slots = CounterSlots();
    if (h.slot >= slots.size()) return nullptr;
    CounterSlot& s = slots[h.slot];
    return s.used && s.generation == h.generation ? &s : nullptr;
}

}  // namespace

MaintainWaveBehavior::MaintainWaveBehavior() {
    std::vector<CounterSlot>& slots = CounterSlots();
    auto free = std::find_if(slots.begin(), slots.end(), [](const CounterSlot& s) { return !s.used; });
    // Takes the iterator insert returns, as growing the vector invalidates the old one.
    if (free == slots.end()) free = slots.insert(slots.end(), CounterSlot{});
    free->used = true;
    free->alive = 0;
    // The generation is kept from the slot's last release: slot 0 freed at generation 1 is handed
    // out again as 2, so old handles do not reach the new counter.
    counter = {static_cast<uint32_t>(free - slots.begin()), free->generation};
}

MaintainWaveBehavior::~MaintainWaveBehavior() {
    if (CounterSlot* s = Resolve(counter)) {
        s->used = false;
        ++s->generation;  // the handles still held by living enemies' callbacks now read as gone
    }
}

int MaintainWaveBehavior::AliveEnemiesCounter() const {
    const CounterSlot* s = Resolve(counter);
    return s ? s->alive : 0;
}

void MaintainWaveBehavior::Initialise(double, double) {
    keepAliveCount = EnemiesCount;
    if (CounterSlot* s = Resolve(counter)) s->alive = 0;
}

void MaintainWaveBehavior::Tick(double, double) {
    CounterSlot* s = Resolve(counter);
    if (!s || s->alive >= keepAliveCount) return;
    const CounterHandle handle = counter;
    // Asks only for the shortfall: with 10 to keep and 7 alive it requests 3. If 2 are placed the
    // count becomes 9 and the next tick asks for 1. An enemy that dies during the call lowers the
    // count before the placed number is added, and the sum still comes out right.
    const int placed = SpawnEnemies(keepAliveCount - s->alive, [handle](EnemyBehavior&) {
        // Still heard after the clip has ended (nothing is spawned then), and harmless once the
        // behaviour itself is gone.
        if (CounterSlot* c = Resolve(handle)) --c->alive;
    });
    // Spawning may not touch the slot table (no behaviour is made or destroyed inside it), but look
    // the slot up again rather than rely on that.
    if (CounterSlot* after = Resolve(counter)) after->alive += placed;
}

// These names are what timeline data refers to, so renaming one here stops existing data from
// finding its class.
void RegisterWaveKinds() {
    using engine::TimelineRegistry;
    TimelineRegistry::RegisterTrack<WaveTrack>("WaveTrack");
    TimelineRegistry::RegisterClip<BurstWave>("BurstWave");
    TimelineRegistry::RegisterClip<ContinuousWave>("ContinuousWave");
    TimelineRegistry::RegisterClip<MaintainWave>("MaintainWave");
}

}  // namespace nf
