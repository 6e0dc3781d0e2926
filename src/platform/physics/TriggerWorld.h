#pragma once
// TriggerWorld: the trigger detector under the collider components - proxies, a uniform-grid broad
// phase, exact overlap tests and the begin/end difference between two steps. Knows nothing of scene
// objects: Physics2D feeds it the current placement of every collider before each step.
//
// Broad phase: "lists per interacting layer pair". For each pair of layers that meet, the more
// crowded layer is entered into a hashed uniform grid, one list per (cell, layer), built each step by a
// counting sort; every proxy of the other layer looks up only those lists in the cells its bounds
// cover. Enemies crowding the player therefore cost enemy x player tests, never enemy x enemy. A pair
// seen in several cells is kept only in the cell of the lower-left corner of the overlap of the two
// bounds, so no pair set is needed. A proxy covering more than maxCellsPerCollider cells (a huge field)
// is kept off the grid and tested against every proxy under the same layer filter.
//
// Guarantees:
// - The grid finds exactly the pairs that the brute-force all-pairs pass finds (same filter, same tests).
// - Two proxies with the same owner never pair (one object's colliders do not touch each other).
// - Began()/Ended() after Step(): contacts new since / lost since the previous step, sorted by pair.
//   A proxy marked with Restart() (its collider was switched off, maybe on again, between steps)
//   ends every contact it had and begins again those it still has.
// - DestroyProxy removes the proxy's contacts at once and names the partners, so a reused slot never
//   inherits a contact.
// - Steady state allocates nothing: every buffer keeps its capacity between steps.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/TriggerShape.h"

namespace engine {

using ProxyId = uint32_t;
inline constexpr ProxyId kNullProxy = 0xFFFFFFFFu;

struct TriggerPair {
    ProxyId a;  // a < b
    ProxyId b;
    bool operator==(const TriggerPair&) const = default;
};

enum class BroadPhaseKind { Grid, BruteForce };

class TriggerWorld {
public:
    static constexpr uint32_t kMaxProxies = 1u << 17;

    TriggerWorld();
    void Configure(const PhysicsSettings& settings);
    const LayerMatrix& Layers() const { return layers; }

    // owner: identity of the scene object (pairs within one owner are skipped); user: caller's data.
    // Returns kNullProxy when kMaxProxies are in use.
    ProxyId CreateProxy(const void* owner, void* user);
    // Drops the proxy and its contacts; the partners it was touching are appended to endedPartners.
    void DestroyProxy(ProxyId id, std::vector<ProxyId>* endedPartners = nullptr);

    void SetShape(ProxyId id, const TriggerShape& shape, int layer);
    void SetActive(ProxyId id, bool active);
    bool IsActive(ProxyId id) const;
    // The proxy's contacts end at the next step and begin anew if it still overlaps then.
    void Restart(ProxyId id);
    void* GetUser(ProxyId id) const;
    const TriggerShape& GetShape(ProxyId id) const;

    void Step(BroadPhaseKind kind = BroadPhaseKind::Grid);
    const std::vector<TriggerPair>& Began() const { return began; }
    const std::vector<TriggerPair>& Ended() const { return ended; }
    const std::vector<TriggerPair>& Contacts() const { return contacts; }

    // The overlapping pairs of the current placement, sorted (no events; for tests and benchmarks).
    void FindOverlaps(BroadPhaseKind kind, std::vector<TriggerPair>& out);

    // Counters of the last FindOverlaps, for benchmarks.
    struct Stats { uint32_t gridEntries = 0, scanned = 0, candidateTests = 0, largeProxies = 0; };
    const Stats& LastStats() const { return stats; }

private:
    // Per-proxy data in two arrays: what every pass over the proxies reads (compact), and the rest.
    enum Flags : uint8_t { kUsed = 1, kActive = 2, kRestart = 4, kLarge = 8 };
    struct Hot {
        Aabb2 bounds;
        const void* owner = nullptr;
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // cells covered, during the current search
        uint8_t layer = 0;
        uint8_t flags = 0;
    };
    struct Cold {
        TriggerShape shape;
        void* user = nullptr;
    };

    // What the grid search learns about the layers before it enters any proxy.
    struct GridPlan {
        std::array<uint32_t, kPhysicsLayerCount> count{};         // active proxies per layer
        std::array<uint32_t, kPhysicsLayerCount> cellsOfLayer{};  // cells they cover (large ones aside)
        std::array<uint32_t, kPhysicsLayerCount> queryMask{};     // per layer: the built layers it looks up
        uint32_t buildLayers = 0;                                 // bit l: layer l is entered into the grid
        uint32_t entries = 0;                                     // cells entered in all
    };

    void FindGrid(std::vector<TriggerPair>& out);
    void PlaceOnGrid(GridPlan& plan);
    void PlanLayers(GridPlan& plan);
    void BuildCellLists(const GridPlan& plan);
    void QueryCells(const GridPlan& plan, std::vector<TriggerPair>& out);
    void QueryLayer(uint32_t id, uint32_t layer, std::vector<TriggerPair>& out);
    void TestLargeProxies(std::vector<TriggerPair>& out);
    void FindBrute(std::vector<TriggerPair>& out);
    void TestPair(uint32_t p, uint32_t q, std::vector<TriggerPair>& out);
    void SortPairs(std::vector<TriggerPair>& pairs);
    int32_t CellOf(float v) const;
    uint32_t BucketOf(int32_t cx, int32_t cy, uint32_t layer) const;

    // One proxy in one cell; carries what the inner loop reads so that it walks memory in order.
    // Buckets may share cells through the hash: the bounds test throws out most strangers, and the
    // rare pair reported twice that way is removed after sorting.
    struct CellEntry {
        Aabb2 bounds;
        int32_t x0, y0;  // the proxy's lower-left cell
        uint32_t proxy, layer;
    };

    LayerMatrix layers = LayerMatrix::AllInteract();
    float cellSize = 1.0f;
    float invCellSize = 1.0f;
    int maxCells = 64;

    std::vector<Hot> hot;
    std::vector<Cold> cold;
    std::vector<ProxyId> restarted;
    std::vector<ProxyId> freeIds;
    std::vector<uint32_t> activeIds;
    std::vector<CellEntry> cellEntries;  // grouped by bucket
    std::vector<uint32_t> bucketStart;     // bucket b holds cellEntries[bucketStart[b], bucketStart[b+1])
    std::vector<uint32_t> bucketFill;
    uint32_t bucketMask = 0;
    std::vector<uint32_t> largeIds;
    std::vector<TriggerPair> contacts;  // sorted
    std::vector<TriggerPair> next;
    std::vector<TriggerPair> sortScratch;
    std::vector<uint32_t> sortCount;
    std::vector<TriggerPair> began;
    std::vector<TriggerPair> ended;
    Stats stats;
};

}  // namespace engine
