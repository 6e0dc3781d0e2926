/*
 * Turns atlas pages, each a picture plus its JSON text, into named sprites kept in one
 * process-wide list, and answers lookups from that list. LoadBuiltPages hands each JSON file it
 * finds to LoadPage, which reads the text and the picture and passes both to AddPage, where they
 * are checked and built. Lookups by sprite name scan the pages in the order they were added, so a
 * name present on two pages resolves to the earlier one. Nothing here locks the list, so loading
 * must not overlap with lookups on another thread.
 */
#include "platform/render/Atlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/render/BuiltinShapes.h"
#include "platform/render/DynamicAtlas.h"

namespace engine {

namespace {
// Each page sits behind its own pointer, so growing the list never moves a page that Page() has
// already handed out.
std::vector<std::unique_ptr<AtlasPage>>& AllPages() {
    static std::vector<std::unique_ptr<AtlasPage>> pages;
    return pages;
}
}  // namespace

bool Atlas::ReadImage(const std::string& path, Image& out, std::string& error) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        error = fmt::format("cannot read picture {}: {}", path, IMG_GetError());
        return false;
    }
    // SDL names this format from the high bits of a 32-bit value down, so red comes first in
    // memory on a little-endian machine.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes r, g, b, a
    // Freed before the check, so the failure path does not have to release it.
    SDL_FreeSurface(raw);
    if (!s) {
        error = fmt::format("cannot convert picture {}: {}", path, SDL_GetError());
        return false;
    }
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    // Copied row by row because a surface's pitch may exceed width * 4, while the output rows are
    // packed tight.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.Pixel(0, y), static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return true;
}

bool Atlas::WritePng(const std::string& path, const Image& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "nothing to write";
        return false;
    }
    // The surface borrows the image's pixels rather than copying them, so rgba must hold width *
    // height * 4 bytes and outlive the surface; freeing the surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = fmt::format("cannot write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// The page is built aside and joins the list only as the last step, so a DataError on the way
// leaves the loaded pages as they were. A white square packed at (100, 40) as 8x8 ends with the
// rect {103, 43, 2, 2}.
bool Atlas::AddPage(Image picture, std::string_view json, std::string_view displayName, std::string& error) {
    try {
        DataFile file = DataFile::Parse(json, std::string(displayName));
        DataNode root = file.Root();
        auto page = std::make_unique<AtlasPage>();
        page->name = root["page"].String();
        if (auto origin = root.Optional("origin"); origin && origin->String() != "top-left")
            origin->Fail("\"top-left\" (the only origin this loader reads)");
        const int w = root["width"].Int(1, 16384), h = root["height"].Int(1, 16384);
        // Compared here because the picture is moved into the texture just below.
        if (w != picture.width || h != picture.height)
            root.FailMessage(fmt::format("page is {}x{} but its picture is {}x{}", w, h, picture.width, picture.height));
        page->texture = std::make_shared<Texture>("atlas/" + page->name, std::move(picture));
        DataNode sprites = root["sprites"];
        for (const std::string& key : sprites.Keys()) {
            DataNode n = sprites[key];
            auto s = std::make_shared<Sprite>();
            s->name = key;
            s->texture = page->texture;
            // The rect holds x, y, width, height, so z is the width and w the height. Each range
            // alone is not enough: on a page 1024 wide, x 1000 and width 100 both pass, and only
            // the sum 1100 shows the overrun.
            s->rect = {n["x"].Int(0, w - 1), n["y"].Int(0, h - 1), n["w"].Int(1, w), n["h"].Int(1, h)};
            if (s->rect.x + s->rect.z > w || s->rect.y + s->rect.w > h)
                n.FailMessage(fmt::format("sprite reaches outside the {}x{} page", w, h));
            // The pivot is a fraction of the sprite; one outside it (a shadow's foot) stays near it.
            s->pivot = {n["pivotX"].Float(-10, 10), n["pivotY"].Float(-10, 10)};
            s->pixelsPerUnit = n["ppu"].Positive(100000);
            if (auto b = n.Optional("border")) {
                if (b->Size() != 4) b->Fail("four numbers [left, bottom, right, top]");
                s->border = {(*b)[0].Float(0, w), (*b)[1].Float(0, h), (*b)[2].Float(0, w), (*b)[3].Float(0, h)};
            }
            // The packer's white square: solid quads sample only its inner texels, as the dynamic atlas's.
            if (key == "engine/white" && s->rect.z == shapes::kWhiteSize && s->rect.w == shapes::kWhiteSize)
                s->rect = {s->rect.x + shapes::kWhiteInner, s->rect.y + shapes::kWhiteInner, 2, 2};
            // The sprite map is unordered, so the key order is recorded separately.
            page->order.push_back(key);
            page->sprites[key] = std::move(s);
        }
        // A page loaded again replaces the old one (sprites already handed out keep their picture).
        auto& pages = AllPages();
        // Frees the old page, so pointers to it from Page() or Pages() end here. The replacement
        // goes to the back of the list and is then searched last.
        pages.erase(std::remove_if(pages.begin(), pages.end(), [&](auto& p) { return p->name == page->name; }),
                    pages.end());
        pages.push_back(std::move(page));
        return true;
    } catch (const DataError& e) {
        error = e.what();
        return false;
    }
}

bool Atlas::LoadPage(const std::string& jsonPath, std::string& error) {
    std::string text;
    if (!ReadFile(jsonPath, text, &error)) return false;
    // Only the extension changes: atlas/world.json leads to atlas/world.png. The page's name still
    // comes from the JSON, not from the file name.
    std::filesystem::path png = std::filesystem::path(jsonPath).replace_extension(".png");
    Image picture;
    if (!ReadImage(png.string(), picture, error)) return false;
    return AddPage(std::move(picture), text, jsonPath, error);
}

int Atlas::LoadBuiltPages() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(Paths::BuildAssetsPath()) / "atlas";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Log::Warning("no sprite atlases built yet (looked in {})", dir.string());
        return 0;
    }
    std::vector<fs::path> files;
    // If the folder cannot be opened, the iterator starts at its end and the list stays empty.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting fixes the load order, and with it which page wins a
    // shared sprite name.
    std::sort(files.begin(), files.end());
    // The art build's dissolve noise replaces the built-in one when it is there.
    const fs::path noise = dir / "noise.png";
    if (fs::exists(noise, ec)) {
        Image img;
        std::string error;
        if (ReadImage(noise.string(), img, error)) DynamicAtlas::Get().SetNoise(std::move(img));
        else Log::Warning("dissolve noise not loaded: {}", error);
    }
    // A page that fails is logged and left out of the count, and the others still load.
    int n = 0;
    for (const fs::path& f : files) {
        std::string error;
        if (LoadPage(f.string(), error)) ++n;
        else Log::Error("sprite atlas not loaded: {}", error);
    }
    return n;
}

// The result shares ownership, so the sprite and its texture outlive a replaced or cleared page.
std::shared_ptr<const Sprite> Atlas::TryFind(std::string_view name) {
    for (auto& p : AllPages()) {
        auto it = p->sprites.find(name);
        if (it != p->sprites.end()) return it->second;
    }
    return nullptr;
}

// Looked up afresh on each call, so the answer follows a world page that is loaded or cleared
// later.
std::shared_ptr<const Sprite> Atlas::WorldWhite() {
    if (const AtlasPage* p = Page("world"))
        if (auto it = p->sprites.find(std::string_view("engine/white")); it != p->sprites.end()) return it->second;
    return DynamicAtlas::Get().White();
}

std::shared_ptr<const Sprite> Atlas::WorldSoftDot() {
    if (const AtlasPage* p = Page("world"))
        if (auto it = p->sprites.find(std::string_view("engine/dot")); it != p->sprites.end()) return it->second;
    return DynamicAtlas::Get().SoftDot();
}

// Warns on every miss, repeats included; TryFind suits callers that expect misses.
std::shared_ptr<const Sprite> Atlas::Find(std::string_view name) {
    auto s = TryFind(name);
    if (!s) Log::Warning("sprite '{}' is in no loaded atlas", name);
    return s;
}

// The list keeps ownership: the pointer holds until a page of the same name is added or Clear
// runs.
const AtlasPage* Atlas::Page(std::string_view page) {
    for (auto& p : AllPages())
        if (p->name == page) return p.get();
    return nullptr;
}

std::vector<const AtlasPage*> Atlas::Pages() {
    std::vector<const AtlasPage*> out;
    for (auto& p : AllPages()) out.push_back(p.get());
    return out;
}

void Atlas::Clear() { AllPages().clear(); }

}  // namespace engine
