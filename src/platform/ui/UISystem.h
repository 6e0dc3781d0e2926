#pragma once
// UISystem: the UI's place in the frame - layout, input dispatch and drawing of every canvas.
//
// In FramePhase::UILayout (after the after-frame updates): root canvases are placed over the screen,
// safe areas and layout groups are applied top-down, every rectangle is written into its Transform, and
// then the current EventSystem processes pointers and navigation. In the render phase the renderer's
// screen pass asks the system for the UI's quads: canvases by sort order (equal orders by enabling order),
// each tree in hierarchy order, groups' alpha applied, masks clipping, on the "ui" atlas page and the glyph
// atlas (a run of graphics on one texture batches into one draw call).
// Installed by the first Canvas; it registers its screen drawer with whichever renderer is current.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;

class UISystem final : public ISystem {
public:
    static void Install();
    void Tick(FramePhase phase) override;

    // Layout of every enabled root canvas (what the layout phase does before input).
    static void LayoutPass();

    // Every graphic that would be drawn, in drawing order (bottom first).
    struct Entry {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;   // the canvas it draws with
        glm::mat4 toScreen{1.f};    // local -> screen pixels
        UIRect rect;                // the graphic's rectangle (local units)
        bool clip = false;
        glm::vec4 clipRect{0, 0, 0, 0};
        float alpha = 1.f;
        bool raycastable = true;    // groups above let pointers hit it
        int layer = 0;              // canvas rank in drawing order
        int order = 0;              // drawing index inside the canvas
    };
    static void BuildSequence(std::vector<Entry>& out);
    // The same, keeping only what a pointer can hit when raycastTargetsOnly (raycast targets under groups
    // that let pointers through), in the same order.
    static void BuildSequence(std::vector<Entry>& out, bool raycastTargetsOnly);
    // Adds the UI's quads to list (screen pixels); returns the number of quads.
    static int Collect(DrawList& list, RenderBackend& backend);
    // Quads of the last drawn frame.
    static int LastQuadCount();
};

}  // namespace engine
