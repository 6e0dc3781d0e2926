#pragma once
// Renderer: builds and draws each frame from the listed drawables, on the gl or the null backend.
//
// Per frame (the engine calls Tick in the render phase, then Render): particles and trails advance
// (game or real time), then every listed drawable adds its quads to the world list, which is sorted and
// cut into batches (DrawList.h) and drawn with the main camera's view into the letterboxed view rectangle;
// screen drawers (the UI) then draw in view pixels; then a due screenshot is read back (before the buffer
// swap) and the frame is presented. World sprites on one atlas page, in one blend mode, draw in one call
// whatever their colours, overlays and dissolve amounts.
//
// The design size (540x960 unless set) fixes the aspect that cameras see; the window is letterboxed to it.
// Static queries (DesignAspect, ViewRect) answer with the defaults when no renderer exists, so cameras,
// bounds and visibility behave the same with or without one.
// Screenshots: RequestScreenshot(file, n) writes the window as PNG after n frames have been drawn and asks
// the engine to quit; ScreenshotStatus tells how it went (the app turns it into the exit code).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"
#include "platform/render/DrawList.h"
#include "platform/render/OrthoView.h"
#include "platform/render/RenderBackend.h"

namespace engine {

struct FrameReport {
    int drawables = 0;   // listed drawables walked
    int items = 0;       // items after culling
    int quads = 0;
    int drawCalls = 0;
};

enum class ScreenshotStatus { None, Pending, Written, Failed };

class Renderer final : public IRenderer, public ISystem {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    static Renderer* Current();
    static float DesignAspect();
    static glm::ivec2 DesignSize();
    static void SetDesignSize(glm::ivec2 size);
    // The letterboxed view in drawable pixels (x, y from the bottom-left, w, h).
    static glm::ivec4 ViewRect();

    // IRenderer
    void Render() override;
    bool IsHeadless() const override { return !backend->HasWindow(); }
    int FramesRendered() const override { return frames; }
    // ISystem: registered in FramePhase::Render; advances particles and trails.
    void Tick(FramePhase phase) override;
    // Adds itself to the engine (system in the render phase, and as the engine's renderer).
    void Attach();
    void Detach();

    RenderBackend& Backend() { return *backend; }
    const FrameReport& LastFrame() const { return report; }

    // Draws one frame for an explicit view (benchmarks and tests without a camera object); Render() uses
    // the main camera. `present` false leaves the frame unpresented (read it back first).
    void DrawFrame(const OrthoView& view, const Color& background, bool present = true);
    // Advances every listed drawable's simulation (what Tick does).
    void Simulate(float deltaTime, float unscaledDeltaTime);

    // Screen-space drawing: called after the world pass with a list in view pixels (origin bottom-left).
    using ScreenDrawer = std::function<void(DrawList& list, RenderBackend& backend, glm::ivec2 viewSize)>;
    int AddScreenDrawer(ScreenDrawer drawer);
    void RemoveScreenDrawer(int id);

    void RequestScreenshot(std::string path, int afterFrames);
    ScreenshotStatus GetScreenshotStatus() const { return screenshotStatus; }
    // Reads the current frame back (windowed backends only); false on the null backend.
    bool ReadPixels(Image& out) { return backend->ReadPixels(out); }

private:
    void TakeScreenshot();
    std::unique_ptr<RenderBackend> backend;
    DrawList world, screen;
    std::vector<SpriteVertex> vertices;
    std::vector<DrawBatch> batches;
    std::vector<std::pair<int, ScreenDrawer>> screenDrawers;
    int nextDrawerId = 1;
    FrameReport report;
    int frames = 0;
    bool attached = false;
    std::string screenshotPath;
    int screenshotFrame = -1;
    ScreenshotStatus screenshotStatus = ScreenshotStatus::None;
};

}  // namespace engine
