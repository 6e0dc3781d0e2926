/*
 * Turns bytes from outside into a sprite, in steps that reject bad input before the costlier work
 * begins. Base64Decode produces bytes from text. DecodePicture checks the signature, reads the
 * stated size through HeaderSize, and only then lets SDL_image decode the pixels, which are copied
 * into an Image handed to the sprite's texture. Nothing is kept between calls, and failure comes
 * back as false or nullptr.
 */
#include "platform/host/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/core/Log.h"

namespace engine {

// Collects six bits per character in acc and emits a byte whenever eight are waiting. For "TWFu",
// T (19) and W (22) give 12 bits, 'M' is emitted and 4 bits remain; F and u complete 'a' and 'n'.
// On failure out may hold the part decoded so far.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        if (ch == '=') {
            padding = true;
            continue;
        }
        if (padding) return false;  // data after padding
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else return false;
        // acc is never cleared: old bits shift out at the top, which is well defined for an
        // unsigned type, and the 0xFF mask below hides the rest.
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (out.size() >= kMaxPictureBytes) return false;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // A full group of four characters leaves 0 bits, three trailing characters leave 2 and two
    // leave 4.
    return bits < 6;  // 6 left-over bits cannot come from whole bytes
}

// Each length test comes before the bytes are read, so an empty buffer, even with a null pointer,
// gives Unknown.
PictureFormat SniffPicture(const uint8_t* d, size_t n) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (n >= 8 && std::memcmp(d, png, 8) == 0) return PictureFormat::Png;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

namespace {

// Big-endian read. The casts come before the shifts because a uint8_t promotes to int, where a
// high byte shifted by 24 could overflow.
uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t Be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }

// The picture's size as its header states it; false when the header cannot be read.
bool HeaderSize(PictureFormat f, const uint8_t* d, size_t n, uint32_t& w, uint32_t& h) {
    if (f == PictureFormat::Png) {
        // The 8-byte signature is followed by a 4-byte chunk length and the chunk type at offset
        // 12. Width and height follow at 16 and 20, hence the 24 bytes needed.
        if (n < 24 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
        w = Be32(d + 16);
        h = Be32(d + 20);
        return true;
    }
    // JPEG: walk the segments up to the first start-of-frame marker.
    size_t i = 2;
    // Starts past the two-byte start-of-image marker. Each round needs four bytes: the marker and
    // its length.
    while (i + 4 <= n) {
        if (d[i] != 0xFF) return false;
        const uint8_t marker = d[i + 1];
        // Extra 0xFF bytes may pad the space before a marker, so step over one and look again.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const uint32_t len = Be16(d + i + 2);
        if (len < 2) return false;
        // 0xC0 to 0xCF start a frame, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditioning).
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (i + 9 > n) return false;
            h = Be16(d + i + 5);
            w = Be16(d + i + 7);
            return true;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next marker at 20.
        i += 2 + len;
    }
    return false;
}

}  // namespace

std::shared_ptr<const Sprite> DecodePicture(const uint8_t* data, size_t size, std::string_view name) {
    const PictureFormat format = SniffPicture(data, size);
    if (format == PictureFormat::Unknown || size > kMaxPictureBytes) return nullptr;
    uint32_t w = 0, h = 0;
    if (!HeaderSize(format, data, size, w, h) || w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        Log::Warning("picture '{}': unreadable or oversized header ({}x{})", Outside(name), w, h);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return nullptr;
    // The 1 makes SDL_image close rw, on failure too, so it must not be closed here.
    SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, format == PictureFormat::Png ? "PNG" : "JPG");
    if (!raw) {
        Log::Warning("picture '{}' does not decode: {}", Outside(name), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);  // bytes R,G,B,A in memory
    SDL_FreeSurface(raw);
    if (!rgba) return nullptr;
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.Pixel(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(image.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->rect = glm::ivec4(0, 0, image.width, image.height);
    sprite->pivot = glm::vec2(0.5f, 0.5f);
    // The image is moved away here, so the rect above has to read its size first.
    sprite->texture = std::make_shared<Texture>(std::string(name), std::move(image));
    return sprite;
}

}  // namespace engine
