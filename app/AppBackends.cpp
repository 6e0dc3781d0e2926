// The one place where backend modules plug into the application. A windowed renderer installs its
// factory with engine::Engine::SetWindowBackend(...) here; until one does, windowed runs refuse to start.
#include <string>

#include "app/App.h"
#include "app/AppOptions.h"
#include "game/bot/AutoPlay.h"
#include "game/bot/BotPolicy.h"
#include "game/progression/ExperienceManager.h"
#include "game/shell/ShellHost.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/RenderModule.h"

namespace nf {

bool InstallBackends(const AppOptions& options, std::string& error) {
    // Clips by path now; the output opens with the first sound (loopback headless, else the device).
    engine::AudioSystem::RegisterClipResources();
    // Animation controllers by path ("Anim/<Name>" -> assets/anim/<Name>.json).
    engine::RegisterAnimatorControllerResources();

    engine::RenderSetup render;
    render.headless = options.headless;
    render.gles = options.gl == "es";
    render.fontFile = options.font;
    render.screenshotFile = options.screenshot;
    render.screenshotAt = options.at;
    if (!engine::StartRendering(render, error)) return false;
    // The host bridge: the simulated desktop host, with --host-config settings (already checked) and --lang.
    if (!StartShellHost(options.hostConfig, options.lang, error)) return false;
    // --autoplay: the bot steers and taps through injected input.
    if (options.autoplay) {
        AutoPlay::Install(nullptr, ParseBotPolicy(options.bot).value_or(BotPolicy::Kite), options.seed);
        App::AddSummaryField("autoplay_taps", [] { return std::to_string(AutoPlay::Stats().taps); });
        App::AddSummaryField("autoplay_touch_frames", [] {
            return std::to_string(AutoPlay::Stats().steeringFrames - AutoPlay::Stats().gamepadFrames);
        });
        App::AddSummaryField("xp_level", [] {
            ExperienceManager* xp = ExperienceManager::Instance();
            return std::to_string(xp ? xp->Level() + 1 : 0);
        });
    }
    return true;
}

void ShutdownBackends() { engine::AudioSystem::Shutdown(); }

int BackendsExitCode() { return engine::RenderingExitCode(); }

}  // namespace nf
