/*
 * Answers the game's host commands on a machine without a real host. Settings start from built-in
 * defaults, may be changed by a JSON file, and are then owned by the host object. Protocol builds
 * a table from command name to handler; a handler receives the engine's host, casts it back to
 * this class and reads the settings at that moment, which is why a change made while running
 * affects the next command. Answers go back as a message name and a text payload through Answer,
 * and timed overlays report their end through a callback.
 */
#include "game/shell/SimulatedShellHost.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace nf {

using engine::ReadFile;

SimulatedHostSettings DefaultSimulatedHostSettings() {
    SimulatedHostSettings s;
    // A brace list of key and value pairs becomes a JSON object. Without a config file these
    // values do not pass the name checks in LoadHostConfig, so "channelName" and "platform" need
    // names that ParseChannel and ParsePlatform accept.
    s.channel = nlohmann::ordered_json{
        {"channelName", "test"}, {"mail", "support@nightfield.example"}, {"moreGames", true},
        {"ysclBtn", true},       {"showMail", true},   {"showAdIcon", true},
        {"showExit", true},      {"showLogout", false}, {"platform", "Pc"},
        {"showSideCard", true},  {"safeSize", 0},       {"entrance", "true_true_true_true_true_true"},
        {"SCIauthor", ""},       {"SCInumber", ""},     {"AGE", 0}};
    return s;
}

bool LoadSimulatedHostSettings(const std::string& path, SimulatedHostSettings& out, std::string& error) {
    std::string text, why;
    if (!ReadFile(path, text, &why)) {
        error = fmt::format("host config '{}' cannot be read: {}", path, why);
        return false;
    }
    // With exceptions switched off, a syntax error gives a discarded value instead of a throw, so
    // it can be reported with the file's name.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = fmt::format("host config '{}' is not valid JSON", path);
        return false;
    }
    if (!j.is_object()) {
        error = fmt::format("host config '{}' must be one JSON object", path);
        return false;
    }
    // Starts from the caller's values, so absent keys keep them, and is moved to `out` only after
    // the last key has passed.
    SimulatedHostSettings s = out;
    // Returns false itself, so a failed check can set the message and leave the loader in one
    // statement.
    auto bad = [&](const std::string& key, const char* expected) {
        error = fmt::format("host config '{}': \"{}\" must be {}", path, key, expected);
        return false;
    };
    // The ordered JSON type keeps the file's order, so with several bad keys the error names the
    // first one in the file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        if (k == "channelName" || k == "platform" || k == "mail" || k == "entrance" || k == "SCIauthor" ||
            k == "SCInumber") {
            if (!v.is_string()) return bad(k, "a string");
            s.channel[k] = v;
        } else if (k == "moreGames" || k == "ysclBtn" || k == "showMail" || k == "showAdIcon" || k == "showExit" ||
                   k == "showLogout" || k == "showSideCard") {
            if (!v.is_boolean()) return bad(k, "true or false");
            s.channel[k] = v;
        } else if (k == "safeSize" || k == "AGE") {
            // The type is tested before the value is read, since reading a number from a string
            // would throw. A number written as 20.0 counts as floating point and is refused; 20
            // passes.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 10000)
                return bad(k, "a whole number from 0 to 10000");
            s.channel[k] = v;
        } else if (k == "videoOutcome") {
            if (!v.is_string() || (v != "success" && v != "fail")) return bad(k, "\"success\" or \"fail\"");
            s.videoSucceeds = v == "success";
        } else if (k == "videoSeconds" || k == "answerDelay" || k == "interstitialSeconds") {
            // Whole and fractional numbers both pass, and both limits are included: 0, 2.5 and 600
            // are accepted, 600.5 is not.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 600)
                return bad(k, "a number of seconds from 0 to 600");
            const float f = v.get<float>();
            (k == "videoSeconds" ? s.videoSeconds : k == "answerDelay" ? s.answerDelay : s.interstitialSeconds) = f;
        } else if (k == "nativeAds" || k == "shortcutInstalled") {
            if (!v.is_boolean()) return bad(k, "true or false");
            (k == "nativeAds" ? s.nativeAds : s.shortcutInstalled) = v.get<bool>();
        } else if (k == "operate") {
            // The operation names are compared exactly, including upper and lower case.
            if (!v.is_string() || (v != "" && v != "Lucky bag rain" && v != "Random props"))
                return bad(k, "\"\", \"Lucky bag rain\" or \"Random props\"");
            s.operate = v.get<std::string>();
        } else if (k == "privacyText") {
            if (!v.is_string()) return bad(k, "a string");
            s.privacyText = v.get<std::string>();
        } else {
            error = fmt::format("host config '{}': unknown key \"{}\"", path, k);
            return false;
        }
    }
    out = std::move(s);
    return true;
}

// The base class is built before the member, so the delay is read from `s` before `s` is moved
// away. Protocol is static because it runs before this object's own members exist.
SimulatedShellHost::SimulatedShellHost(SimulatedHostSettings s)
    : engine::SimulatedHost(Protocol(), s.answerDelay), settings(std::move(s)) {}

// The cast gives nullptr both when no host is installed and when the installed one is of another
// class.
SimulatedShellHost* SimulatedShellHost::Current() {
    return dynamic_cast<SimulatedShellHost*>(engine::SimulatedHost::Current());
}

std::string SimulatedShellHost::NativeAdJson(std::string_view code, bool icon) const {
    // Keys and value types follow JCLNaviteAdItem, because ParseNativeAdData rejects a payload
    // with a wrong type. Empty lists are written with array(), since an empty brace pair would
    // become null. For code "7" the adId is "sim-native-7", or "sim-icon-7" for an icon.
    nlohmann::ordered_json item = {
        {"adId", fmt::format("sim-{}-{}", icon ? "icon" : "native", code)},
        {"title", "Nightfield"},
        {"desc", "Night falls. Hold the field."},
        {"source", "simulated host"},
        {"icon", ""},
        {"imgUrlList", nlohmann::ordered_json::array()},
        {"videoUrlList", nlohmann::ordered_json::array()},
        {"videoRatio", nlohmann::ordered_json::array()},
        {"logoUrl", ""},
        {"clickBtnTxt", "OK"},
        {"creativeType", 5},
        {"interactionType", 1}};
    // Native and icon ads share this payload; apart from the adId only the icon type differs, 2
    // for the mini icon and 0 otherwise. The code 200 marks the data as valid for the game.
    nlohmann::ordered_json data = {
        {"adList", nlohmann::ordered_json::array({item})},
        {"code", 200},
        {"config",
         {{"closeBgBtn", false}, {"isTest", false}, {"isTextBtn", false}, {"closeBtnWidth", 80},
          {"closeBtnHeight", 80}, {"closePosX", 0}, {"closePosY", 0}}},
        {"icon",
         {{"type", icon ? 2 : 0}, {"horizontal", "right"}, {"vertical", "top"}, {"horizontal_num", 20},
          {"vertical_num", 200}}}};
    return data.dump();
}

namespace {
// Every handler is this game's host answering.
SimulatedShellHost& Shell(engine::SimulatedHost& host) { return static_cast<SimulatedShellHost&>(host); }

// A command answered at once with a fixed message.
engine::SimulatedHostHandler Reply(const char* method, const char* payload) {
    // The handler keeps the two pointers, not copies of the texts, so the arguments must outlive
    // the table; string literals do.
    return [method, payload](engine::SimulatedHost& host, std::string_view) { host.Answer(method, payload); };
}
}  // namespace

engine::SimulatedHostProtocol SimulatedShellHost::Protocol() {
    using Host = engine::SimulatedHost;
    using Kind = engine::ISimulatedHostPresenter::Kind;
    auto video = [](Host& h, std::string_view p) {
        SimulatedShellHost* host = &Shell(h);
        // The payload is copied into the callback because the view it came in need not last until
        // the video ends. The length is read now, but videoSucceeds only at the end, so a change
        // during the video still decides the outcome. A fully watched video with payload "coins"
        // answers callMsg "coins", and an empty payload answers "rewarded"; closing it early fails
        // whatever videoSucceeds says.
        host->ShowOverlay(Kind::Video, "advertisement", host->settings.videoSeconds,
                          [host, reward = std::string(p)](bool watched) {
                              if (watched && host->settings.videoSucceeds)
                                  host->Answer("callMsg", reward.empty() ? std::string("rewarded") : reward);
                              else if (watched)
                                  host->Answer("callFail", "video not available");
                              else
                                  host->Answer("callFail", "video closed before the end");
                          });
    };
    auto interstitial = [](Host& h, std::string_view) {
        // No callback is passed, so the game gets no message when the overlay closes.
        h.ShowOverlay(Kind::Interstitial, "interstitial", Shell(h).settings.interstitialSeconds, nullptr);
    };
    auto native = [](Host& h, std::string_view p) {
        // With native ads off the command stays unanswered; no failure message is sent.
        if (Shell(h).settings.nativeAds) h.Answer("callNaviteData", Shell(h).NativeAdJson(p, false));
    };
    auto notice = [](Host& h, std::string_view p) { h.ShowNotice(std::string(p), Shell(h).settings.noticeSeconds); };
    // Commands that behave alike share one handler, so a change to `video`, `interstitial` or
    // `native` also affects the Test variants.
    return {
        {"onChannelInfo",
         [](Host& h, std::string_view) { h.Answer("callChannel", Shell(h).settings.channel.dump()); }},
        {"ADShowVideo", video},
        {"TestADShowVideo", video},
        {"ADInterstitial", interstitial},
        {"TestADInterstitial", interstitial},
        {"ADShowNative", native},
        {"TestADShowNative", native},
        {"ADShowNativeNt", native},
        {"showIconNavtive",
         [](Host& h, std::string_view p) {
             if (Shell(h).settings.nativeAds) h.Answer("callIconNaviteData", Shell(h).NativeAdJson(p, true));
         }},
        {"ADHideNative", Reply("hideNavite", "")},
        {"CustomizeImg",
         [](Host& h, std::string_view p) { h.Answer("callImgArr", std::string(p) + "_JCL_"); }},
        {"YinSiZhengCeVal",
         [](Host& h, std::string_view) { h.Answer("callYSVal", Shell(h).settings.privacyText); }},
        {"YinSiZhengCe", Reply("OpenPrivacyPolicy", "")},
        {"onHasShortcutInstalled",
         [](Host& h, std::string_view) {
             // Payloads are text, so the flag is spelled out. Three shortcut commands answer with
             // callBool, and the message does not say which one it belongs to.
             h.Answer("callBool", Shell(h).settings.shortcutInstalled ? "true" : "false");
         }},
        {"onInstallShortcut",
         [](Host& h, std::string_view) {
             // Changes only this host's settings in memory: a later onHasShortcutInstalled answers
             // "true", while a newly created host starts from the settings it is given.
             Shell(h).settings.shortcutInstalled = true;
             h.Answer("callBool", "true");
         }},
        {"isStartupByShortcut", Reply("callBool", "false")},
        {"onReqOperate",
         [](Host& h, std::string_view) {
             if (!Shell(h).settings.operate.empty()) h.Answer("callAcceptOperate", Shell(h).settings.operate);
         }},
        {"onAbPath", Reply("callAbPath", "[]")},
        {"ADShowAlert", notice},
        {"ADShowTost", notice},
        {"ADShowQuit",
         [](Host&, std::string_view) {
             engine::Log::Info("host: quitting");
             engine::Engine::Get().RequestQuit();
         }},
    };
}

}  // namespace nf
