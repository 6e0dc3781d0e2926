/*
 * Keeps a CPU picture and its backend copy in step. Write edits only the CPU side and grows a
 * dirty rectangle; Resolve creates the backend texture or uploads that rectangle, then returns the
 * id. Live textures register themselves so that ForgetBackend can reach them.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace engine {

namespace {
std::unordered_set<Texture*>& LiveTextures() {
    static std::unordered_set<Texture*> live;
    return live;
}
}  // namespace

Texture::Texture(std::string name, Image image, TextureFilter filter, TextureWrap wrap)
    : name(std::move(name)), image(std::move(image)), filter(filter), wrap(wrap) {
    LiveTextures().insert(this);
}

Texture::~Texture() {
    if (owner && id) owner->DestroyTexture(id);
    LiveTextures().erase(this);
}

void Texture::Write(int x, int y, const Image& part) {
    // Clips at the right and bottom edges only; a negative x or y rejects the whole write.
    const int w = std::min(part.width, image.width - x), h = std::min(part.height, image.height - y);
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row)
        std::memcpy(image.Pixel(x, y + row), part.Pixel(0, row), static_cast<size_t>(w) * 4);
    // An empty rectangle has x1 <= x0. Otherwise the union is kept: {0,0,4,4} and {10,2,14,6} give
    // {0,0,14,6}, and the untouched pixels between are simply uploaded again.
    if (dirty.z <= dirty.x) dirty = {x, y, x + w, y + h};
    else dirty = {std::min(dirty.x, x), std::min(dirty.y, y), std::max(dirty.z, x + w), std::max(dirty.w, y + h)};
}

TextureId Texture::Resolve(RenderBackend& backend) {
    if (owner != &backend || id == 0) {
        if (owner && id) owner->DestroyTexture(id);
        owner = &backend;
        id = backend.CreateTexture(image, filter, wrap);
        // The full upload already contains every earlier Write.
        dirty = {0, 0, 0, 0};
    } else if (dirty.z > dirty.x) {
        Image part;
        part.width = dirty.z - dirty.x;
        part.height = dirty.w - dirty.y;
        part.rgba.resize(static_cast<size_t>(part.width) * part.height * 4);
        for (int row = 0; row < part.height; ++row)
            std::memcpy(part.Pixel(0, row), image.Pixel(dirty.x, dirty.y + row), static_cast<size_t>(part.width) * 4);
        backend.UpdateTexture(id, dirty.x, dirty.y, part);
        dirty = {0, 0, 0, 0};
    }
    return id;
}

void Texture::ForgetBackend(RenderBackend& backend) {
    for (Texture* t : LiveTextures()) {
        if (t->owner != &backend) continue;
        if (t->id) backend.DestroyTexture(t->id);
        // Clearing owner and id makes the next Resolve upload the whole picture again, and keeps
        // the destructor from calling a backend that is gone.
        t->owner = nullptr;
        t->id = 0;
    }
}

std::shared_ptr<Sprite> Sprite::WholeTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = texture->GetName();
    s->rect = {0, 0, texture->Width(), texture->Height()};
    s->pixelsPerUnit = pixelsPerUnit;
    s->texture = std::move(texture);
    return s;
}

}  // namespace engine
