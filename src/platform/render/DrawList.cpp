#include "platform/render/DrawList.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace engine {

void DrawList::Clear() {
    items.clear();
    vertexCount = 0;
}

void DrawList::BeginItem(const SortKey& key, TextureId texture, BlendMode blend) {
    items.push_back(Item{key, texture, blend, static_cast<uint32_t>(vertexCount / 4), 0});
}

void DrawList::Grow() { vertices.resize(std::max<size_t>(vertices.size() * 2, 1024)); }

namespace {

// Order-preserving maps to unsigned integers: a signed int, and a float descending (higher y first).
// The two zeros compare equal as floats, so -0 is read as +0.
uint32_t Ascending(int v) { return static_cast<uint32_t>(v) ^ 0x80000000u; }
uint32_t Descending(float v) {
    uint32_t bits;
    const float f = v == 0.f ? 0.f : v;
    std::memcpy(&bits, &f, sizeof(bits));
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

}  // namespace

void DrawList::Build(std::vector<SpriteVertex>& outVertices, std::vector<DrawBatch>& outBatches, bool mergeDisjoint) {
    outVertices.resize(BuildStream(outVertices, outBatches, mergeDisjoint) * 4);
}

size_t DrawList::BuildStream(std::vector<SpriteVertex>& outVertices, std::vector<DrawBatch>& outBatches,
                             bool mergeDisjoint) {
    outBatches.clear();
    // Layer, order, higher y, serial, part: one key compared as three integers, sorted in place (an
    // index sort that reads the items through the indices costs a cache miss per comparison). Serials
    // count renderers created in a run and stay far below 2^32.
    orderBuf.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const SortKey& k = items[i].key;
        orderBuf[i] = Packed{(uint64_t{Ascending(k.layer)} << 32) | Ascending(k.order),
                             (uint64_t{Descending(k.y)} << 32) | static_cast<uint32_t>(k.serial), k.sub,
                             static_cast<uint32_t>(i)};
    }
    const auto before = [](const Packed& a, const Packed& b) {
        if (a.layerOrder != b.layerOrder) return a.layerOrder < b.layerOrder;
        if (a.ySerial != b.ySerial) return a.ySerial < b.ySerial;
        if (a.sub != b.sub) return a.sub < b.sub;
        return a.item < b.item;  // equal keys in the order they were added, as a stable sort leaves them
    };
    // The screen pass adds its items in drawing order already; a short list sorts by comparison, a long
    // one (the world at the cap) by radix, which gives the same order (the same integers, stable).
    if (!std::is_sorted(orderBuf.begin(), orderBuf.end(), before)) {
        if (orderBuf.size() < kRadixFrom) std::sort(orderBuf.begin(), orderBuf.end(), before);
        else if (!CompactSort()) RadixSort();
    }
    if (outVertices.size() < vertexCount) outVertices.resize(vertexCount);
    if (mergeDisjoint) return BuildMerged(outVertices, outBatches);
    uint32_t quad = 0;
    for (const Packed& p : orderBuf) {
        const Item& it = items[p.item];
        if (it.quadCount == 0) continue;
        SpriteVertex* to = &outVertices[static_cast<size_t>(quad) * 4];
        const SpriteVertex* from = &vertices[static_cast<size_t>(it.firstQuad) * 4];
        // Most items are one quad: a copy of known size is written in place rather than called for.
        if (it.quadCount == 1) std::memcpy(to, from, sizeof(SpriteVertex) * 4);
        else std::memcpy(to, from, sizeof(SpriteVertex) * 4 * it.quadCount);
        if (!outBatches.empty() && outBatches.back().texture == it.texture && outBatches.back().blend == it.blend)
            outBatches.back().quadCount += it.quadCount;
        else
            outBatches.push_back(DrawBatch{it.texture, it.blend, quad, it.quadCount});
        quad += it.quadCount;
    }
    return quad;
}

void DrawList::RadixSort() {
    // Least significant byte first over sub, ySerial, then layerOrder: each pass is stable, and the items
    // start in the order they were added, so equal keys keep it (the comparison sort's last field). A
    // byte that every item shares moves nothing and is skipped; at the cap most of the 20 are.
    const size_t n = orderBuf.size();
    constexpr int kBytes = 20;
    static_assert(sizeof(counts) == sizeof(uint32_t) * kBytes * 256);
    std::memset(counts, 0, sizeof(counts));
    const auto byteOf = [](const Packed& p, int b) -> uint32_t {
        if (b < 4) return (p.sub >> (8 * b)) & 0xFFu;
        if (b < 12) return static_cast<uint32_t>(p.ySerial >> (8 * (b - 4))) & 0xFFu;
        return static_cast<uint32_t>(p.layerOrder >> (8 * (b - 12))) & 0xFFu;
    };
    for (const Packed& p : orderBuf)
        for (int b = 0; b < kBytes; ++b) ++counts[b][byteOf(p, b)];
    radixBuf.resize(n);
    Packed* from = orderBuf.data();
    Packed* to = radixBuf.data();
    for (int b = 0; b < kBytes; ++b) {
        uint32_t* c = counts[b];
        if (c[byteOf(from[0], b)] == n) continue;  // every item has this byte
        uint32_t sum = 0;
        for (int d = 0; d < 256; ++d) {
            const uint32_t k = c[d];
            c[d] = sum;
            sum += k;
        }
        for (size_t i = 0; i < n; ++i) to[c[byteOf(from[i], b)]++] = from[i];
        std::swap(from, to);
    }
    if (from != orderBuf.data()) std::memcpy(orderBuf.data(), from, n * sizeof(Packed));
}

bool DrawList::CompactSort() {
    // The word: rank of the layer-and-order pair in the top bits, the descending y below it, the item's
    // index in the low bits. Items start in the order they were added and every radix pass is stable, so
    // the index bits never need a pass of their own; equal words cannot occur.
    constexpr int kRankBits = 8, kIndexBits = 64 - 32 - kRankBits;
    const size_t n = orderBuf.size();
    if (n >= (size_t{1} << kIndexBits)) return false;
    // The distinct pairs through a small hash table (a frame may hold up to 256 of them, neighbouring
    // items mostly share theirs), each item noting its pair's place; then the pairs sorted into ranks.
    constexpr size_t kSlots = 1024;  // four times the pairs a word can rank: short probes
    pairs.clear();
    slotPair.assign(kSlots, 0);
    pairOf.resize(n);
    uint64_t last = 0;
    uint16_t lastPair = 0;  // 1 + the pair's place in `pairs`; 0 for none yet
    for (size_t i = 0; i < n; ++i) {
        const uint64_t lo = orderBuf[i].layerOrder;
        if (lastPair == 0 || lo != last) {
            size_t h = static_cast<size_t>((lo * 0x9E3779B97F4A7C15ull) >> 54);
            while (slotPair[h] != 0 && pairs[slotPair[h] - 1u] != lo) h = (h + 1) & (kSlots - 1);
            if (slotPair[h] == 0) {
                if (pairs.size() == (size_t{1} << kRankBits)) return false;
                pairs.push_back(lo);
                slotPair[h] = static_cast<uint16_t>(pairs.size());
            }
            last = lo;
            lastPair = slotPair[h];
        }
        pairOf[i] = static_cast<uint8_t>(lastPair - 1u);
    }
    // The rank of each pair, by its place.
    pairOrder.resize(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) pairOrder[k] = static_cast<uint16_t>(k);
    std::sort(pairOrder.begin(), pairOrder.end(), [this](uint16_t a, uint16_t b) { return pairs[a] < pairs[b]; });
    uint8_t rankOf[1 << kRankBits];
    for (size_t r = 0; r < pairOrder.size(); ++r) rankOf[pairOrder[r]] = static_cast<uint8_t>(r);
    wordBuf.resize(n);
    wordTmp.resize(n);
    for (size_t i = 0; i < n; ++i)
        wordBuf[i] = (uint64_t{rankOf[pairOf[i]]} << (64 - kRankBits)) | ((orderBuf[i].ySerial >> 32) << kIndexBits) | i;
    // Least significant byte first over the rank and y bytes, skipping bytes every item shares.
    constexpr int kFirstByte = kIndexBits / 8, kBytes = 8 - kFirstByte;
    static_assert(kIndexBits % 8 == 0);
    uint32_t (*c)[256] = counts;  // the wide sort's memory serves here too
    std::memset(counts, 0, sizeof(uint32_t) * 256 * kBytes);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t w = wordBuf[i];
        for (int b = 0; b < kBytes; ++b) ++c[b][(w >> (8 * (b + kFirstByte))) & 0xFFu];
    }
    uint64_t* from = wordBuf.data();
    uint64_t* to = wordTmp.data();
    for (int b = 0; b < kBytes; ++b) {
        const int shift = 8 * (b + kFirstByte);
        uint32_t* cb = c[b];
        if (cb[(from[0] >> shift) & 0xFFu] == n) continue;
        uint32_t sum = 0;
        for (int d = 0; d < 256; ++d) {
            const uint32_t k = cb[d];
            cb[d] = sum;
            sum += k;
        }
        for (size_t i = 0; i < n; ++i) to[cb[(from[i] >> shift) & 0xFFu]++] = from[i];
        std::swap(from, to);
    }
    // Back to the packed keys in the new order, then ties of pair and y put in serial and part order (the
    // index already stands last among equals).
    constexpr uint64_t kIndexMask = (uint64_t{1} << kIndexBits) - 1;
    radixBuf.resize(n);
    for (size_t i = 0; i < n; ++i) radixBuf[i] = orderBuf[from[i] & kIndexMask];
    orderBuf.swap(radixBuf);
    for (size_t i = 0; i < n;) {
        size_t end = i + 1;
        while (end < n && (from[end] >> kIndexBits) == (from[i] >> kIndexBits)) ++end;
        if (end - i > 1)
            std::sort(orderBuf.begin() + static_cast<std::ptrdiff_t>(i), orderBuf.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const Packed& a, const Packed& b) {
                          if (a.ySerial != b.ySerial) return a.ySerial < b.ySerial;
                          if (a.sub != b.sub) return a.sub < b.sub;
                          return a.item < b.item;
                      });
        i = end;
    }
    return true;
}

namespace {
bool Overlap(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax) {
    // Touching edges count: a shared edge's pixels may be drawn by both.
    return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y;
}
}  // namespace

size_t DrawList::BuildMerged(std::vector<SpriteVertex>& outVertices, std::vector<DrawBatch>& outBatches) {
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    buckets.clear();
    runs.clear();
    rects.clear();
    rectNext.clear();
    // Runs of sorted items on one texture and blend, as the plain batching cuts them.
    for (uint32_t i = 0; i < orderBuf.size();) {
        const Item& first = items[orderBuf[i].item];
        uint32_t end = i + 1;
        while (end < orderBuf.size() && items[orderBuf[end].item].texture == first.texture &&
               items[orderBuf[end].item].blend == first.blend)
            ++end;
        // The run's item bounds.
        const uint32_t rectsBegin = static_cast<uint32_t>(rects.size());
        Rect all{glm::vec2(1e30f), glm::vec2(-1e30f)};
        bool any = false;
        for (uint32_t k = i; k < end; ++k) {
            const Item& it = items[orderBuf[k].item];
            if (it.quadCount == 0) continue;
            Rect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
            const SpriteVertex* v = &vertices[static_cast<size_t>(it.firstQuad) * 4];
            for (size_t c = 0; c < static_cast<size_t>(it.quadCount) * 4; ++c) {
                r.min = glm::min(r.min, v[c].position);
                r.max = glm::max(r.max, v[c].position);
            }
            rects.push_back(r);
            all.min = glm::min(all.min, r.min);
            all.max = glm::max(all.max, r.max);
            any = true;
        }
        if (!any) {
            i = end;
            continue;
        }
        // The latest bucket of its texture and blend that it can join: scanning back, every bucket
        // passed must not be overlapped by any of its items.
        uint32_t join = kNone;
        for (size_t b = buckets.size(); b-- > 0;) {
            const Bucket& bk = buckets[b];
            if (bk.texture == first.texture && bk.blend == first.blend) {
                join = static_cast<uint32_t>(b);
                break;
            }
            bool blocked = false;
            if (Overlap(all.min, all.max, bk.bounds.min, bk.bounds.max))
                for (uint32_t br = bk.firstRect; br != kNone && !blocked; br = rectNext[br])
                    for (uint32_t q = rectsBegin; q < rects.size() && !blocked; ++q)
                        if (Overlap(rects[q].min, rects[q].max, rects[br].min, rects[br].max)) blocked = true;
            if (blocked) break;
        }
        const uint32_t run = static_cast<uint32_t>(runs.size());
        runs.push_back(Run{i, end, kNone});
        const uint32_t rectsEnd = static_cast<uint32_t>(rects.size());
        rectNext.resize(rectsEnd, kNone);
        for (uint32_t q = rectsBegin; q + 1 < rectsEnd; ++q) rectNext[q] = q + 1;
        if (join == kNone) {
            buckets.push_back(Bucket{first.texture, first.blend, all, run, run, rectsBegin, rectsEnd - 1});
        } else {
            Bucket& bk = buckets[join];
            runs[bk.lastRun].next = run;
            bk.lastRun = run;
            rectNext[bk.lastRect] = rectsBegin;
            bk.lastRect = rectsEnd - 1;
            bk.bounds.min = glm::min(bk.bounds.min, all.min);
            bk.bounds.max = glm::max(bk.bounds.max, all.max);
        }
        i = end;
    }
    uint32_t quad = 0;
    for (const Bucket& bk : buckets) {
        const uint32_t start = quad;
        for (uint32_t r = bk.firstRun; r != kNone; r = runs[r].next)
            for (uint32_t k = runs[r].firstOrder; k < runs[r].endOrder; ++k) {
                const Item& it = items[orderBuf[k].item];
                if (it.quadCount == 0) continue;
                std::memcpy(&outVertices[static_cast<size_t>(quad) * 4], &vertices[static_cast<size_t>(it.firstQuad) * 4],
                            sizeof(SpriteVertex) * 4 * it.quadCount);
                quad += it.quadCount;
            }
        outBatches.push_back(DrawBatch{bk.texture, bk.blend, start, quad - start});
    }
    return quad;
}

}  // namespace engine
