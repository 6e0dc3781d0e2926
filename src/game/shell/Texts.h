#pragma once
// Texts: every text the player reads, in Chinese and English, from the strings table
// (assets/data/strings.json: { "home.play": { "zh": "开始游戏", "en": "PLAY" }, ... }).
//
// Code names a text by its key, always written as one literal: "home.play"_txt. A key is never put
// together at run time, so the sources alone tell which keys are used: a test reads them for these
// literals and fails on a key the table lacks and on a key of the table that no source names.
//
// Load() is strict: the root is an object of keys; each key is an object with exactly "zh" and "en",
// both non-empty strings taking the same placeholders ("{}", "{0}"), so a format never runs short of
// arguments in one language. Anything else throws a DataError naming the file, the key's path and what
// was expected. Get() loads the game's table once and keeps it for the run; a bad table is logged and
// leaves an empty one, so each text shows its key. A key missing from the table reads as the key itself
// (logged once).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "game/shell/LanguageManager.h"

namespace engine {
class DataFile;
}

namespace nf {

// A key of the strings table.
struct TextKey {
    std::string_view key;
};

constexpr TextKey operator""_txt(const char* s, size_t n) { return TextKey{std::string_view(s, n)}; }

// A text in both languages.
struct Bilingual {
    std::string zh, en;
    Bilingual() = default;
    Bilingual(std::string chinese, std::string english) : zh(std::move(chinese)), en(std::move(english)) {}
    // The table's text of the key: builders that take a text take a key as well.
    Bilingual(TextKey key);  // NOLINT(google-explicit-constructor)

    bool Empty() const { return zh.empty() && en.empty(); }
    const std::string& In(Language l) const { return l == Language::Chinese ? zh : en; }
    // In the language being played.
    const std::string& Now() const { return In(LanguageManager::mLanguage()); }
};

class Texts {
public:
    static std::string DefaultPath();  // <assets>/data/strings.json
    static std::shared_ptr<const Texts> Load(const std::string& path);
    static std::shared_ptr<const Texts> Parse(std::string_view json, std::string displayName);
    static const Texts& Get();

    // nullptr when the table has no such key.
    const Bilingual* Find(std::string_view key) const;
    // The key's text; a missing key gives the key itself in both languages.
    const Bilingual& Of(TextKey key) const;
    const std::map<std::string, Bilingual, std::less<>>& All() const { return table; }

private:
    static std::shared_ptr<const Texts> Read(const engine::DataFile& file);
    std::map<std::string, Bilingual, std::less<>> table;
};

// The key's text in the language being played.
inline const std::string& Tr(TextKey key) { return Texts::Get().Of(key).Now(); }

// The key's text with its placeholders filled, in the language being played or in both.
template <class... A>
std::string TrFormat(TextKey key, A&&... args) {
    return fmt::format(fmt::runtime(Tr(key)), std::forward<A>(args)...);
}
template <class... A>
std::string TrFormat(Language language, TextKey key, A&&... args) {
    return fmt::format(fmt::runtime(Texts::Get().Of(key).In(language)), std::forward<A>(args)...);
}
template <class... A>
Bilingual BothFormat(TextKey key, const A&... args) {
    const Bilingual& b = Texts::Get().Of(key);
    return Bilingual(fmt::format(fmt::runtime(b.zh), args...), fmt::format(fmt::runtime(b.en), args...));
}

}  // namespace nf
