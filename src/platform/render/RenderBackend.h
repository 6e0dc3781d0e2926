#pragma once
// RenderBackend: the narrow interface between the frame builder and a graphics API.
//
// The frame builder (Renderer) turns sprites, text, particles and trails into one stream of quads per pass,
// already sorted and split into batches; a backend only uploads that stream (one vertex buffer per pass,
// streamed anew every frame) and issues one draw call per batch. Two backends exist: `gl` (an SDL window
// with an OpenGL 3.3 core or OpenGL ES 3.0 context) and `null` (no window; it counts what would be drawn).
// Both answer the same drawable size, so bounds, visibility and screen mapping agree between them.
//
// Textures are RGBA8, top row first; texture coordinate v = 0 is the top row of the image.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

using TextureId = uint32_t;  // 0 = no texture

// A CPU-side RGBA8 picture, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { Clamp, Repeat };
enum class BlendMode : uint8_t { Alpha, Additive };

// One corner of a quad. `local` runs 0..1 across the sprite (not the atlas) and feeds the dissolve noise, so
// the cut pattern stays on the sprite as it moves. Colours are RGBA8 packed little-endian (r in the low byte).
struct SpriteVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec2 local;
    uint32_t color;
    uint32_t overlay;   // rgb laid over the texel by a (0 = none)
    float dissolve;     // 0..1 cut-out amount
};
static_assert(sizeof(SpriteVertex) == 36);

// A run of quads drawn with one texture and blend mode: one draw call.
struct DrawBatch {
    TextureId texture = 0;
    BlendMode blend = BlendMode::Alpha;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

struct RenderStats {
    int64_t frames = 0;
    int drawCalls = 0;      // last frame
    int quads = 0;          // last frame
    int64_t totalDrawCalls = 0;
    int64_t totalQuads = 0;
    int textures = 0;       // alive
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool HasWindow() const = 0;
    // Size of what is drawn into, in pixels (the window's drawable, or the null backend's virtual screen).
    virtual glm::ivec2 DrawableSize() const = 0;

    virtual TextureId CreateTexture(const Image& image, TextureFilter filter, TextureWrap wrap) = 0;
    virtual void UpdateTexture(TextureId id, int x, int y, const Image& part) = 0;
    virtual void DestroyTexture(TextureId id) = 0;
    // The tiling noise that cuts dissolving sprites, sampled beside every batch's texture.
    virtual void SetNoiseTexture(TextureId id) {}

    // Starts a frame: the whole drawable is cleared to `border` (the letterbox bars), then `viewport`
    // (x, y, w, h in pixels from the bottom-left) to `clear`.
    virtual void BeginFrame(const glm::ivec4& viewport, const glm::vec4& clear, const glm::vec4& border) = 0;
    // One pass: `vertices` holds 4 corners per quad (bottom-left, bottom-right, top-right, top-left).
    virtual void DrawPass(const glm::mat4& viewProjection, const glm::ivec4& viewport,
                          std::span<const SpriteVertex> vertices, std::span<const DrawBatch> batches) = 0;
    // Reads the drawable as drawn so far this frame (call before Present). Top row first.
    virtual bool ReadPixels(Image& out) = 0;
    virtual void Present() = 0;

    virtual const RenderStats& Stats() const = 0;
};

inline uint32_t PackRgba8(float r, float g, float b, float a) {
    auto c = [](float v) -> uint32_t {
        v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
        return static_cast<uint32_t>(v * 255.f + 0.5f);
    };
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace engine
