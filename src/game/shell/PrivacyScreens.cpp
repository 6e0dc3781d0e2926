/*
 * Keeps the way into the game behind a stored consent and shows the policy text. Both onEnter
 * handlers store the consent before moving on, so the next JPP::Start finds it and skips the
 * question. From JPP::openGame on no input is needed: the advice appears, the channel answer fills
 * in its lines and a delayed call loads the scene. Host answers arrive through callbacks holding
 * weak references, because the component may be gone by then.
 */
#include "game/shell/PrivacyScreens.h"

#include "game/shell/AdShow.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/LanguageManager.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/tween/Tween.h"

namespace nf {

using engine::Log;

std::string PrivacyPolicyText() {
    const std::string path = engine::Paths::Asset("data/privacy_policy.json");
    try {
        // A std::exception from loading or lookup is logged and becomes an empty string, so
        // callers must accept empty text.
        engine::DataFile f = engine::DataFile::Load(path);
        return f.Root()[LanguageManager::IsChinese() ? "zh" : "en"].String();
    } catch (const std::exception& e) {
        Log::Error("{}", e.what());
        return {};
    }
}

namespace {
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void StoreConsent() {
    engine::Prefs::SetString(kPrivacyConsentKey, kPrivacyConsentValue);
    engine::Prefs::Save();
}
}  // namespace

// [SECTION] start screen

void JPP::Start() {
    // A missing key reads as "", which differs from the consent value, so a first run falls
    // through to the consent view.
    if (engine::Prefs::GetString(kPrivacyConsentKey, "") == kPrivacyConsentValue) {
        openGame();
        return;
    }
    Show(ppView, true);
}

void JPP::onEnter() {
    StoreConsent();
    openGame();
}
void JPP::onExit() { AdShow::AdQuit(); }
void JPP::showPP() { AdShow::AdYscl(); }

void JPP::openGame() {
    ClientIdeSystem::Control(ClientIde::EnterGame, "");
    showHealthAdvice();
}

void JPP::ApplyChannel(const ChannelObj& c) {
    if (c.AGE >= 1 && c.AGE <= 4) {
        Show(AGE, true);
        // Ratings 1..4 become indexes 0..3, so AGE 3 takes AGEImgArr[2]; if the list has only two
        // pictures, the seam gets a null picture instead.
        const size_t i = static_cast<size_t>(c.AGE - 1);
        if (setAgeImage) setAgeImage(i < AGEImgArr.size() ? AGEImgArr[i] : nullptr);
    }
    if (!c.SCIauthor.empty()) {
        Show(SCI_author, true);
        if (setAuthorText) setAuthorText(c.SCIauthor);
    }
    if (!c.SCInumber.empty()) {
        Show(SCI_number, true);
        if (setNumberText) setNumberText(c.SCInumber);
    }
}

void JPP::showHealthAdvice() {
    Show(ppView, false);
    // These lines are hidden before the request below; hidden after it, they would wipe out an
    // answer that came back at once.
    Show(AGE, false);
    Show(SCI_author, false);
    Show(SCI_number, false);
    Show(hdView, true);
    engine::WeakRef<JPP> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([self](const ChannelObj& c) {
        if (JPP* j = self.Get()) j->ApplyChannel(c);
    }));
    engine::tween::DelayedCall(1.5f, [] { JumpGameScene(); }, &GetGameObject()).SetUpdate(true);
}

void JPP::JumpGameScene() { engine::SceneManager::LoadSceneAsync(1); }

// [SECTION] policy scene

void JPrivacyPolicy::openGame() { engine::SceneManager::LoadSceneAsync(1); }
void JPrivacyPolicy::showPPScene() { engine::SceneManager::LoadSceneAsync(kPrivacySceneName); }

void JPrivacyPolicy::Start() {
    Show(view, true);
    if (setText) setText(PrivacyPolicyText());
}

void JPrivacyPolicy::onEnter() {
    StoreConsent();
    openGame();
}
void JPrivacyPolicy::onBack() { openGame(); }
void JPrivacyPolicy::showPP() { AdShow::AdYscl(); }
void JPrivacyPolicy::onExit() { AdShow::AdQuit(); }

// [SECTION] policy text

void JPPDetails::show() {
    engine::WeakRef<JPPDetails> self(this);
    ClientIdeSystem::Control(ClientIde::YsclVal, this, ClientIdeSystem::StringCallback([self](const std::string& text) {
        JPPDetails* d = self.Get();
        // For "-1" neither the text nor the view is touched, so a hidden view stays hidden.
        if (!d || text == "-1") return;
        // The host may have none to give: ours is shown then.
        const std::string shown = text.empty() ? PrivacyPolicyText() : text;
        if (d->setText) d->setText(shown);
        if (d->View) d->View->SetActive(true);
    }));
}

void JPPDetails::hide() {
    if (View) View->SetActive(false);
}

}  // namespace nf
