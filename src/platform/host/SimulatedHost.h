#pragma once
// SimulatedHost: the desktop stand-in for the phone application that hosts the game.
//
// It answers every command the game sends, the way a host would, and logs each one ("host <- name
// (parameter)"), so the whole shell runs without a phone:
//   onChannelInfo                    -> callChannel with the channel settings (settings.channel, as JSON)
//   ADShowVideo / TestADShowVideo    -> a rewarded video: `videoSeconds` of "advertisement" with a
//                                       countdown and a close button; at the end callMsg(reward) when the
//                                       outcome is success, else callFail; closing it early is callFail
//   ADShowNative / TestADShowNative  -> callNaviteData with a text-only native ad (the game draws it
//                                       with its own ad view), when `nativeAds`
//   showIconNavtive                  -> callIconNaviteData with a mini icon ad, when `nativeAds`
//   ADHideNative                     -> hideNavite
//   ADInterstitial / TestADInterstitial -> an interstitial overlay for `interstitialSeconds` (no answer)
//   CustomizeImg k                   -> callImgArr "k_JCL_" (no custom picture: the game's defaults)
//   YinSiZhengCeVal                  -> callYSVal with `privacyText`
//   YinSiZhengCe, OpenPrivacyPolicy  -> OpenPrivacyPolicy (the game shows its policy scene)
//   onHasShortcutInstalled           -> callBool "true"/"false" from `shortcutInstalled`
//   onInstallShortcut                -> callBool "true" (and the shortcut counts as installed)
//   isStartupByShortcut              -> callBool "false"
//   onReqOperate n                   -> callAcceptOperate `operate`, when not empty
//   onAbPath                         -> callAbPath "[]"
//   ADShowQuit                       -> the engine quits
//   ADShowAlert / ADShowTost text    -> a notice with the text on screen for `noticeSeconds` of real time
//                                       (a newer one replaces it), as a phone shows its toasts
//   everything else (reports, vibration, onReady, onEnterGame, ...) is logged only.
// Answers are delivered through HostBridge after `answerDelay` seconds of real frame time (advanced in
// FramePhase::HostMessages, before the bridge dispatches), so they arrive on a later frame, in order.
// The overlays are drawn by a presenter (SetPresenter); without one (headless) the same timing and
// outcomes apply and nothing is drawn. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host/HostBridge.h"

namespace engine {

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

// Draws the host's overlays in the window. Implemented by the game's presentation; optional.
class ISimulatedHostPresenter {
public:
    virtual ~ISimulatedHostPresenter();
    enum class Kind { Video, Interstitial };
    // An overlay appears; `secondsLeft` counts down through Update. The presenter's close button calls
    // SimulatedHost::CloseOverlay().
    virtual void ShowOverlay(Kind kind, std::string_view label, float secondsLeft) = 0;
    virtual void UpdateOverlay(float secondsLeft) = 0;
    virtual void HideOverlay() = 0;
    // A short notice (an alert or toast text) appears over everything without taking clicks, and goes.
    virtual void ShowNotice(std::string_view /*text*/) {}
    virtual void HideNotice() {}
};

class SimulatedHost final : public IHostTransport {
public:
    explicit SimulatedHost(SimulatedHostSettings settings = DefaultSimulatedHostSettings());
    ~SimulatedHost() override;

    // Becomes the bridge's transport and registers its clock in FramePhase::HostMessages.
    void Install();
    void Uninstall();

    void Send(std::string_view method, std::string_view parameter) override;

    // Advances answer delays and the overlay (called by the installed system; tests may call it).
    void Advance(float realSeconds);

    // The overlay's close button: a video closed early fails; an interstitial just goes.
    void CloseOverlay();
    bool OverlayShown() const { return overlay.active; }
    // The alert or toast on screen ("" when none).
    const std::string& NoticeShown() const { return notice.text; }
    float OverlaySecondsLeft() const { return overlay.secondsLeft; }

    void SetPresenter(ISimulatedHostPresenter* p) { presenter = p; }
    SimulatedHostSettings& Settings() { return settings; }
    // Commands received, as "name(parameter)", oldest first (the log says the same).
    const std::vector<std::string>& Received() const { return received; }
    static SimulatedHost* Current();

private:
    struct Pending {
        float due;
        std::string method;
        std::string payload;
    };
    struct Overlay {
        bool active = false;
        ISimulatedHostPresenter::Kind kind = ISimulatedHostPresenter::Kind::Video;
        std::string reward;
        float secondsLeft = 0;
    };
    void Answer(std::string method, std::string payload);
    void StartOverlay(ISimulatedHostPresenter::Kind kind, std::string reward, float seconds);
    void EndOverlay(bool watched);
    void ShowNotice(std::string text);
    std::string NativeAdJson(std::string_view code, bool icon) const;

    SimulatedHostSettings settings;
    ISimulatedHostPresenter* presenter = nullptr;
    std::vector<Pending> pending;
    std::vector<std::string> received;
    Overlay overlay;
    struct Notice {
        std::string text;
        float secondsLeft = 0;
    } notice;
    float clock = 0;
    bool installed = false;
    class Clock;
    Clock* system = nullptr;
};

}  // namespace engine
