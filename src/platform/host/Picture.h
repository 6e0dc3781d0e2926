#pragma once
// Picture: turning bytes the host sends (Base64 text, downloaded files) into sprites.
//
// - Base64Decode: standard alphabet, padding optional, ASCII white space ignored; any other character
//   (or a lone trailing sextet) makes it fail. Nothing is decoded past kMaxPictureBytes.
// - DecodePicture: PNG or JPEG only (recognised by their signatures, not by a name), at most
//   kMaxPictureSide pixels a side (read from the header before decoding, so a tiny file cannot claim a
//   huge picture); returns a sprite over the whole picture with a centred pivot, or nullptr.
// Main thread (the sprite's texture is uploaded by the renderer when first drawn).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

inline constexpr size_t kMaxPictureBytes = 8u << 20;
inline constexpr int kMaxPictureSide = 4096;

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

enum class PictureFormat { Unknown, Png, Jpeg };
PictureFormat SniffPicture(const uint8_t* data, size_t size);

std::shared_ptr<const Sprite> DecodePicture(const uint8_t* data, size_t size, std::string_view name = "picture");
inline std::shared_ptr<const Sprite> DecodePicture(const std::vector<uint8_t>& bytes, std::string_view name = "picture") {
    return DecodePicture(bytes.data(), bytes.size(), name);
}

}  // namespace engine
