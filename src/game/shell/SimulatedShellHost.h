#pragma once
// SimulatedShellHost: the simulated desktop host speaking this game's host protocol.
//
// The engine's SimulatedHost carries commands and delays answers; this table says how the game's host
// answers each command:
//   onChannelInfo                    -> callChannel with the channel settings (settings.channel, as JSON)
//   ADShowVideo / TestADShowVideo    -> a rewarded video: `videoSeconds` of "advertisement" with a
//                                       countdown and a close button; at the end callMsg(reward) when the
//                                       outcome is success, else callFail; closing it early is callFail
//   ADShowNative / TestADShowNative / ADShowNativeNt
//                                    -> callNaviteData with a text-only native ad (the game draws it
//                                       with its own ad view), when `nativeAds`
//   showIconNavtive                  -> callIconNaviteData with a mini icon ad, when `nativeAds`
//   ADHideNative                     -> hideNavite
//   ADInterstitial / TestADInterstitial -> an interstitial overlay for `interstitialSeconds` (no answer)
//   CustomizeImg k                   -> callImgArr "k_JCL_" (no custom picture: the game's defaults)
//   YinSiZhengCeVal                  -> callYSVal with `privacyText`
//   YinSiZhengCe                     -> OpenPrivacyPolicy (the game shows its policy scene)
//   onHasShortcutInstalled           -> callBool "true"/"false" from `shortcutInstalled`
//   onInstallShortcut                -> callBool "true" (and the shortcut counts as installed)
//   isStartupByShortcut              -> callBool "false"
//   onReqOperate n                   -> callAcceptOperate `operate`, when not empty
//   onAbPath                         -> callAbPath "[]"
//   ADShowAlert / ADShowTost text    -> a notice with the text on screen for `noticeSeconds` of real time
//                                       (a newer one replaces it), as a phone shows its toasts
//   ADShowQuit                       -> the engine quits
//   everything else (reports, vibration, onReady, onEnterGame, ...) is logged only.
// Settings() may be changed while it runs (tests, the panel gallery); the next command sees the change.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/host/SimulatedHost.h"

namespace nf {

struct SimulatedHostSettings {
    // The channel settings the host reports (keys "channelName", "mail", "moreGames", "ysclBtn",
    // "showMail", "showAdIcon", "showExit", "showLogout", "platform", "showSideCard", "safeSize",
    // "entrance", "SCIauthor", "SCInumber", "AGE"); sent as they are.
    nlohmann::ordered_json channel = nlohmann::ordered_json::object();
    bool videoSucceeds = true;       // "videoOutcome": "success" | "fail"
    float videoSeconds = 3.0f;       // "videoSeconds": length of the simulated video
    float answerDelay = 0.25f;       // "answerDelay": real seconds before each answer
    float interstitialSeconds = 2.0f;
    float noticeSeconds = 2.0f;      // how long an alert or toast stays on screen
    bool nativeAds = true;           // "nativeAds"
    bool shortcutInstalled = false;  // "shortcutInstalled"
    std::string operate;             // "operate": "" | "Lucky bag rain" | "Random props"
    std::string privacyText;         // "privacyText": the policy the host would give; empty = the game's own
};

// The built-in defaults: channel "test" on platform "Pc", every entry shown, a mail address.
SimulatedHostSettings DefaultSimulatedHostSettings();
// Reads a host config file: one JSON object whose keys are the channel keys above plus the host's own
// ("videoOutcome", "videoSeconds", "answerDelay", "interstitialSeconds", "nativeAds",
// "shortcutInstalled", "operate", "privacyText"). Absent keys keep the defaults; an unknown key, a value
// of the wrong type or out of range, or a file that cannot be read or parsed is an error that names the
// file (and the key). On error `out` is unchanged.
bool LoadSimulatedHostSettings(const std::string& path, SimulatedHostSettings& out, std::string& error);

class SimulatedShellHost final : public engine::SimulatedHost {
public:
    // The answer delay is fixed here, from settings.answerDelay.
    explicit SimulatedShellHost(SimulatedHostSettings settings = DefaultSimulatedHostSettings());

    SimulatedHostSettings& Settings() { return settings; }
    // The installed simulated host when it is this game's, else nullptr.
    static SimulatedShellHost* Current();

private:
    static engine::SimulatedHostProtocol Protocol();
    std::string NativeAdJson(std::string_view code, bool icon) const;

    SimulatedHostSettings settings;
};

}  // namespace nf
