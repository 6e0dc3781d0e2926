#pragma once
// SpawnTally: counts what the stage's spawner puts on the field, for the difficulty report of headless
// runs - how many enemies and how many hit points (their MaxHP as they spawn: stage multiplier and wave
// overrides included), in total and per minute of stage time.
//
// - Lives on the spawner's object and listens to its onEnemySpawned from its creation step; without a
//   spawner on the object it counts nothing (and says so once).
// - Stage time is the time of the director the spawner plays (a preset start at 4:30 counts in the fifth
//   minute), read through the clock, which tests may replace. Minute m holds the spawns at times in [60m, 60m + 60).
// - PerMinute series are padded with zeros to the stage's length in whole minutes (rounded up), so a
//   run that ends early still reports every minute of the stage; a spawn after the last minute (never
//   with the authored timelines) lengthens the series.
// Class-wide: the last tally whose creation step ran is Instance() until it is destroyed.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class PlayableDirector;
}

namespace nf {

class EnemyBehavior;

class SpawnTally : public engine::Component {
public:
    using Clock = std::function<double()>;

    SpawnTally();
    ~SpawnTally() override;

    static SpawnTally* Instance();

    // Seconds into the stage; the default reads the spawner's director (0 without one).
    Clock clock;
    // The stage's length in seconds, for padding the series; the default reads the director's timeline.
    Clock stageLength;

    void Record(float hp);

    int Spawned() const { return spawned; }
    double SpawnedHP() const { return spawnedHP; }
    std::vector<int> SpawnedPerMinute() const;
    std::vector<double> HPPerMinute() const;

    // "a,b,c" - the report's form of a series (hit points rounded to whole numbers).
    static std::string Join(const std::vector<int>& values);
    static std::string Join(const std::vector<double>& values);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnEnemySpawned(EnemyBehavior& enemy);
    size_t Minutes() const;
    engine::PlayableDirector* StageDirector();

    int spawned = 0;
    double spawnedHP = 0;
    std::vector<int> countByMinute;
    std::vector<double> hpByMinute;
};

}  // namespace nf
