#pragma once
// NullBackend: the headless renderer. No window and no GPU; it keeps the virtual drawable size the game
// was started with (portrait 540x960 unless told otherwise), so every bounds, visibility and screen-mapping
// answer is the one the window would give, and it counts the draw calls and quads it would have issued.
// Textures are only numbered (their pictures stay with their owners). ReadPixels is not offered.
#include "platform/render/RenderBackend.h"

namespace engine {

class NullBackend final : public RenderBackend {
public:
    explicit NullBackend(glm::ivec2 size = {540, 960}) : size(size) {}
    const char* Name() const override { return "null"; }
    bool HasWindow() const override { return false; }
    glm::ivec2 DrawableSize() const override { return size; }
    void SetDrawableSize(glm::ivec2 s) { size = s; }  // stands in for a window resize in tests

    TextureId CreateTexture(const Image& image, TextureFilter filter, TextureWrap wrap) override;
    void UpdateTexture(TextureId id, int x, int y, const Image& part) override {}
    void DestroyTexture(TextureId id) override;
    void BeginFrame(const glm::ivec4& viewport, const glm::vec4& clear, const glm::vec4& border) override;
    void DrawPass(const glm::mat4& viewProjection, const glm::ivec4& viewport,
                  std::span<const SpriteVertex> vertices, std::span<const DrawBatch> batches) override;
    bool ReadPixels(Image& out) override { return false; }
    void Present() override;
    const RenderStats& Stats() const override { return stats; }

    // What the last finished frame would have drawn, batch by batch (tests look at textures and sizes).
    const std::vector<DrawBatch>& LastFrameBatches() const { return lastBatches; }

    // Coverage (off unless asked for: it reads every vertex): the pixel area of every quad drawn in the
    // frame so far, each clipped to its pass's viewport, summed over both passes. Over the viewport's area
    // it is the frame's overdraw.
    void SetCountCoverage(bool on) { countCoverage = on; }
    double FrameCoverage() const { return coverage; }

private:
    glm::ivec2 size;
    RenderStats stats;
    TextureId nextId = 1;
    std::vector<DrawBatch> frameBatches, lastBatches;
    bool countCoverage = false;
    double coverage = 0;
};

}  // namespace engine
