#pragma once
// EnemiesSpawner: owns every living enemy of a stage.
//
// - Init(director) makes one pool per enemy type named "Enemy {type}" (Enemy Bat, ...), sized from the
//   wave clips' estimates: the largest per type, at most 100, 1 when negative, is how many may live at
//   once, and the pool is prepared with room for that many twice over (a starting size of twice the
//   estimate) - a killed enemy keeps its copy while it dissolves, and the waves replace it at once, so
//   each living enemy may have a dissolving one behind it. Sized so, a stage at its estimates makes no
//   copy while it runs unless replacements die faster than the dead dissolve (a pool still grows
//   then). Every type of a wave track gets a pool, so a wave spawn always finds one. It
//   also starts the kill counter (the saved count when the run is continued, 0 for a fresh run) and
//   installs itself as the waves' spawner.
// - When the director is given another timeline later, the next frame prepares the pools for it the
//   same way (pools only grow; types new to the stage get their pool).
// - Wave spawns place enemies just outside the view (or on a circle around the player when the wave asks
//   for it) at positions the field accepts, and stop at the enemy cap (500 living). Spawn reports how
//   many it placed.
// - Every frame one stride of the living list is checked for stragglers far behind the player's
//   direction of travel and moves them back in front of it. Entries without a wave override (summoned
//   enemies) and those whose wave disables the teleport are skipped - they do not end the pass.
// - The target queries (closest, random visible, in radius) skip enemies that are not alive: during a
//   wipe the dying ones are still listed until the wipe ends.
// - Every placed enemy is announced by onEnemySpawned once it is playing (the stage's spawn tally counts
//   them for the difficulty report).
// - A death counts a kill: stored in the stage record's EnemiesKilled and announced by onKillsChanged
//   (the in-stage screen shows it). The drop roll goes to the drop target when one is installed; until
//   the drop manager exists killed enemies drop nothing.
// - Bosses: GetBossData gives the boss record from bossfightDatabase; SpawnBoss makes a copy of the
//   record's boss template (not pooled, no Data, so the bomb and the revive blast spare it), places and
//   starts it and lists it with the enemies. A boss's death is heard by the spawner first: it leaves the
//   list, drops a chest (when the boss should and the stage says a chest could grant something), then a
//   magnet and a food, each within 1 unit of it, counts as a kill and as a boss killed; then the
//   caller's callback. A boss type without a record or template spawns nothing (an error is logged).
// The living list holds checked references: an enemy destroyed from outside is dropped when met.
// Lives with the stage scene; main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/enemy/IEnemyStage.h"
#include "game/vocabulary/BossType.h"
#include "game/timeline/WaveSpawner.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"

namespace engine {
class PlayableDirector;
}

namespace nf {

class BossfightDatabase;
struct BossfightData;
class EnemiesDatabase;
class StageSave;
struct EnemyDropData;
template <class T>
class PoolComponent;

// Where rolled drops go: the stage's drop manager implements it.
class IDropTarget {
public:
    virtual ~IDropTarget() = default;
    virtual bool CheckDropCooldown(int32_t dropType) = 0;
    virtual void Drop(int32_t dropType, glm::vec2 position) = 0;
};

class EnemiesSpawner : public engine::Component, public IWaveSpawner {
public:
    using EnemyDiedCallback = IWaveSpawner::EnemyDiedCallback;

    EnemiesSpawner();
    ~EnemiesSpawner() override;

    // Authoring.
    std::shared_ptr<const EnemiesDatabase> database;
    std::shared_ptr<const BossfightDatabase> bossfightDatabase;
    int enemiesCap = 500;
    bool isOffscreenTeleportEnabled = true;
    float diagonalDistanceMultiplier = 1.3f;
    float teleportConeSize = 0.8f;
    // Where the drop roll sends drops (nullptr: no drops).
    IDropTarget* dropTarget = nullptr;

    // The stage its enemies fight in (kept, not owned; nullptr: none): handed to every enemy it places and
    // to the living ones at once. The stage sets it, and clears it before it goes.
    void SetStage(IEnemyStage* enemyStage);

    void Init(engine::PlayableDirector* director);
    // The director given to Init (nullptr before, or once it is gone).
    engine::PlayableDirector* Director() const;

    // Wave spawn: places up to `amount` enemies; returns how many were placed.
    int Spawn(EnemyType type, const WaveOverride& waveOverride, bool circularSpawn, int amount,
              EnemyDiedCallback onEnemyDied) override;
    // One enemy at a position (summoning bosses); nullptr at the cap.
    EnemyBehavior* Spawn(EnemyType enemyType, glm::vec2 position, EnemyDiedCallback onEnemyDied = {});
    // The boss, placed and playing; nullptr (error logged) without a record or template.
    EnemyBehavior* SpawnBoss(BossType bossType, glm::vec2 spawnPosition, EnemyDiedCallback onBossDied);
    // The boss record (nullptr without a database or record).
    const BossfightData* GetBossData(BossType bossType) const;
    int BossesKilled() const { return bossesKilled; }

    EnemyBehavior* GetClosestEnemy(glm::vec2 point);
    EnemyBehavior* GetRandomVisibleEnemy();
    std::vector<EnemyBehavior*> GetEnemiesInRadius(glm::vec2 position, float radius);
    // The same, appended to out (a caller's buffer: no allocation once it has room).
    void GetEnemiesInRadius(glm::vec2 position, float radius, std::vector<EnemyBehavior*>& out);
    // Every tracked enemy dies at once without drops; each counts as a kill.
    void KillEveryEnemy();
    // Damages every living enemy but bosses; those it kills drop as usual and count as kills.
    void DealDamageToAllEnemies(float damage);

    int AliveCount() const { return static_cast<int>(enemies.size()); }
    int EnemiesDiedCounter() const { return enemiesDiedCounter; }
    const std::vector<engine::WeakRef<EnemyBehavior>>& Enemies() const { return enemies; }
    // The pool of a type, or nullptr (exposed for tests and the stage benchmark).
    PoolComponent<EnemyBehavior>* GetPool(EnemyType type) const;
    // Raised with the new count after every change of the kill counter.
    engine::Event<int> onKillsChanged;
    // Raised for every enemy placed (wave and single spawns, not bosses), after its Play(): its MaxHP is
    // the one it lives with. Observers (the stage's spawn tally) must not spawn or kill from it.
    engine::Event<EnemyBehavior&> onEnemySpawned;

    // The straggler pass's stride for a living count (1 .. 100): count / 20, at least 1.
    static int TeleportStride(int aliveCount);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    PoolComponent<EnemyBehavior>* EnsurePool(EnemyType type, int startingSize);
    // Pools for every wave track of the director's timeline, prepared for the clips' estimates.
    void PreparePools(const engine::PlayableDirector& director);
    glm::vec2 ChooseSpawnPosition(bool circularSpawn) const;
    void Place(EnemyBehavior& enemy, glm::vec2 position, EnemyDiedCallback onEnemyDied);
    void OnEnemyDied(EnemyBehavior& enemy);
    void OnBossDied(EnemyBehavior& boss);
    void RollDrops(EnemyBehavior& enemy, glm::vec2 position);
    void AddKills(int count);
    void TeleportStragglers();
    void SetDiedCallback(EnemyBehavior& enemy, EnemyDiedCallback callback);
    void CallDiedCallback(EnemyBehavior& enemy);

    struct DiedCallback {
        EnemyBehavior* enemy;  // compared only, never followed: the dying enemy comes with its death
        EnemyDiedCallback callback;
    };
    std::vector<DiedCallback> diedCallbacks;
    std::vector<EnemyDropData> dropScratch;

    void Unlist(EnemyBehavior& enemy);  // takes a dying enemy out of `enemies`
    std::vector<engine::WeakRef<EnemyBehavior>> enemies;
    int enemiesDiedCounter = 0;
    int bossesKilled = 0;
    std::map<int32_t, std::unique_ptr<PoolComponent<EnemyBehavior>>> enemyPools;
    engine::WeakRef<engine::PlayableDirector> director;
    const void* poolsPreparedFor = nullptr;  // the timeline the pools were last prepared for
    std::shared_ptr<StageSave> stageSave;
    IEnemyStage* stage = nullptr;
};

}  // namespace nf
