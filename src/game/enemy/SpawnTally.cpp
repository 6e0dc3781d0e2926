/*
 * Adds up spawned enemies and their hit points, in total and in one bucket per minute of stage
 * time. Awake subscribes to the spawner on the same object, each spawn event ends in Record, and
 * Record asks the clock which bucket to use. The two per-minute vectors grow together and stay
 * equal in length; the report getters pad copies of them and leave the stored series alone.
 */
#include "game/enemy/SpawnTally.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/WeakRef.h"
#include "platform/timeline/PlayableDirector.h"

namespace nf {

namespace {

// Room kept for the per-minute series from the start: an hour, longer than any stage, so that a new
// minute of a run never allocates in the middle of a frame.
constexpr size_t kMinutesReserved = 60;

// A weak reference does not keep the tally alive.
engine::WeakRef<SpawnTally>& Slot() {
    static engine::WeakRef<SpawnTally> slot;
    return slot;
}

}  // namespace

// Both defaults look the director up on every call, so one that the spawner gets after
// construction is still found.
SpawnTally::SpawnTally()
    : clock([this] {
          engine::PlayableDirector* d = StageDirector();
          return d ? d->GetTime() : 0.0;
      }),
      stageLength([this] {
          engine::PlayableDirector* d = StageDirector();
          return d ? d->Duration() : 0.0;
      }) {}

engine::PlayableDirector* SpawnTally::StageDirector() {
    EnemiesSpawner* spawner = GetComponent<EnemiesSpawner>();
    return spawner ? spawner->Director() : nullptr;
}

SpawnTally::~SpawnTally() {
    // Cleared only when the slot still points here, so an older tally going away does not
    // unregister a newer one.
    if (Slot().Get() == this) Slot().Reset();
}

SpawnTally* SpawnTally::Instance() { return Slot().Get(); }

void SpawnTally::Awake() {
    Slot() = engine::WeakRef<SpawnTally>(this);
    countByMinute.reserve(kMinutesReserved);
    hpByMinute.reserve(kMinutesReserved);
    if (EnemiesSpawner* spawner = GetComponent<EnemiesSpawner>())
        spawner->onEnemySpawned.Subscribe(this, &SpawnTally::OnEnemySpawned);
    else
        engine::Log::Warning("SpawnTally: no EnemiesSpawner on \"{}\"; nothing is counted", GetGameObject().GetName());
}

void SpawnTally::OnDestroy() {
    if (EnemiesSpawner* spawner = GetComponent<EnemiesSpawner>())
        spawner->onEnemySpawned.Unsubscribe(this, &SpawnTally::OnEnemySpawned);
    if (Slot().Get() == this) Slot().Reset();
}

void SpawnTally::OnEnemySpawned(EnemyBehavior& enemy) { Record(enemy.MaxHP()); }

void SpawnTally::Record(float hp) {
    const double t = clock ? clock() : 0.0;
    // A time of 270 s falls in bucket 4. Zero and negative times go to bucket 0, since converting
    // a negative double to size_t is undefined.
    const size_t minute = t > 0 ? static_cast<size_t>(t / 60.0) : 0;
    // Skipped minutes are filled with zeros: a first spawn in minute 4 creates buckets 0 to 4.
    if (countByMinute.size() <= minute) {
        countByMinute.resize(minute + 1, 0);
        hpByMinute.resize(minute + 1, 0.0);
    }
    ++spawned;
    spawnedHP += hp;
    ++countByMinute[minute];
    hpByMinute[minute] += hp;
}

size_t SpawnTally::Minutes() const {
    const double length = stageLength ? stageLength() : 0.0;
    // A length of 61 s counts as 2 minutes. The finite test keeps an endless timeline from
    // reaching the integer cast.
    const size_t stageMinutes = std::isfinite(length) && length > 0 ? static_cast<size_t>(std::ceil(length / 60.0)) : 0;
    // Taking the larger value means the resize in the getters can only pad, never cut off recorded
    // minutes.
    return std::max(stageMinutes, countByMinute.size());
}

std::vector<int> SpawnTally::SpawnedPerMinute() const {
    std::vector<int> out = countByMinute;
    out.resize(Minutes(), 0);
    return out;
}

std::vector<double> SpawnTally::HPPerMinute() const {
    std::vector<double> out = hpByMinute;
    out.resize(Minutes(), 0.0);
    return out;
}

std::string SpawnTally::Join(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += fmt::format("{}{}", i ? "," : "", values[i]);
    return out;
}

// Each value is rounded on its own, so the printed figures may not add up exactly to SpawnedHP().
std::string SpawnTally::Join(const std::vector<double>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += fmt::format("{}{:.0f}", i ? "," : "", values[i]);
    return out;
}

}  // namespace nf
