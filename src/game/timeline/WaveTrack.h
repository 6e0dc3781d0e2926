#pragma once
// Wave tracks and the three wave clip kinds. Every clip of a wave track spawns enemies of the track's
// type through the stage's spawner (IWaveSpawner): bursts at even intervals (BurstWave), a steady stream
// (ContinuousWave) or a number kept alive (MaintainWave). Times are clip-local seconds.
//
// State is initialised once per clip behaviour, the first time the clip begins playing, and kept from
// then on: re-entering the clip after a pause (a boss fight pauses and resumes the director) continues
// where the wave was instead of replaying it. When playing starts part-way into a clip (a continued
// stage, a preset start time), the wave is initialised as if it had run up to that point without
// spawning what lies before it: earlier bursts are dropped, the stream continues from that time, and a
// maintain wave fills up to its count at once (that is its state "now").
// Every wave counts only the enemies the spawner reports as placed (the enemy cap can cut a wave short).
//
// Track data: { "enemyType": "Bat" }. Clip data (every member optional, defaults in brackets):
//   all waves: "circularSpawn" [false], "waveOverride" { "useDamageOverride", "damageOverride",
//     "useHPOverride", "hpOverride", "useSpeedOverride", "speedOverride", "useDropOverride",
//     "dropOverride": [{"dropType": "SmallGem", "chance": 100}], "disableOffscreenTeleport" } [all off];
//   BurstWave: "enemiesCount" [1], "burstCount" [1]; ContinuousWave: "continuousSpawnPerSecond" [1];
//   MaintainWave: "enemiesCount" [1]. Counts and rates must be 0 or more.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/vocabulary/EnemyType.h"
#include "game/vocabulary/WaveOverride.h"
#include "game/timeline/WaveSpawner.h"
#include "platform/timeline/Timeline.h"

namespace nf {

class WaveTrack : public engine::TrackAsset {
public:
    EnemyType enemyType = EnemyType::Pumpkin;
    void Load(const engine::DataNode& data) override;
    void OnBuildClip(engine::ClipAsset& asset) override;
};

class WaveAsset : public engine::ClipAsset {
public:
    nf::EnemyType EnemyType = nf::EnemyType::Pumpkin;  // copied from the track when the clip is built
    nf::WaveOverride waveOverride;
    bool circularSpawn = false;

    // Estimate of the enemies one clip spawns, only used to size the enemy pools. The continuous wave's
    // estimate depends on the clip's length (EnemiesCountFor); EnemiesCount() asks with the asset's own
    // default duration, which is infinite, giving the lowest int.
    virtual int EnemiesCountFor(double clipDuration) const = 0;
    int EnemiesCount() const { return EnemiesCountFor(DefaultDuration()); }

    void Load(const engine::DataNode& data) override;

protected:
    // Reads the members every wave has, allowing the kind's own on top.
    void LoadCommon(const engine::DataNode& data, std::initializer_list<std::string_view> own);
};

class WaveBehavior : public engine::ClipBehaviour {
public:
    nf::EnemyType EnemyType = nf::EnemyType::Pumpkin;
    int EnemiesCount = 0;
    nf::WaveOverride WaveOverride;
    bool CircularSpawn = false;
    bool initialised = false;
    int spawned = 0;  // enemies this clip has placed so far

    void OnBehaviourPlay(const engine::ClipFrameInfo& info) override;
    void ProcessFrame(const engine::ClipFrameInfo& info) override;

protected:
    // First play: `startTime` is the clip-local time before which nothing is to be spawned (0 when the
    // playhead entered the clip, the start point when playing started part-way).
    virtual void Initialise(double startTime, double duration) = 0;
    virtual void Tick(double time, double duration) = 0;
    int SpawnEnemies(int amount, IWaveSpawner::EnemyDiedCallback onEnemyDied = {});

public:
    // Copies the asset's values (the clip is being built).
    void CopyFrom(const WaveAsset& asset, double clipDuration);
};

// ---- burst
class BurstWave : public WaveAsset {
public:
    int enemiesCount = 1;
    int burstCount = 1;
    int EnemiesCountFor(double) const override { return static_cast<int>(static_cast<float>(enemiesCount) * 1.2f); }
    void Load(const engine::DataNode& data) override;
    std::unique_ptr<engine::ClipBehaviour> CreateBehaviour(const engine::TimelineClip& clip,
                                                           engine::TrackAsset& track) override;
};

class BurstWaveBehavior : public WaveBehavior {
public:
    struct Burst {
        double time;
        int count;
    };
    int BurstCount = 1;
    std::vector<Burst> bursts;

protected:
    void Initialise(double startTime, double duration) override;
    void Tick(double time, double duration) override;
};

// ---- continuous
class ContinuousWave : public WaveAsset {
public:
    float continuousSpawnPerSecond = 1;
    int EnemiesCountFor(double clipDuration) const override;
    void Load(const engine::DataNode& data) override;
    std::unique_ptr<engine::ClipBehaviour> CreateBehaviour(const engine::TimelineClip& clip,
                                                           engine::TrackAsset& track) override;
};

class ContinuousWaveBehavior : public WaveBehavior {
public:
    float ContinuousSpawnPerSecond = 1;
    double spawnRate = 1;
    double lastSpawnTime = -1;

protected:
    void Initialise(double startTime, double duration) override;
    void Tick(double time, double duration) override;
};

// ---- maintain
class MaintainWave : public WaveAsset {
public:
    int enemiesCount = 1;
    int EnemiesCountFor(double) const override { return enemiesCount; }
    void Load(const engine::DataNode& data) override;
    std::unique_ptr<engine::ClipBehaviour> CreateBehaviour(const engine::TimelineClip& clip,
                                                           engine::TrackAsset& track) override;
};

class MaintainWaveBehavior : public WaveBehavior {
public:
    MaintainWaveBehavior();
    ~MaintainWaveBehavior() override;
    MaintainWaveBehavior(const MaintainWaveBehavior&) = delete;
    MaintainWaveBehavior& operator=(const MaintainWaveBehavior&) = delete;

    int keepAliveCount = -1;
    int AliveEnemiesCounter() const;

    // The alive counter lives in a slot table, not in the behaviour: the death callbacks of the enemies
    // it spawned may outlive the behaviour (a rebuilt graph), so they hold a {slot, generation} handle
    // that reads as gone once the behaviour is. The handle is small and plain, so the callback made of
    // it is copied for every placed enemy without allocating.
    struct CounterHandle {
        uint32_t slot = 0;
        uint32_t generation = 0;
    };

protected:
    void Initialise(double startTime, double duration) override;
    void Tick(double time, double duration) override;

private:
    CounterHandle counter;
};

void RegisterWaveKinds();

}  // namespace nf
