#pragma once
// GlBackend: the windowed renderer. An SDL2 window (portrait 540x960 by default, resizable) with either an
// OpenGL 3.3 core context or an OpenGL ES 3.0 context, the latter being what phones offer; the same code and
// the same shader text serve both (only the `#version` line differs). Entry points come from
// SDL_GL_GetProcAddress, so no GL library is linked for its symbols.
//
// Guarantees: one vertex buffer upload per pass (streamed, orphaned each time) and one draw call per batch;
// a static index buffer of 32-bit indices; ReadPixels reads the back buffer, so it must run before Present.
// SDL and GL types stay inside this file pair's .cpp.
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace engine {

enum class GlFlavor { Desktop33, Es30 };

struct GlConfig {
    GlFlavor flavor = GlFlavor::Desktop33;
    int width = 540;
    int height = 960;
    std::string title = "Nightfield";
    bool vsync = true;
    bool hidden = false;  // benchmarks draw into a window nobody needs to see
};

class GlBackend final : public RenderBackend {
public:
    // Opens the window and context; nullptr and a reason in `error` when either cannot be had.
    static std::unique_ptr<GlBackend> Create(const GlConfig& config, std::string& error);
    ~GlBackend() override;

    const char* Name() const override;
    bool HasWindow() const override { return true; }
    glm::ivec2 DrawableSize() const override;

    TextureId CreateTexture(const Image& image, TextureFilter filter, TextureWrap wrap) override;
    void UpdateTexture(TextureId id, int x, int y, const Image& part) override;
    void DestroyTexture(TextureId id) override;
    void BeginFrame(const glm::ivec4& viewport, const glm::vec4& clear, const glm::vec4& border) override;
    void DrawPass(const glm::mat4& viewProjection, const glm::ivec4& viewport,
                  std::span<const SpriteVertex> vertices, std::span<const DrawBatch> batches) override;
    bool ReadPixels(Image& out) override;
    void Present() override;
    const RenderStats& Stats() const override { return stats; }

    // Human-readable GL_VERSION / GL_RENDERER of the context (logged at start).
    const std::string& Description() const { return description; }
    void SetNoiseTexture(TextureId id) override { noiseTexture = id; }

    struct Impl;

private:
    GlBackend();
    std::unique_ptr<Impl> impl;
    RenderStats stats;
    std::string description;
    TextureId noiseTexture = 0;
};

}  // namespace engine
