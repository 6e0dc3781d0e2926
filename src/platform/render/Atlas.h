#pragma once
// Atlas: the sprite pages the art pipeline builds, and lookup of sprites by name.
//
// A page is `<page>.png` with `<page>.json` beside it:
//   {"page": "world", "width": W, "height": H,
//    "sprites": {"<family>/<name>": {"x", "y", "w", "h", "pivotX", "pivotY", "ppu", "border": [l, b, r, t]}}}
// x, y are pixels from the picture's top-left; pivot is 0..1 from the sprite's bottom-left; "border"
// (optional) gives the sliced borders in pixels. The build writes pages to <build>/assets/atlas/; the game
// loads "world" (everything drawn in the field, one page so the field batches) and "ui".
// Pages stay loaded for the run. A missing sprite is a warning and nullptr, never a crash.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

struct AtlasPage {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Transparent lookup: finding a sprite by a string_view does not allocate (animators swap frames often).
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<Sprite>, NameHash, std::equal_to<>> sprites;
    std::vector<std::string> order;  // sprite names in file order
};

class Atlas {
public:
    // Loads one page from its JSON file (the PNG is found beside it). False with a reason on failure.
    static bool LoadPage(const std::string& jsonPath, std::string& error);
    // Builds a page from a picture in memory and a JSON text of the same format (tests, tools).
    static bool AddPage(Image picture, std::string_view json, std::string_view displayName, std::string& error);
    // Loads every page the build produced (<build assets>/atlas/*.json); returns how many.
    static int LoadBuiltPages();

    static std::shared_ptr<const Sprite> Find(std::string_view name);  // nullptr + warning when missing
    static std::shared_ptr<const Sprite> TryFind(std::string_view name);  // nullptr, quietly
    static const AtlasPage* Page(std::string_view page);
    // The built-in shapes for drawers of the field (particles, trails): the world page's copies when the
    // art build put them there ("engine/white", "engine/dot"), so that they batch with the field's
    // sprites; else the dynamic atlas's. The white one's rect covers only texels it is safe to sample.
    static std::shared_ptr<const Sprite> WorldWhite();
    static std::shared_ptr<const Sprite> WorldSoftDot();
    static std::vector<const AtlasPage*> Pages();
    static void Clear();  // tests

    // Reads a PNG (or any picture SDL_image reads) into RGBA8, top row first.
    static bool ReadImage(const std::string& path, Image& out, std::string& error);
    // Writes RGBA8 as PNG.
    static bool WritePng(const std::string& path, const Image& image, std::string& error);
};

}  // namespace engine
