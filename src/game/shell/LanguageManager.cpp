/*
 * Settles on one language at startup and pushes it into the image and text components. The first
 * manager to wake chooses it and subscribes to scene loads, and each load then re-applies it to
 * the components found. Texts also apply it themselves when enabled, reading the same static
 * value.
 */
#include "game/shell/LanguageManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/SystemLocale.h"

namespace nf {

std::string_view LanguageName(Language l) { return l == Language::Chinese ? "Chinese" : "English"; }

Language LanguageForLocale(std::string_view locale) {
    return engine::IsChineseLocale(locale) ? Language::Chinese : Language::English;
}

void LanguageManager::Awake() {
    // A duplicate leaves before owner is set, so its OnDestroy does not touch the shared state.
    if (isLoad_) {
        engine::Destroy(&GetGameObject());
        return;
    }
    isLoad_ = true;
    owner = true;
    if (!GetTransform().GetParent()) engine::DontDestroyOnLoad(&GetGameObject());
    language_ = override_ ? *override_ : LanguageForLocale(engine::SystemLocale());
    sub = engine::SceneManager::onSceneLoaded.Subscribe([](engine::Scene&) { ChangLanguge(); });
}

void LanguageManager::OnDestroy() {
    // Without this check, a destroyed duplicate would clear isLoad_ while the real manager is
    // still running.
    if (!owner) return;
    engine::SceneManager::onSceneLoaded.Unsubscribe(sub);
    // The run is ending (the manager lives for the whole run); a new run chooses again.
    isLoad_ = false;
}

void LanguageManager::ResetForTests() {
    language_ = Language::English;
    isLoad_ = false;
    override_.reset();
}

void LanguageManager::ChangLanguge() {
    engine::Log::Info("{}=======================", LanguageName(language_));
    for (LanguageImageComponent* c : engine::FindObjectsOfType<LanguageImageComponent>(true)) c->ChangLanguage(language_);
    for (LanguageTextComponent* c : engine::FindObjectsOfType<LanguageTextComponent>(true)) c->ChangLanguage(language_);
}

void LanguageImageComponent::ChangLanguage(Language l) {
    if (setSprite) setSprite(l == Language::Chinese ? ChineseSprite : EnglishSprite);
}

// Turns both markers into real line breaks: the text a\nb*c comes out as three lines. A backslash
// at the very end, or before another character, is kept.
std::string LanguageTextComponent::WithLineBreaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            // Skips the n, which belongs to the marker just replaced.
            ++i;
        } else if (s[i] == '*') {
            out.push_back('\n');
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

void LanguageTextComponent::ChangLanguage(Language l) {
    const std::string& s = l == Language::Chinese ? ChineseText : EnglishText;
    if (s.empty()) return;  // unset: the text keeps what it shows
    if (setText) setText(WithLineBreaks(s));
}

void LanguageTextComponent::OnEnable() {
    // Pairs are matched by index up to the shorter list. The loop goes on after a match, so
    // replacements can chain: with A to B followed by B to C, a text A ends as C.
    for (size_t i = 0; i < TextArr.size() && i < TextArr2.size(); ++i)
        if (ChineseText == TextArr[i]) ChineseText = TextArr2[i];
    ChangLanguage(LanguageManager::mLanguage());
}

}  // namespace nf
