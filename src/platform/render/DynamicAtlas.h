#pragma once
// DynamicAtlas: the engine's own texture pages, filled at run time - text glyphs, and a few built-in
// shapes (a white square, a soft round dot) that solid quads draw with, and particles and trails where
// the world page has no copy of them (Atlas::WorldWhite, WorldSoftDot: the art build puts the same
// pixels there, so the field's effects batch with its sprites).
//
// Pages are 1024x1024 RGBA8 filled row by row (shelf packing) with a 1-pixel gap; a region never moves once
// placed, and a full page starts a new one. Keeping glyphs and built-in shapes on the same page lets text
// and solid quads share batches. Regions are returned as Sprites (pixels per unit 100).
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

class DynamicAtlas {
public:
    static constexpr int kPageSize = 1024;

    static DynamicAtlas& Get();

    // Places a picture and returns its region; nullptr if it is larger than a page.
    std::shared_ptr<Sprite> Add(const Image& image, std::string name);

    // Built-in shapes (on the first page). The white square's inner texels are opaque white.
    const std::shared_ptr<Sprite>& White();
    const std::shared_ptr<Sprite>& SoftDot();
    // The tiling noise picture that cuts dissolving sprites (its own texture, repeated).
    const std::shared_ptr<Texture>& Noise();
    // Replaces the noise picture (the art build makes an evenly distributed one).
    void SetNoise(Image picture);

    int PageCount() const { return static_cast<int>(pages.size()); }
    const std::shared_ptr<Texture>& PageTexture(int i) const { return pages[i].texture; }

private:
    DynamicAtlas();
    struct Shelves {
        std::shared_ptr<Texture> texture;
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    bool Place(Shelves& p, int w, int h, int& x, int& y);
    std::vector<Shelves> pages;
    std::shared_ptr<Sprite> white, dot;
    std::shared_ptr<Texture> noise;
};

}  // namespace engine
