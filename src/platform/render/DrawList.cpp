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

void DrawList::Build(std::vector<SpriteVertex>& outVertices, std::vector<DrawBatch>& outBatches) {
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
        return a.sub < b.sub;
    };
    // The screen pass adds its items in drawing order already.
    if (!std::is_sorted(orderBuf.begin(), orderBuf.end(), before)) std::sort(orderBuf.begin(), orderBuf.end(), before);
    outVertices.resize(vertexCount);  // every one of them is written below
    uint32_t quad = 0;
    for (const Packed& p : orderBuf) {
        const Item& it = items[p.item];
        if (it.quadCount == 0) continue;
        std::memcpy(&outVertices[static_cast<size_t>(quad) * 4], &vertices[static_cast<size_t>(it.firstQuad) * 4],
                    sizeof(SpriteVertex) * 4 * it.quadCount);
        if (!outBatches.empty() && outBatches.back().texture == it.texture && outBatches.back().blend == it.blend)
            outBatches.back().quadCount += it.quadCount;
        else
            outBatches.push_back(DrawBatch{it.texture, it.blend, quad, it.quadCount});
        quad += it.quadCount;
    }
    outVertices.resize(static_cast<size_t>(quad) * 4);
}

}  // namespace engine
