/*
 * Does the bookkeeping of a renderer without drawing. Batches gather in one list from BeginFrame
 * on, and Present moves them to a second list that stays readable during the next frame.
 */
#include "platform/render/null/NullBackend.h"

namespace engine {

TextureId NullBackend::CreateTexture(const Image&, TextureFilter, TextureWrap) {
    ++stats.textures;
    return nextId++;
}

void NullBackend::DestroyTexture(TextureId id) {
    // Ids are not tracked, so the count holds only if each texture is destroyed once.
    if (id != 0) --stats.textures;
}

void NullBackend::BeginFrame(const glm::ivec4&, const glm::vec4&, const glm::vec4&) {
    stats.drawCalls = 0;
    stats.quads = 0;
    frameBatches.clear();
}

void NullBackend::DrawPass(const glm::mat4&, const glm::ivec4&, std::span<const SpriteVertex> vertices,
                           std::span<const DrawBatch> batches) {
    for (const DrawBatch& b : batches) {
        if (b.quadCount == 0) continue;
        ++stats.drawCalls;
        stats.quads += static_cast<int>(b.quadCount);
        frameBatches.push_back(b);
    }
    (void)vertices;
}

void NullBackend::Present() {
    ++stats.frames;
    stats.totalDrawCalls += stats.drawCalls;
    stats.totalQuads += stats.quads;
    // Swapping lets both lists keep their memory.
    lastBatches.swap(frameBatches);
    frameBatches.clear();
}

}  // namespace engine
