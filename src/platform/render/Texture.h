#pragma once
// Texture and Sprite: pictures and the regions of them that renderers draw.
//
// A Texture keeps its picture on the CPU and is uploaded lazily by the renderer the first time a frame
// uses it (and again after a change), so atlases can be loaded before any window exists and the null
// backend never needs a GPU. Sprites are immutable regions of a texture with a pivot, a pixels-per-unit
// scale and optional 9-slice borders; they are shared (std::shared_ptr) and outlive nothing they point to.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/RenderBackend.h"

namespace engine {

class Texture {
public:
    Texture(std::string name, Image image, TextureFilter filter = TextureFilter::Linear,
            TextureWrap wrap = TextureWrap::Clamp);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& GetName() const { return name; }
    int Width() const { return image.width; }
    int Height() const { return image.height; }
    const Image& Pixels() const { return image; }
    TextureFilter Filter() const { return filter; }
    TextureWrap Wrap() const { return wrap; }

    // Changes a part of the picture (glyph pages grow this way); the next frame uploads the change.
    void Write(int x, int y, const Image& part);

    // Backend-side name for `backend`, uploading (or re-uploading what changed) first.
    TextureId Resolve(RenderBackend& backend);
    // Forget every backend name (the backend is going away); pictures stay.
    static void ForgetBackend(RenderBackend& backend);

private:
    std::string name;
    Image image;
    TextureFilter filter;
    TextureWrap wrap;
    RenderBackend* owner = nullptr;
    TextureId id = 0;
    glm::ivec4 dirty{0, 0, 0, 0};  // x0, y0, x1, y1 still to upload
};

struct Sprite {
    std::string name;                  // "<family>/<name>" for atlas sprites
    std::shared_ptr<Texture> texture;
    glm::ivec4 rect{0, 0, 0, 0};       // x, y, w, h in texture pixels, y from the top row
    glm::vec2 pivot{0.5f, 0.5f};       // 0..1 from the bottom-left of the rect
    float pixelsPerUnit = 100.f;
    glm::vec4 border{0, 0, 0, 0};      // left, bottom, right, top in pixels (sliced and tiled modes)

    glm::vec2 SizeInUnits() const { return glm::vec2(rect.z, rect.w) / pixelsPerUnit; }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    // A sprite over a whole texture with a centred pivot (downloaded pictures, generated ones).
    static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.f);
};

}  // namespace engine
