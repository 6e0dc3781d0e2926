#pragma once
// LanguageManager: the language of every text (Chinese or English), chosen once at start.
//
// The first manager to start picks the language - Chinese when the system locale is Chinese (Simplified
// or Traditional), else English; `--lang zh|en` (SetOverride) wins over the locale - keeps its object
// across scene loads and re-applies the language to every language component after each scene load.
// A later manager destroys its object and changes nothing. Until a manager has started the language
// reads English. The language never changes during a run.
// LanguageImageComponent / LanguageTextComponent swap a picture or a text; what they show goes through
// a drawing seam (setSprite / setText) that the UI builder fills.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/ClientIdeMessage.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace nf {

enum class Language { English = 0, Chinese = 1 };
std::string_view LanguageName(Language l);
Language LanguageForLocale(std::string_view locale);

class LanguageManager final : public engine::Component {
public:
    static Language mLanguage() { return language_; }
    static bool IsChinese() { return language_ == Language::Chinese; }
    static bool isLoad() { return isLoad_; }
    Language initLanguage = Language::Chinese;  // not read

    // The --lang flag: used instead of the system locale (nullopt: the locale decides).
    static void SetOverride(std::optional<Language> language) { override_ = language; }
    static void ChangLanguge();
    // Run end and tests: forgets the chosen language (English again, no manager loaded).
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Language language_ = Language::English;
    static inline bool isLoad_ = false;
    static inline std::optional<Language> override_;
    bool owner = false;
    uint64_t sub = 0;
};

class LanguageImageComponent final : public engine::Component {
public:
    Picture ChineseSprite, EnglishSprite;
    std::function<void(Picture)> setSprite;
    void ChangLanguage(Language l);
};

class LanguageTextComponent final : public engine::Component {
public:
    std::string ChineseText, EnglishText;
    std::vector<std::string> TextArr, TextArr2;  // substitution table for ChineseText
    std::function<void(std::string_view)> setText;
    void ChangLanguage(Language l);
    // "\n" (backslash, n) and "*" become line breaks.
    static std::string WithLineBreaks(std::string_view s);

protected:
    void OnEnable() override;
};

}  // namespace nf
