/*
 * Builds each frame in a fixed order: the view is letterboxed, the listed drawables fill the world
 * list, that list is flattened and drawn, and the screen drawers then go through the same steps
 * with their own list. Both passes share one vertex buffer and one batch buffer, so a pass must be
 * handed to the backend before the next one is built. A file-wide pointer names the current
 * renderer for the static queries, which fall back to the design size when it is null. Presenting
 * comes last, because a due screenshot reads the picture before it is swapped away.
 */
#include "platform/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/DynamicAtlas.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {
// Not owned. The first renderer constructed claims it, Attach takes it over, and only the renderer
// it points to clears it.
Renderer* current = nullptr;
glm::ivec2 designSize{540, 960};
}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> b) : backend(std::move(b)) {
    if (!current) current = this;
}

// The body runs before the members are destroyed, so the backend is still alive when the textures
// are told to forget it.
Renderer::~Renderer() {
    Detach();
    Texture::ForgetBackend(*backend);
    if (current == this) current = nullptr;
}

Renderer* Renderer::Current() { return current; }
float Renderer::DesignAspect() { return float(designSize.x) / float(designSize.y); }
glm::ivec2 Renderer::DesignSize() { return designSize; }
void Renderer::SetDesignSize(glm::ivec2 size) {
    // Ignoring zero and negative sizes keeps DesignAspect from dividing by zero.
    if (size.x > 0 && size.y > 0) designSize = size;
}

glm::ivec4 Renderer::ViewRect() {
    const glm::ivec2 drawable = current ? current->backend->DrawableSize() : designSize;
    return LetterboxRect(drawable, DesignAspect());
}

void Renderer::Attach() {
    if (attached) return;
    current = this;
    Engine::Get().AddSystem(FramePhase::Render, this);
    Engine::Get().SetRenderer(this);
    attached = true;
}

void Renderer::Detach() {
    if (!attached) return;
    Engine::Get().RemoveSystem(this);
    // Another renderer may have registered since, and its registration must survive this one
    // leaving.
    if (&Engine::Get().GetRenderer() == this) Engine::Get().SetRenderer(nullptr);
    attached = false;
}

void Renderer::Tick(FramePhase phase) {
    if (phase == FramePhase::Render) Simulate(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void Renderer::Simulate(float dt, float unscaledDt) {
    // Simulation never lists or unlists drawables, so the list can be walked directly.
    for (Drawable* d : Drawable::ListedSimulated()) d->Simulate(dt, unscaledDt);
}

void Renderer::Render() {
    Camera* cam = Camera::Main();
    OrthoView view;
    Color background = Color::Black();
    if (cam) {
        view = cam->View();
        background = cam->GetBackgroundColor();
    } else {
        view.pixelRect = ViewRect();
        view.aspect = DesignAspect();
    }
    // Passing false defers the present, so the frame is counted here and not in DrawFrame.
    DrawFrame(view, background, false);
    ++frames;
    // The limit is compared with the frames drawn over this renderer's whole life: a request for
    // 10 made after 50 frames is met by the next Render, at 51.
    if (screenshotStatus == ScreenshotStatus::Pending && frames >= screenshotFrame) TakeScreenshot();
    backend->Present();
}

void Renderer::DrawFrame(const OrthoView& viewIn, const Color& background, bool present) {
    OrthoView view = viewIn;
    // The caller's pixelRect is replaced; only its aspect decides the rectangle, fitted to the
    // drawable's size at this moment.
    view.pixelRect = LetterboxRect(backend->DrawableSize(), view.aspect);
    backend->SetNoiseTexture(DynamicAtlas::Get().Noise()->Resolve(*backend));
    backend->BeginFrame(view.pixelRect, background.ToVec4(), glm::vec4(0, 0, 0, 1));
    report = FrameReport{};

    world.Clear();
    FrameContext ctx{world, *backend, view, view.ViewBounds()};
    const auto& listed = Drawable::Listed();
    const auto& culls = Drawable::ListedCulls();
    report.drawables = static_cast<int>(listed.size());
    const glm::vec2 viewMin(ctx.viewBounds.Min()), viewMax(ctx.viewBounds.Max());
    // The walk is bound by memory: each drawable and its transform lie somewhere on the heap. Asking for
    // them a few steps ahead lets the loads overlap (the drawable first, its transform once the drawable
    // has arrived).
    constexpr size_t kAhead = 6;
    const size_t count = listed.size();
    for (size_t i = 0; i < count; ++i) {
        // Each drawable is asked for twelve steps ahead and its transform six. Entry 12 is
        // requested at i = 0, and at i = 6 its transform pointer is read, by then hopefully from
        // cache. The range checks drop the hints near the end of the list.
        if (i + 2 * kAhead < count) {
            const char* d = reinterpret_cast<const char*>(listed[i + 2 * kAhead]);
            for (int line = 0; line < 7; ++line) __builtin_prefetch(d + 64 * line);
            Transform::PrefetchSlot(culls[i + 2 * kAhead].slot);
        }
        if (i + kAhead < count) {
            Transform::PrefetchParentSlot(culls[i + kAhead].slot);
            const char* t = reinterpret_cast<const char*>(&listed[i + kAhead]->GetTransform());
            __builtin_prefetch(t);
            __builtin_prefetch(t + 64);
        }
        const CullRecord& c = culls[i];
        // culls[i] describes listed[i]. A stamp of 0 means nothing is recorded, so the drawable
        // must be collected. The box test comes before the stamp lookup, and an off-view box
        // counts only while the placement stamp still matches; after a move the old box proves
        // nothing.
        if (c.stamp != 0 && c.Misses(viewMin, viewMax) && Transform::ChainStamp(c.slot) == c.stamp) continue;
        listed[i]->Collect(ctx);
    }
    report.items = static_cast<int>(world.ItemCount());
    size_t quads = world.BuildStream(vertices, batches);
    // The span is cut to the quads just built, four vertices each (3 quads give 12), whatever
    // length the reused vector has.
    backend->DrawPass(view.ViewProjection(), view.pixelRect, std::span(vertices.data(), quads * 4), batches);
    report.quads = static_cast<int>(quads);
    report.drawCalls = static_cast<int>(batches.size());

    if (!screenDrawers.empty()) {
        screen.Clear();
        const glm::ivec2 size(view.pixelRect.z, view.pixelRect.w);
        // Drawers run in the order they were added, so later ones add to the list after earlier
        // ones. A drawer must not add or remove drawers during its call, as that would change the
        // vector being walked.
        for (auto& [id, drawer] : screenDrawers) drawer(screen, *backend, size);
        quads = screen.BuildStream(vertices, batches, /*mergeDisjoint=*/true);
        // Maps view pixels one to one, with (0, 0) at the bottom-left of the letterboxed
        // rectangle.
        const glm::mat4 proj = glm::ortho(0.f, float(size.x), 0.f, float(size.y), -1.f, 1.f);
        backend->DrawPass(proj, view.pixelRect, std::span(vertices.data(), quads * 4), batches);
        report.quads += static_cast<int>(quads);
        report.drawCalls += static_cast<int>(batches.size());
    }
    if (present) {
        ++frames;
        backend->Present();
    }
}

int Renderer::AddScreenDrawer(ScreenDrawer drawer) {
    screenDrawers.emplace_back(nextDrawerId, std::move(drawer));
    // Returns the id just stored and then advances, so ids start at 1 and a removed one is not
    // handed out again.
    return nextDrawerId++;
}

void Renderer::RemoveScreenDrawer(int id) {
    std::erase_if(screenDrawers, [id](auto& e) { return e.first == id; });
}

void Renderer::RequestScreenshot(std::string path, int afterFrames) {
    screenshotPath = std::move(path);
    // Zero and negative counts become 1, since at least one frame must be drawn before it can be
    // read. A new request replaces a pending one.
    screenshotFrame = afterFrames < 1 ? 1 : afterFrames;
    screenshotStatus = ScreenshotStatus::Pending;
}

void Renderer::TakeScreenshot() {
    Image img;
    std::string error;
    if (!backend->ReadPixels(img)) {
        error = fmt::format("the {} renderer cannot read its pixels back (screenshots need a window)", backend->Name());
    } else {
        // The window has no use for alpha; a PNG viewer would show it.
        for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
        Atlas::WritePng(screenshotPath, img, error);
    }
    // An empty error string is the sign of success. Both outcomes leave Pending, so the shot is
    // tried once, and both ask the engine to quit.
    if (error.empty()) {
        Log::Info("screenshot written to {} after {} frames", screenshotPath, frames);
        screenshotStatus = ScreenshotStatus::Written;
    } else {
        Log::Error("screenshot {} not written: {}", screenshotPath, error);
        screenshotStatus = ScreenshotStatus::Failed;
    }
    Engine::Get().RequestQuit();
}

}  // namespace engine
