/*
 * Finds the language tag from an override or the environment, and tells whether a tag means
 * Chinese.
 */
#include "platform/host/SystemLocale.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
std::string& Override() {
    static std::string s;
    return s;
}
}  // namespace

void SetSystemLocale(std::string locale) { Override() = std::move(locale); }

std::string SystemLocale() {
    if (!Override().empty()) return Override();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The value is returned whole, encoding included, such as "zh_CN.UTF-8".
        if (v && *v && std::string_view(v) != "C" && std::string_view(v) != "POSIX" &&
            !std::string_view(v).starts_with("C."))
            return v;
        if (v && *v) break;  // an explicit C locale wins over later variables
    }
    // Also reached after a C locale ended the loop. In "zh_TW:en" the part before the colon is
    // taken.
    if (const char* v = std::getenv("LANGUAGE"); v && *v) {
        std::string_view list(v);
        return std::string(list.substr(0, list.find(':')));
    }
    return "en";
}

bool IsChineseLocale(std::string_view locale) {
    std::string lower;
    for (char c : locale) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower.starts_with("chinese")) return true;
    if (!lower.starts_with("zh")) return false;
    // The length test comes first, so lower[2] exists when read. "zh-Hant" passes, "zhx" does not.
    return lower.size() == 2 || lower[2] == '_' || lower[2] == '-' || lower[2] == '.' || lower[2] == '@';
}

}  // namespace engine
