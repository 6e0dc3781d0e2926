/*
 * Prepares fonts and atlas pages, then sets up one of two rendering paths. Headless, it builds and
 * attaches a renderer on the null backend at once. Otherwise it only registers a factory, and the
 * window, its renderer and any screenshot request come into being when the engine calls that
 * factory. RenderingExitCode is meant for the end of the run and reads the state the factory left
 * behind.
 */
#include "platform/render/RenderModule.h"

#include <cmath>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Atlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/render/null/NullBackend.h"

namespace engine {

namespace {
// Not owning: RenderingExitCode reads through this pointer, so it must be called while that
// renderer is still alive.
Renderer* screenshotRenderer = nullptr;  // the window's renderer, owned by the app while it runs
bool screenshotWanted = false;
}  // namespace

bool StartRendering(const RenderSetup& setup, std::string& error) {
    if (!setup.screenshotFile.empty() && setup.headless) {
        error = "--screenshot needs a window (the null renderer has no pixels); drop --headless";
        return false;
    }
    if (!Fonts::Init(setup.fontFile, error)) return false;
    // Quiet on success: headless runs print one summary line and little else.
    Atlas::LoadBuiltPages();

    if (setup.headless) {
        // Lives until the process ends (constructed after the engine, so it goes first).
        Engine::Get();
        static std::unique_ptr<Renderer> headless;
        headless = std::make_unique<Renderer>(std::make_unique<NullBackend>(Renderer::DesignSize()));
        headless->Attach();
        return true;
    }
    screenshotWanted = !setup.screenshotFile.empty();
    // The factory runs after this function has returned, so it captures its own copy of the setup.
    const RenderSetup s = setup;
    Engine::SetWindowBackend([s](const WindowConfig& wc, std::string& err) -> std::unique_ptr<IRenderer> {
        GlConfig gc;
        gc.flavor = s.gles ? GlFlavor::Es30 : GlFlavor::Desktop33;
        gc.width = wc.width;
        gc.height = wc.height;
        gc.title = wc.title;
        // A screenshot run does not wait for the display's refresh.
        gc.vsync = wc.vsync && s.screenshotFile.empty();
        Renderer::SetDesignSize({wc.width, wc.height});
        std::unique_ptr<GlBackend> gl = GlBackend::Create(gc, err);
        if (!gl) return nullptr;
        Log::Info("renderer: {} - {}", gl->Name(), gl->Description());
        auto r = std::make_unique<Renderer>(std::move(gl));
        r->Attach();
        if (!s.screenshotFile.empty()) {
            // Seconds become frames at 60 per second: 0.5 gives 30, and 0 is raised to 1, the
            // first frame.
            const int frames = static_cast<int>(std::lround(s.screenshotAt * 60.f));
            r->RequestScreenshot(s.screenshotFile, frames < 1 ? 1 : frames);
            screenshotRenderer = r.get();
        }
        return r;
    });
    return true;
}

int RenderingExitCode() {
    if (!screenshotWanted) return 0;
    // A screenshot was asked for, but the factory never got as far as making a renderer.
    if (!screenshotRenderer) return 1;
    switch (screenshotRenderer->GetScreenshotStatus()) {
        case ScreenshotStatus::Written: return 0;
        case ScreenshotStatus::Pending:
            Log::Error("screenshot not taken: the run ended after {} frames", screenshotRenderer->FramesRendered());
            return 1;
        default: return 1;
    }
}

}  // namespace engine
