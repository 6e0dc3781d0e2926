#include "platform/physics/TriggerWorld.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr int32_t kCellHalf = 1 << 20;  // cell coordinates are clamped to +-2^20

// Puts the lower id first, so 9 meeting 4 and 4 meeting 9 both give {4, 9} and compare equal.
inline TriggerPair MakePair(uint32_t p, uint32_t q) { return p < q ? TriggerPair{p, q} : TriggerPair{q, p}; }

// The first id fills the high half, so comparing keys orders by a, then by b.
inline uint64_t PairKey(const TriggerPair& p) { return (static_cast<uint64_t>(p.a) << 32) | p.b; }
inline bool PairLess(const TriggerPair& x, const TriggerPair& y) { return PairKey(x) < PairKey(y); }

inline bool Finite(const Aabb2& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
}

}  // namespace

TriggerWorld::TriggerWorld() = default;

void TriggerWorld::Configure(const PhysicsSettings& settings) {
    layers = settings.layers;
    // The comparison is false for NaN as well, which then falls back to 1.
    cellSize = settings.cellSize > 0 ? settings.cellSize : 1.0f;
    invCellSize = 1.0f / cellSize;
    maxCells = std::max(1, settings.maxCellsPerCollider);
}

int32_t TriggerWorld::CellOf(float v) const {
    // Floor, not truncation, keeps cells equally wide across zero: with cell size 2, v = 5 gives
    // cell 2 and v = -1 gives cell -1, not 0.
    float c = std::floor(v * invCellSize);
    // Clamping comes before the cast because converting an out-of-range float to an integer is
    // undefined. The negated test sends NaN to the lowest cell too.
    if (!(c >= static_cast<float>(-kCellHalf))) return -kCellHalf;
    if (c > static_cast<float>(kCellHalf - 1)) return kCellHalf - 1;
    return static_cast<int32_t>(c);
}

inline uint32_t TriggerWorld::BucketOf(int32_t cx, int32_t cy, uint32_t layer) const {
    // Unsigned arithmetic wraps by definition, so negative cells hash without overflow trouble.
    // Different cells or layers may land in one bucket; readers must check the entries themselves.
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(cy) * 0x85EBCA77u + (h << 6) + (h >> 2);
    h ^= (layer + 1u) * 0xC2B2AE3Du;
    // Folds high bits into the low ones, which are all that the mask keeps.
    h ^= h >> 15;
    return h & bucketMask;
}

// ---- proxies

ProxyId TriggerWorld::CreateProxy(const void* owner, void* user) {
    ProxyId id;
    if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
    } else {
        if (hot.size() >= kMaxProxies) return kNullProxy;
        id = static_cast<ProxyId>(hot.size());
        hot.emplace_back();
        cold.emplace_back();
    }
    hot[id] = Hot{};
    hot[id].owner = owner;
    // Without kActive the new proxy takes no part in a search until SetActive turns it on.
    hot[id].flags = kUsed;
    cold[id] = Cold{};
    cold[id].user = user;
    return id;
}

void TriggerWorld::DestroyProxy(ProxyId id, std::vector<ProxyId>* endedPartners) {
    if (id >= hot.size() || !(hot[id].flags & kUsed)) return;
    auto involves = [id](const TriggerPair& pr) { return pr.a == id || pr.b == id; };
    if (endedPartners) {
        for (const TriggerPair& pr : contacts)
            if (involves(pr)) endedPartners->push_back(pr.a == id ? pr.b : pr.a);
    }
    // Erasing this way keeps the remaining contacts in order, which the merge in Step needs. The
    // event lists are purged too, so a reused id cannot appear in events of the old proxy.
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(), involves), contacts.end());
    began.erase(std::remove_if(began.begin(), began.end(), involves), began.end());
    ended.erase(std::remove_if(ended.begin(), ended.end(), involves), ended.end());
    hot[id] = Hot{};
    cold[id] = Cold{};
    freeIds.push_back(id);
}

void TriggerWorld::SetShape(ProxyId id, const TriggerShape& shape, int layer) {
    if (id >= hot.size() || !(hot[id].flags & kUsed)) return;
    cold[id].shape = shape;
    // The bounds are cached here, so a moved shape needs another SetShape call before the search
    // sees it.
    hot[id].bounds = shape.Bounds();
    // A layer outside 0..31 is stored as 0, which keeps later array indexes and shifts in range.
    hot[id].layer = static_cast<uint8_t>(layer >= 0 && layer < kPhysicsLayerCount ? layer : 0);
}

void TriggerWorld::SetActive(ProxyId id, bool active) {
    if (id >= hot.size() || !(hot[id].flags & kUsed)) return;
    // A proxy switched off keeps its contacts until the next Step, where the search skips it and
    // they end.
    if (active) hot[id].flags |= kActive;
    else hot[id].flags &= static_cast<uint8_t>(~kActive);
}

bool TriggerWorld::IsActive(ProxyId id) const {
    return id < hot.size() && (hot[id].flags & (kUsed | kActive)) == (kUsed | kActive);
}

void TriggerWorld::Restart(ProxyId id) {
    if (id >= hot.size() || !(hot[id].flags & kUsed) || (hot[id].flags & kRestart)) return;
    // The flag also keeps the id from being listed twice; Step clears both flag and list.
    hot[id].flags |= kRestart;
    restarted.push_back(id);
}

void* TriggerWorld::GetUser(ProxyId id) const { return id < cold.size() ? cold[id].user : nullptr; }

// The id is not checked here and must come from CreateProxy. The reference can dangle once a later
// CreateProxy grows the array.
const TriggerShape& TriggerWorld::GetShape(ProxyId id) const { return cold[id].shape; }

// ---- search

void TriggerWorld::FindOverlaps(BroadPhaseKind kind, std::vector<TriggerPair>& out) {
    out.clear();
    stats = Stats{};
    activeIds.clear();
    // Walking the slots in order leaves activeIds ascending.
    for (uint32_t i = 0, n = static_cast<uint32_t>(hot.size()); i < n; ++i) {
        const Hot& h = hot[i];
        // A shape with a NaN or infinite placement cannot be placed on the grid; it touches nothing.
        if ((h.flags & (kUsed | kActive)) == (kUsed | kActive) && Finite(h.bounds)) activeIds.push_back(i);
    }
    if (kind == BroadPhaseKind::Grid) FindGrid(out);
    else FindBrute(out);
    SortPairs(out);
}

// Counting sort on the first id, then insertion sort of the few partners of each: the pairs of a
// crowd come out in no useful order and a comparison sort would cost more than the whole search.
void TriggerWorld::SortPairs(std::vector<TriggerPair>& pairs) {
    const size_t n = pairs.size();
    if (n < 2) return;
    sortCount.assign(hot.size() + 1, 0);
    // Counting one slot higher makes sortCount[a] the start of group a after the running sum.
    for (const TriggerPair& p : pairs) ++sortCount[p.a + 1];
    for (size_t i = 1; i < sortCount.size(); ++i) sortCount[i] += sortCount[i - 1];
    sortScratch.resize(n);
    for (const TriggerPair& p : pairs) sortScratch[sortCount[p.a]++] = p;
    // Pairs {4,9} {2,7} {4,5} arrive here as {2,7} {4,9} {4,5}; only {4,5} moves, one place down.
    // An entry never leaves its group, since earlier groups have smaller first ids.
    for (size_t i = 1; i < n; ++i) {
        TriggerPair v = sortScratch[i];
        size_t j = i;
        while (j > 0 && PairLess(v, sortScratch[j - 1])) {
            sortScratch[j] = sortScratch[j - 1];
            --j;
        }
        sortScratch[j] = v;
    }
    // Equal pairs are neighbours only after sorting, so this must come last.
    sortScratch.erase(std::unique(sortScratch.begin(), sortScratch.end()), sortScratch.end());
    pairs.swap(sortScratch);
}

void TriggerWorld::TestPair(uint32_t p, uint32_t q, std::vector<TriggerPair>& out) {
    const Hot& P = hot[p];
    const Hot& Q = hot[q];
    // A null owner matches nobody, so proxies without an owner can still pair with each other. The
    // layer filter is left to the caller.
    if (P.owner && P.owner == Q.owner) return;
    if (!P.bounds.Overlaps(Q.bounds)) return;
    ++stats.candidateTests;
    if (ShapesOverlap(cold[p].shape, cold[q].shape)) out.push_back(MakePair(p, q));
}

void TriggerWorld::FindBrute(std::vector<TriggerPair>& out) {
    const size_t n = activeIds.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t p = activeIds[i];
        uint32_t mask = layers.Mask(hot[p].layer);
        if (!mask) continue;
        for (size_t j = i + 1; j < n; ++j) {
            uint32_t q = activeIds[j];
            // Checking one side's mask is enough because the matrix is symmetric.
            if ((mask >> hot[q].layer) & 1u) TestPair(p, q, out);
        }
    }
}

// The grid search, in five steps: place every proxy on the grid, choose which layers are entered and
// which look them up, enter them, look them up cell by cell, and test the proxies too large for it.
void TriggerWorld::FindGrid(std::vector<TriggerPair>& out) {
    GridPlan plan;
    PlaceOnGrid(plan);
    PlanLayers(plan);
    BuildCellLists(plan);
    QueryCells(plan, out);
    TestLargeProxies(out);
}

// Cell ranges and layer populations; proxies covering too many cells are kept off the grid.
void TriggerWorld::PlaceOnGrid(GridPlan& plan) {
    largeIds.clear();
    for (uint32_t id : activeIds) {
        Hot& p = hot[id];
        p.x0 = CellOf(p.bounds.min.x);
        p.x1 = CellOf(p.bounds.max.x);
        p.y0 = CellOf(p.bounds.min.y);
        p.y1 = CellOf(p.bounds.max.y);
        int64_t cells = (static_cast<int64_t>(p.x1) - p.x0 + 1) * (static_cast<int64_t>(p.y1) - p.y0 + 1);
        ++plan.count[p.layer];
        if (cells > maxCells) {
            p.flags |= kLarge;
            largeIds.push_back(id);
        } else {
            plan.cellsOfLayer[p.layer] += static_cast<uint32_t>(cells);
        }
    }
}

// Who builds lists and who looks them up: for each interacting pair of layers the more crowded layer is
// entered into the grid and the other one queries it; a layer meeting itself does both.
void TriggerWorld::PlanLayers(GridPlan& plan) {
    for (int a = 0; a < kPhysicsLayerCount; ++a) {
        if (!plan.count[static_cast<size_t>(a)]) continue;
        const uint32_t mask = layers.Mask(a);
        for (int b = a; b < kPhysicsLayerCount; ++b) {
            if (!((mask >> b) & 1u) || !plan.count[static_cast<size_t>(b)]) continue;
            int build = plan.count[static_cast<size_t>(b)] >= plan.count[static_cast<size_t>(a)] ? b : a;
            int query = build == b ? a : b;
            plan.buildLayers |= 1u << build;
            plan.queryMask[static_cast<size_t>(query)] |= 1u << build;
        }
    }
    uint32_t total = 0;
    for (int l = 0; l < kPhysicsLayerCount; ++l)
        if ((plan.buildLayers >> l) & 1u) total += plan.cellsOfLayer[static_cast<size_t>(l)];
    plan.entries = total;
    stats.gridEntries = total;
    stats.largeProxies = static_cast<uint32_t>(largeIds.size());
}

// Counting sort of the built layers' cells into buckets of (cell, layer).
void TriggerWorld::BuildCellLists(const GridPlan& plan) {
    const uint32_t total = plan.entries;
    uint32_t tableSize = 64;
    while (tableSize < 2 * total) tableSize <<= 1;
    bucketMask = tableSize - 1;
    bucketStart.assign(tableSize + 1, 0);
    for (uint32_t id : activeIds) {
        const Hot& p = hot[id];
        if ((p.flags & kLarge) || !((plan.buildLayers >> p.layer) & 1u)) continue;
        for (int32_t y = p.y0; y <= p.y1; ++y)
            for (int32_t x = p.x0; x <= p.x1; ++x) ++bucketStart[BucketOf(x, y, p.layer) + 1];
    }
    for (uint32_t b = 0; b < tableSize; ++b) bucketStart[b + 1] += bucketStart[b];
    cellEntries.resize(total);
    bucketFill.assign(bucketStart.begin(), bucketStart.end() - 1);
    for (uint32_t id : activeIds) {
        const Hot& p = hot[id];
        if ((p.flags & kLarge) || !((plan.buildLayers >> p.layer) & 1u)) continue;
        for (int32_t y = p.y0; y <= p.y1; ++y)
            for (int32_t x = p.x0; x <= p.x1; ++x)
                cellEntries[bucketFill[BucketOf(x, y, p.layer)]++] = {p.bounds, p.x0, p.y0, id, p.layer};
    }
}

// Queries: each proxy looks up, cell by cell, the lists of the layers it meets.
void TriggerWorld::QueryCells(const GridPlan& plan, std::vector<TriggerPair>& out) {
    for (uint32_t id : activeIds) {
        const Hot& P = hot[id];
        uint32_t targets = (P.flags & kLarge) ? 0u : plan.queryMask[P.layer];
        while (targets) {
            const uint32_t layer = static_cast<uint32_t>(__builtin_ctz(targets));
            targets &= targets - 1;
            QueryLayer(id, layer, out);
        }
    }
}

// One proxy against the entries of one layer in every cell it covers.
inline void TriggerWorld::QueryLayer(uint32_t id, uint32_t layer, std::vector<TriggerPair>& out) {
    const Hot& P = hot[id];
    const bool sameLayer = layer == P.layer;
    for (int32_t y = P.y0; y <= P.y1; ++y) {
        for (int32_t x = P.x0; x <= P.x1; ++x) {
            const uint32_t bucket = BucketOf(x, y, layer);
            const uint32_t end = bucketStart[bucket + 1];
            stats.scanned += end - bucketStart[bucket];
            for (uint32_t e = bucketStart[bucket]; e < end; ++e) {
                const CellEntry& entry = cellEntries[e];
                // One combined test instead of a chain of branches: in a crowd most entries fail one of
                // them at random, and mispredicted branches would cost more than the arithmetic.
                const bool hit =
                    (entry.layer == layer) & (!sameLayer | (entry.proxy > id)) &
                    (P.bounds.min.x <= entry.bounds.max.x) & (entry.bounds.min.x <= P.bounds.max.x) &
                    (P.bounds.min.y <= entry.bounds.max.y) & (entry.bounds.min.y <= P.bounds.max.y) &
                    // Both proxies cover every cell of their overlap: keep the pair only in the cell of
                    // the overlap's lower-left corner.
                    (std::max(P.x0, entry.x0) == x) & (std::max(P.y0, entry.y0) == y);
                if (!hit || (P.owner && P.owner == hot[entry.proxy].owner)) continue;
                ++stats.candidateTests;
                if (ShapesOverlap(cold[id].shape, cold[entry.proxy].shape))
                    out.push_back(MakePair(id, entry.proxy));
            }
        }
    }
}

// Proxies too large for the grid meet every active proxy under the same filter; two large ones meet
// once, from the lower id.
void TriggerWorld::TestLargeProxies(std::vector<TriggerPair>& out) {
    for (uint32_t p : largeIds) {
        const uint32_t mask = layers.Mask(hot[p].layer);
        for (uint32_t q : activeIds) {
            if (q == p || !((mask >> hot[q].layer) & 1u)) continue;
            if ((hot[q].flags & kLarge) && q < p) continue;
            TestPair(p, q, out);
        }
    }
    for (uint32_t p : largeIds) hot[p].flags &= static_cast<uint8_t>(~kLarge);
}

// ---- step

void TriggerWorld::Step(BroadPhaseKind kind) {
    FindOverlaps(kind, next);
    began.clear();
    ended.clear();
    auto restartedPair = [this](const TriggerPair& pr) { return ((hot[pr.a].flags | hot[pr.b].flags) & kRestart) != 0; };
    size_t i = 0, j = 0;
    // Walks both sorted lists together. Old {1,2} {1,5} against new {1,5} {3,4} ends {1,2}, keeps
    // {1,5} silently and begins {3,4}.
    while (i < contacts.size() || j < next.size()) {
        if (j == next.size() || (i < contacts.size() && PairLess(contacts[i], next[j]))) {
            ended.push_back(contacts[i++]);
        } else if (i == contacts.size() || PairLess(next[j], contacts[i])) {
            began.push_back(next[j++]);
        } else {
            // The pair is in both lists, so without this check a restart between steps would go
            // unreported.
            if (restartedPair(next[j])) {
                ended.push_back(contacts[i]);
                began.push_back(next[j]);
            }
            ++i;
            ++j;
        }
    }
    // The old list moves into next, whose storage the following search clears and reuses.
    contacts.swap(next);
    // An id may belong to a proxy destroyed since, or appear twice after its slot was reused;
    // clearing the bit is harmless either way, as slots are never removed.
    for (ProxyId id : restarted) hot[id].flags &= static_cast<uint8_t>(~kRestart);
    restarted.clear();
}

}  // namespace engine
