#pragma once
// IRenderer: the presentation backend the engine drives (window + drawing, or nothing).
//
// The engine calls Render() once per frame in the render phase, after every other render-phase system.
// Drawing modules (sprites, text, particles) register their own systems in the render phase and submit
// to the backend they know; core knows only this interface.
// The null renderer draws nothing and opens no window: headless runs and tests use it.
// A windowed backend is provided by the render module through a factory installed with
// Engine::SetWindowBackend; without one, a windowed run reports "no window backend built".
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowConfig {
    std::string title = "Nightfield";
    int width = 540;   // portrait; the UI is laid out for 1080x1920
    int height = 960;
    bool resizable = true;
    bool vsync = true;
};

class IRenderer {
public:
    virtual ~IRenderer();
    virtual void Render() = 0;          // draw and present the frame
    virtual bool IsHeadless() const = 0;  // true: nothing is shown
    virtual int FramesRendered() const = 0;
};

class NullRenderer final : public IRenderer {
public:
    void Render() override { ++frames_; }
    bool IsHeadless() const override { return true; }
    int FramesRendered() const override { return frames_; }

private:
    int frames_ = 0;
};

// Opens a window and returns its renderer, or nullptr with error set.
using WindowBackendFactory = std::function<std::unique_ptr<IRenderer>(const WindowConfig&, std::string& error)>;

}  // namespace engine
