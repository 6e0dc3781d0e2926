#pragma once
// ShellHost: start-up of the host bridge for the application.
//
// LoadHostConfig reads a --host-config file into the simulated host's settings and also checks the
// channel and platform names against the game's enumerations, so a typo is an error naming the file
// instead of a silent "Null" channel. StartShellHost installs the bridge's dispatch, the picture
// downloads and the simulated host with those settings or the defaults - only when no native host is
// attached to the bridge's transport (a phone's activity through the JNI transport); with one, commands
// go to it and the settings are only checked - and applies the --lang choice. StopShellHost removes them (run end, tests).
#include <optional>
#include <string>

#include "game/shell/LanguageManager.h"
#include "game/shell/SimulatedShellHost.h"

namespace nf {

bool LoadHostConfig(const std::string& path, SimulatedHostSettings& out, std::string& error);
// lang: "", "zh" or "en".
bool StartShellHost(const std::string& hostConfigPath, const std::string& lang, std::string& error);
void StopShellHost();
SimulatedShellHost* ShellSimulatedHost();

}  // namespace nf
