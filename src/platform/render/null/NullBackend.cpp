/*
 * Stands in for a GPU by counting: nothing is drawn, and textures get ascending ids. BeginFrame
 * zeroes the frame's figures, DrawPass adds to them and may run several times, then Present folds
 * them into the running totals and publishes the batch list.
 */
#include "platform/render/null/NullBackend.h"

#include <cmath>

namespace engine {

TextureId NullBackend::CreateTexture(const Image&, TextureFilter, TextureWrap) {
    ++stats.textures;
    return nextId++;
}

void NullBackend::DestroyTexture(TextureId id) {
    // Ids start at 1, so 0 names no texture and must leave the count alone.
    if (id != 0) --stats.textures;
}

void NullBackend::BeginFrame(const glm::ivec4&, const glm::vec4&, const glm::vec4&) {
    stats.drawCalls = 0;
    stats.quads = 0;
    coverage = 0;
    frameBatches.clear();
}

void NullBackend::DrawPass(const glm::mat4& viewProjection, const glm::ivec4& viewport,
                           std::span<const SpriteVertex> vertices, std::span<const DrawBatch> batches) {
    if (countCoverage) {
        // Each quad's corners to viewport pixels: its area (a rotated quad too), times the share of its
        // bounding box that lies inside the viewport (exact for the upright quads nearly all are).
        const glm::vec2 size(static_cast<float>(viewport.z), static_cast<float>(viewport.w));
        for (size_t q = 0; q + 4 <= vertices.size(); q += 4) {
            glm::vec2 px[4];
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (size_t c = 0; c < 4; ++c) {
                const glm::vec4 clip = viewProjection * glm::vec4(vertices[q + c].position, 0.f, 1.f);
                // After the divide by w, -1..1 becomes 0..size: x = 0 in a 540-wide viewport lands
                // on pixel 270.
                px[c] = (glm::vec2(clip) / clip.w + 1.f) * 0.5f * size;
                lo = glm::min(lo, px[c]);
                hi = glm::max(hi, px[c]);
            }
            const double box = static_cast<double>(hi.x - lo.x) * (hi.y - lo.y);
            const glm::vec2 inLo = glm::max(lo, glm::vec2(0)), inHi = glm::min(hi, size);
            // A flat quad has a zero box, which would divide by zero below.
            if (box <= 0 || inHi.x <= inLo.x || inHi.y <= inLo.y) continue;
            double twice = 0;
            for (size_t c = 0; c < 4; ++c) {
                const glm::vec2 a = px[c], b = px[(c + 1) % 4];
                // Shoelace sum: twice the area, signed by the winding.
                twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
            }
            // A 100x100 upright quad half outside adds 10000 * 0.5 = 5000.
            coverage += 0.5 * std::abs(twice) * (static_cast<double>(inHi.x - inLo.x) * (inHi.y - inLo.y) / box);
        }
    }
    for (const DrawBatch& b : batches) {
        if (b.quadCount == 0) continue;
        ++stats.drawCalls;
        stats.quads += static_cast<int>(b.quadCount);
        frameBatches.push_back(b);
    }
}

void NullBackend::Present() {
    ++stats.frames;
    stats.totalDrawCalls += stats.drawCalls;
    stats.totalQuads += stats.quads;
    // Swapping instead of copying lets both vectors reuse their storage.
    lastBatches.swap(frameBatches);
    frameBatches.clear();
}

}  // namespace engine
