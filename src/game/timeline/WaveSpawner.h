#pragma once
// IWaveSpawner: what the wave clips need of the stage's enemy spawner - place up to `amount` enemies of
// a type and say how many were placed (the enemy cap may cut a wave short; a wave never assumes the full
// amount). The stage's EnemiesSpawner is the one implementation; it installs itself as the current
// spawner when the stage initialises it and removes itself when it goes. Without a current spawner the
// wave clips spawn nothing.
#include <cstdint>
#include <functional>

namespace nf {

enum class EnemyType : int32_t;
class EnemyBehavior;
struct WaveOverride;

class IWaveSpawner {
public:
    using EnemyDiedCallback = std::function<void(EnemyBehavior&)>;
    virtual ~IWaveSpawner() = default;
    // onEnemyDied (may be empty) is kept for each placed enemy and called at most once per placed
    // enemy, when it dies, right after the spawner's own death handler.
    virtual int Spawn(EnemyType type, const WaveOverride& waveOverride, bool circularSpawn, int amount,
                      EnemyDiedCallback onEnemyDied) = 0;

    static IWaveSpawner* Current();
    static void SetCurrent(IWaveSpawner* spawner);
    // Clears the slot only when it still holds this spawner.
    static void ClearCurrent(IWaveSpawner* spawner);
};

}  // namespace nf
