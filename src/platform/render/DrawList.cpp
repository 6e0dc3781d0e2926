#include "platform/render/DrawList.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace engine {

void DrawList::Clear() {
    items.clear();
    vertices.clear();
}

void DrawList::BeginItem(const SortKey& key, TextureId texture, BlendMode blend) {
    items.push_back(Item{key, texture, blend, static_cast<uint32_t>(vertices.size() / 4), 0});
}

SpriteVertex* DrawList::AddQuad() {
    if (items.empty()) BeginItem({}, 0, BlendMode::Alpha);
    ++items.back().quadCount;
    vertices.resize(vertices.size() + 4);
    return &vertices[vertices.size() - 4];
}

void DrawList::Build(std::vector<SpriteVertex>& outVertices, std::vector<DrawBatch>& outBatches) {
    outVertices.clear();
    outBatches.clear();
    orderBuf.resize(items.size());
    std::iota(orderBuf.begin(), orderBuf.end(), 0u);
    std::sort(orderBuf.begin(), orderBuf.end(), [this](uint32_t ia, uint32_t ib) {
        const SortKey& a = items[ia].key;
        const SortKey& b = items[ib].key;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.y != b.y) return a.y > b.y;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.sub < b.sub;
    });
    outVertices.resize(vertices.size());
    uint32_t quad = 0;
    for (uint32_t idx : orderBuf) {
        const Item& it = items[idx];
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
