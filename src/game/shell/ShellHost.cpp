/*
 * Brings the host side up before a run and takes it down afterwards. Starting checks the settings,
 * applies the language choice, installs the bridge and the picture downloads, and last decides
 * whether a simulated host is needed; stopping removes host, downloads and bridge in the reverse
 * order. The simulated host is owned by one function-local static, which stays empty while a
 * native host answers.
 */
#include "game/shell/ShellHost.h"

#include <memory>

#include <fmt/format.h>

#include "game/shell/ClientIde.h"
#include "platform/core/Log.h"
#include "platform/host/HostBridge.h"
#include "platform/host/PictureDownload.h"

namespace nf {

namespace {
std::unique_ptr<SimulatedShellHost>& Host() {
    static std::unique_ptr<SimulatedShellHost> h;
    return h;
}
}  // namespace

bool LoadHostConfig(const std::string& path, SimulatedHostSettings& out, std::string& error) {
    // Works on a copy of `out`, so a name that fails the checks below leaves the caller's settings
    // as they were.
    SimulatedHostSettings s = out;
    if (!LoadSimulatedHostSettings(path, s, error)) return false;
    if (auto it = s.channel.find("channelName"); it != s.channel.end() && !ParseChannel(it->get<std::string>())) {
        error = fmt::format("host config '{}': \"channelName\" '{}' is not a channel", path, it->get<std::string>());
        return false;
    }
    if (auto it = s.channel.find("platform"); it != s.channel.end() && !ParsePlatform(it->get<std::string>())) {
        error = fmt::format("host config '{}': \"platform\" '{}' is not a platform", path, it->get<std::string>());
        return false;
    }
    out = std::move(s);
    return true;
}

bool StartShellHost(const std::string& hostConfigPath, const std::string& lang, std::string& error) {
    SimulatedHostSettings settings = DefaultSimulatedHostSettings();
    // Comes before any change, so a bad config file leaves the language choice and the bridge
    // untouched.
    if (!hostConfigPath.empty() && !LoadHostConfig(hostConfigPath, settings, error)) return false;
    if (lang == "zh") LanguageManager::SetOverride(Language::Chinese);
    else if (lang == "en") LanguageManager::SetOverride(Language::English);
    else LanguageManager::SetOverride(std::nullopt);
    engine::HostBridge::Install();
    engine::PictureDownload::Install();
    // A phone's activity attached through the native transport answers for real; the simulation
    // stands in only where nothing is attached (the desktop), so its answers never hide the host's.
    if (engine::HostBridge::HasNativeHost()) {
        Host().reset();
        engine::Log::Info("host: the native host is attached; no simulated host");
        return true;
    }
    // The assignment destroys a simulated host left from an earlier start before the new one
    // installs itself.
    Host() = std::make_unique<SimulatedShellHost>(std::move(settings));
    Host()->Install();
    return true;
}

void StopShellHost() {
    Host().reset();
    engine::PictureDownload::CancelAll();
    engine::PictureDownload::Uninstall();
    engine::HostBridge::Uninstall();
    engine::HostBridge::Reset();
}

SimulatedShellHost* ShellSimulatedHost() { return Host().get(); }

}  // namespace nf
