#pragma once
// DropManager: the stage's pick-ups - one pool per drop kind, placement, the least interval between two
// drops of a kind, and collection.
//
// - Init() makes a pool "Drop_<kind name>" (e.g. "Drop_SmallGem") of 100 prepared copies per database
//   record, in record order, and sets every kind's last drop time to 0 (so a kind with a cooldown of c
//   cannot drop in the first c seconds of game time).
// - CheckDropCooldown(kind): the kind's dropCooldown <= game time - its last drop time.
// - Drop(kind, position) takes a copy, inits it with the record, places it and lists it as lying on the
//   field; the kind's last drop time becomes now.
// - Collection by radius, every frame (also while paused; flights then wait for game time): one drop in
//   three of the list is looked at per frame, in turn, so each drop is seen every third frame. A drop whose
//   squared 3D distance to the player is <= the player's MagnetRadiusSqr leaves the list and flies to the
//   player's centre point (following it) over 0.25 s with back-in easing; on arrival it takes effect
//   (OnPickedUp). Every kind is collected this way, magnet-affected or not.
// - PickUpAllDrop() (a magnet): every magnet-affected drop leaves the list at once, in order; they start
//   flying ten per frame, the first ten one frame later, each over 0.4 s. Drops not affected by magnets
//   stay where they are. Drops already flying are in no list and are never collected twice.
// - RollDrop / RollDrops: the enemy drop roll for the spawner - skip a chance of 0, draw u in [0, 1]; when
//   chance >= u x 100 and the cooldown allows it, drop at the position plus a random point in a disc of
//   radius 0.2. Each entry is rolled on its own, so one enemy can leave several drops.
// - The field holds about kMaxDropsOnField drops, lying or flying to the player (a magnet sets thousands
//   flying for seconds; counting only those lying would let the pools grow by as many again meanwhile):
//   a drop placed on a full field first makes room.
//   In a window of kMergeWindow entries over the older half of the list (moving on at every merge, so
//   merges spread over the field), of the drops that only carry an amount (a gem's experience, a coin's
//   gold) the one farthest from the player (of the kind being placed when there is one, so its copy is
//   reused) adds its worth to the next farthest of its group (any gem, any coin) and goes back to its
//   pool; the new drop lies where it fell. Nothing is lost, what the player
//   sees drop near it is there to pick up, the pools stop growing, and a long run keeps its memory flat.
// The enemies' drop roll lives in the spawner, which calls CheckDropCooldown and Drop through its
// IDropTarget; Init installs this manager in the spawner it is given unless the scene wired one.
// Needs: a DropDatabase (constructor or field) and, for collection, the stage's player (IProgressionStage,
// handed over by the stage; the run's answers without one).
// Class-wide: the last created manager is Instance() until it is destroyed.
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "game/enemy/EnemiesSpawner.h"
#include "game/progression/DropBehavior.h"
#include "game/progression/DropData.h"
#include "game/progression/ProgressionStage.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/WeakRef.h"

namespace nf {

class DropManager : public engine::Component, public IDropTarget {
public:
    static constexpr int kPoolStartingSize = 100;
    static constexpr float kRadiusFlightSeconds = 0.25f;
    static constexpr float kMagnetFlightSeconds = 0.4f;
    static constexpr int kMagnetDropsPerFrame = 10;
    static constexpr float kDropScatterRadius = 0.2f;
    static constexpr int kMaxDropsOnField = 4000;
    static constexpr int kMergeWindow = 16;

    DropManager() = default;
    explicit DropManager(std::shared_ptr<const DropDatabase> database) : database(std::move(database)) {}
    ~DropManager() override;

    static DropManager* Instance();

    // Also becomes `spawner`'s drop target when the scene gave it none.
    void Init(EnemiesSpawner* spawner = nullptr);

    // The stage the drops are picked up in (kept, not owned; nullptr: RunProgression()).
    IProgressionStage* stage = nullptr;
    IProgressionStage& Progression() const;
    bool CheckDropCooldown(DropType dropType) const;
    // The spawner's drop roll (IDropTarget): the same, by the kind's number, placed at z 0.
    bool CheckDropCooldown(int32_t dropType) override { return CheckDropCooldown(static_cast<DropType>(dropType)); }
    void Drop(int32_t dropType, glm::vec2 position) override {
        Drop(static_cast<DropType>(dropType), glm::vec3(position, 0));
    }
    // The placed drop, or nullptr when the kind has no pool (logged).
    DropBehavior* Drop(DropType dropType, glm::vec3 position);
    void PickUpAllDrop();

    // One roll of the enemy drop table; true when something dropped.
    bool RollDrop(DropType dropType, float chance, glm::vec3 position);
    // Rolls every entry of a table whose entries have `dropType` and `chance` (EnemyDropData); returns
    // how many dropped.
    template <class Entries>
    int RollDrops(const Entries& entries, glm::vec3 position) {
        int dropped = 0;
        for (const auto& entry : entries)
            dropped += RollDrop(static_cast<DropType>(entry.dropType), static_cast<float>(entry.chance), position) ? 1 : 0;
        return dropped;
    }

    // Drops lying on the field, in drop order (flying ones are not listed).
    int DropsOnField() const { return static_cast<int>(dropList.size()); }
    const std::vector<engine::WeakRef<DropBehavior>>& DropList() const { return dropList; }
    // Copies out of their pools, lying or flying to the player (what the field's limit bounds).
    int CopiesOut() const { return copiesOut; }
    void OnCopyReturned() { --copiesOut; }
    // The kind's pool, or nullptr.
    PoolComponent<DropBehavior>* GetPool(DropType dropType) const;
    float LastTimeDropped(DropType dropType) const;

    std::shared_ptr<const DropDatabase> database;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void FlyToPlayer(DropBehavior& drop, float duration);
    // Makes room on a full field: one far amount-carrying drop adds its worth to another far one of its
    // group and goes back to its pool.
    void MergeFarDrops(DropType placing);
    engine::Routine MagnetRoutine();

    std::unordered_map<DropType, std::unique_ptr<PoolComponent<DropBehavior>>> dropPools;
    std::unordered_map<DropType, float> lastTimeDropped;
    std::vector<engine::WeakRef<DropBehavior>> dropList;
    std::vector<engine::WeakRef<DropBehavior>> reached;  // this frame's drops inside the magnet radius (kept for its memory)
    int startIndex = 0;
    size_t mergeCursor = 0;  // where the next merge looks in dropList
    int copiesOut = 0;
    engine::WeakRef<EnemiesSpawner> installedIn;  // the spawner this manager made itself the target of
};

}  // namespace nf
