#pragma once
// App: the nightfield application - flags, engine start-up, the first scene, the frame loop, the
// summary line. app/main.cpp only calls App::Main.
//
// Exit codes: 0 done (also --help), 1 could not start (no window backend, window failed), 2 bad flags.
// Headless runs print one summary line of key=value pairs on stdout at the end
// ("frames=600 frame_ms_mean=0.012 ..."); modules add their own keys with AddSummaryField.
// Windowed runs need a window backend installed with engine::Engine::SetWindowBackend (see
// AppBackends.cpp); without one the app says "no window backend built" and exits 1.
#include <functional>
#include <string>

namespace nf {

class App {
public:
    static int Main(int argc, const char* const* argv);

    // Adds " key=value" to the summary line; value() is read after the last frame, before shutdown.
    static void AddSummaryField(std::string key, std::function<std::string()> value);
};

struct AppOptions;

// Installs the platform backends that are built (window/renderer, audio device, ...). Each backend
// module adds its one line here. False with `error` set when one cannot start (e.g. no usable font).
bool InstallBackends(const AppOptions& options, std::string& error);
// Closes what InstallBackends opened (the audio output) once the engine has shut down.
void ShutdownBackends();
// The exit code the backends ask for once the loop has ended (0, or 1 when e.g. a screenshot failed).
int BackendsExitCode();

// The small built-in first scene used when no scene has build index 0 (and by --scene Boot).
inline constexpr const char* kBootSceneName = "Boot";
void RegisterBootScene();

}  // namespace nf
