#pragma once
// TextHash: the signed 32-bit hash that keys save records, named pools and named sounds.
//
// It is stored in the save file, so it must never change: h1 = h2 = 5381; over the text's UTF-16 code
// units taken in pairs, h1 = (h1 * 33) ^ first, then, if a second unit exists and is not 0,
// h2 = (h2 * 33) ^ second; stop at the end or at a unit 0; result = h1 + h2 * 1566083941 (mod 2^32,
// read as signed). Input is UTF-8; invalid bytes become U+FFFD before hashing.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

int32_t TextHash(std::string_view utf8);
int32_t TextHash(std::u16string_view utf16);

// UTF-8 -> UTF-16 (invalid sequences become U+FFFD) and back.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
