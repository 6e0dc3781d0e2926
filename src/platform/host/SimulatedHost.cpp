#include "platform/host/SimulatedHost.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"

namespace engine {

ISimulatedHostPresenter::~ISimulatedHostPresenter() = default;

namespace {
SimulatedHost* current = nullptr;
}

class SimulatedHost::Clock final : public ISystem {
public:
    explicit Clock(SimulatedHost& h) : host(h) {}
    void Tick(FramePhase) override { host.Advance(Time::UnscaledDeltaTime()); }
    SimulatedHost& host;
};

SimulatedHostSettings DefaultSimulatedHostSettings() {
    SimulatedHostSettings s;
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
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = fmt::format("host config '{}' is not valid JSON", path);
        return false;
    }
    if (!j.is_object()) {
        error = fmt::format("host config '{}' must be one JSON object", path);
        return false;
    }
    SimulatedHostSettings s = out;
    auto bad = [&](const std::string& key, const char* expected) {
        error = fmt::format("host config '{}': \"{}\" must be {}", path, key, expected);
        return false;
    };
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
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 10000)
                return bad(k, "a whole number from 0 to 10000");
            s.channel[k] = v;
        } else if (k == "videoOutcome") {
            if (!v.is_string() || (v != "success" && v != "fail")) return bad(k, "\"success\" or \"fail\"");
            s.videoSucceeds = v == "success";
        } else if (k == "videoSeconds" || k == "answerDelay" || k == "interstitialSeconds") {
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 600)
                return bad(k, "a number of seconds from 0 to 600");
            const float f = v.get<float>();
            (k == "videoSeconds" ? s.videoSeconds : k == "answerDelay" ? s.answerDelay : s.interstitialSeconds) = f;
        } else if (k == "nativeAds" || k == "shortcutInstalled") {
            if (!v.is_boolean()) return bad(k, "true or false");
            (k == "nativeAds" ? s.nativeAds : s.shortcutInstalled) = v.get<bool>();
        } else if (k == "operate") {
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

SimulatedHost::SimulatedHost(SimulatedHostSettings s) : settings(std::move(s)) {}

SimulatedHost::~SimulatedHost() { Uninstall(); }

SimulatedHost* SimulatedHost::Current() { return current; }

void SimulatedHost::Install() {
    if (installed) return;
    HostBridge::SetTransport(this);
    system = new Clock(*this);
    Engine::Get().AddSystem(FramePhase::HostMessages, system, -10);  // answers due this frame dispatch now
    installed = true;
    current = this;
}

void SimulatedHost::Uninstall() {
    if (!installed) return;
    if (HostBridge::GetTransport() == this) HostBridge::SetTransport(nullptr);
    Engine::Get().RemoveSystem(system);
    delete system;
    system = nullptr;
    installed = false;
    if (current == this) current = nullptr;
}

void SimulatedHost::Answer(std::string method, std::string payload) {
    pending.push_back(Pending{clock + settings.answerDelay, std::move(method), std::move(payload)});
}

std::string SimulatedHost::NativeAdJson(std::string_view code, bool icon) const {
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

void SimulatedHost::Send(std::string_view method, std::string_view parameter) {
    received.push_back(fmt::format("{}({})", method, parameter));
    Log::Info("host <- {} ({})", method, parameter);
    const std::string p(parameter);
    if (method == "onChannelInfo") {
        Answer("callChannel", settings.channel.dump());
    } else if (method == "ADShowVideo" || method == "TestADShowVideo") {
        StartOverlay(ISimulatedHostPresenter::Kind::Video, p, settings.videoSeconds);
    } else if (method == "ADInterstitial" || method == "TestADInterstitial") {
        StartOverlay(ISimulatedHostPresenter::Kind::Interstitial, "", settings.interstitialSeconds);
    } else if (method == "ADShowNative" || method == "TestADShowNative" || method == "ADShowNativeNt") {
        if (settings.nativeAds) Answer("callNaviteData", NativeAdJson(p, false));
    } else if (method == "showIconNavtive") {
        if (settings.nativeAds) Answer("callIconNaviteData", NativeAdJson(p, true));
    } else if (method == "ADHideNative") {
        Answer("hideNavite", "");
    } else if (method == "CustomizeImg") {
        Answer("callImgArr", p + "_JCL_");
    } else if (method == "YinSiZhengCeVal") {
        Answer("callYSVal", settings.privacyText);
    } else if (method == "YinSiZhengCe") {
        Answer("OpenPrivacyPolicy", "");
    } else if (method == "onHasShortcutInstalled") {
        Answer("callBool", settings.shortcutInstalled ? "true" : "false");
    } else if (method == "onInstallShortcut") {
        settings.shortcutInstalled = true;
        Answer("callBool", "true");
    } else if (method == "isStartupByShortcut") {
        Answer("callBool", "false");
    } else if (method == "onReqOperate") {
        if (!settings.operate.empty()) Answer("callAcceptOperate", settings.operate);
    } else if (method == "onAbPath") {
        Answer("callAbPath", "[]");
    } else if (method == "ADShowAlert" || method == "ADShowTost") {
        ShowNotice(p);
    } else if (method == "ADShowQuit") {
        Log::Info("host: quitting");
        Engine::Get().RequestQuit();
    }
}

void SimulatedHost::StartOverlay(ISimulatedHostPresenter::Kind kind, std::string reward, float seconds) {
    if (overlay.active && presenter) presenter->HideOverlay();
    // A new video replaces one still running: the game keeps only the newest request anyway.
    overlay.active = true;
    overlay.kind = kind;
    overlay.reward = std::move(reward);
    overlay.secondsLeft = seconds;
    if (presenter)
        presenter->ShowOverlay(kind, kind == ISimulatedHostPresenter::Kind::Video ? "advertisement" : "interstitial",
                               seconds);
}

void SimulatedHost::EndOverlay(bool watched) {
    if (!overlay.active) return;
    overlay.active = false;
    if (presenter) presenter->HideOverlay();
    if (overlay.kind != ISimulatedHostPresenter::Kind::Video) return;
    if (watched && settings.videoSucceeds)
        Answer("callMsg", overlay.reward.empty() ? std::string("rewarded") : overlay.reward);
    else
        Answer("callFail", watched ? "video not available" : "video closed before the end");
}

void SimulatedHost::CloseOverlay() { EndOverlay(false); }

void SimulatedHost::ShowNotice(std::string text) {
    if (text.empty()) return;  // a phone shows no empty toast
    notice.text = std::move(text);
    notice.secondsLeft = settings.noticeSeconds;
    if (presenter) presenter->ShowNotice(notice.text);
}

void SimulatedHost::Advance(float dt) {
    clock += dt;
    if (overlay.active) {
        overlay.secondsLeft -= dt;
        if (overlay.secondsLeft <= 0) {
            overlay.secondsLeft = 0;
            EndOverlay(true);
        } else if (presenter) {
            presenter->UpdateOverlay(overlay.secondsLeft);
        }
    }
    if (!notice.text.empty()) {
        notice.secondsLeft -= dt;
        if (notice.secondsLeft <= 0) {
            notice.text.clear();
            if (presenter) presenter->HideNotice();
        }
    }
    // Due answers in the order they were made (equal delays keep request order).
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].due <= clock + 1e-6f) {
            HostBridge::Deliver(std::move(pending[i].method), std::move(pending[i].payload));
        } else {
            if (kept != i) pending[kept] = std::move(pending[i]);
            ++kept;
        }
    }
    pending.resize(kept);
}

}  // namespace engine
