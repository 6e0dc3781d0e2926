#pragma once
// The privacy and health-advice start screen (JPP), the privacy-policy scene's component
// (JPrivacyPolicy) and the policy-text view (JPPDetails).
//
// JPP: before its first frame, when the preference "Agree to the privacy policy" holds "Agreed" it goes
// straight to the health advice; otherwise it shows the consent view (agree / exit / policy). The
// health advice hides the consent, rating and registration lines, shows hdView, asks for the channel
// settings (rating picture 1..4 and registration lines follow the answer) and 1.5 s later loads the
// scene at build index 1.
// JPrivacyPolicy (the "JPrivacyPolicy" scene) shows the policy text - ours, in the current language,
// from assets/data/privacy_policy.json - and goes on only when the user agrees or goes back; it does
// not pass straight through to the game, or "show the policy" would never show it.
// Texts and pictures go through drawing seams (setText, setAgeImage). Views are scene objects.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/ChannelObj.h"
#include "game/shell/ClientIdeMessage.h"
#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

namespace nf {

inline constexpr const char* kPrivacyConsentKey = "Agree to the privacy policy";
inline constexpr const char* kPrivacyConsentValue = "Agreed";
inline constexpr const char* kPrivacySceneName = "JPrivacyPolicy";

// The policy text of our own, in the current language (assets/data/privacy_policy.json).
std::string PrivacyPolicyText();

class JPP final : public engine::Component {
public:
    engine::GameObject* ppView = nullptr;
    engine::GameObject* hdView = nullptr;
    engine::GameObject* AGE = nullptr;
    engine::GameObject* SCI_author = nullptr;
    engine::GameObject* SCI_number = nullptr;
    std::vector<Picture> AGEImgArr;
    std::function<void(Picture)> setAgeImage;
    std::function<void(std::string_view)> setAuthorText, setNumberText;

    void onEnter();
    void onExit();
    void showPP();
    void openGame();
    void showHealthAdvice();
    static void JumpGameScene();
    void ApplyChannel(const ChannelObj& c);

protected:
    void Start() override;
};

class JPrivacyPolicy final : public engine::Component {
public:
    engine::GameObject* view = nullptr;
    std::function<void(std::string_view)> setText;

    static void openGame();     // load the scene at build index 1
    static void showPPScene();  // load the scene "JPrivacyPolicy"
    void onEnter();             // consent stored, then openGame
    void onBack();              // back to the game without changing the consent
    void showPP();
    void onExit();

protected:
    void Start() override;
};

class JPPDetails final : public engine::Component {
public:
    engine::GameObject* View = nullptr;
    std::function<void(std::string_view)> setText;  // contetText
    void show();
    void hide();
};

}  // namespace nf
