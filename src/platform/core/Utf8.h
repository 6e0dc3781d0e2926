#pragma once
// IsValidUtf8: whether text is well-formed UTF-8 - no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF. Used where outside text is checked (host messages) and
// where text is written as it stands (save records).
#include <string_view>

namespace engine {

bool IsValidUtf8(std::string_view text);

}  // namespace engine
