#pragma once
// Drawable: the base of every component the renderer draws (sprites, world text, particles, trails).
//
// A drawable is listed with the renderer while it is active and enabled (from OnEnable to OnDisable), so
// a frame walks only what can be seen and a pooled object that is switched off costs nothing. Sorting:
// a sorting layer (by rank; see SortingLayers) and an order within it; equal keys draw the higher y first,
// so the lower object is in front. Subclasses that override OnEnable/OnDisable/OnDestroy call the base.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/OrthoView.h"

namespace engine {

class RenderBackend;

// Named sorting layers and their ranks. Built in: "Background" -200, "Ground" -100, "Default" 0,
// "Characters" 100, "Effects" 200, "Foreground" 300, "UI" 1000. Unknown names rank as "Default" (warning).
struct SortingLayers {
    static int Rank(std::string_view name);
    static void Define(std::string name, int rank);
};

// What a drawable gets to add itself to the frame.
struct FrameContext {
    DrawList& world;
    RenderBackend& backend;
    const OrthoView& view;
    Bounds viewBounds;
};

// What the renderer keeps of a listed drawable between frames: world bounds and the placement stamp
// (Transform::WorldStamp) they were computed at. While the stamp holds and the bounds miss the view,
// the frame skips the drawable without visiting it; most of what is listed lies still out of view (gems
// on the field). A drawable that does not fill it in is visited every frame.
struct CullRecord {
    uint64_t stamp = 0;  // 0: nothing known
    int32_t slot = -1;   // the transform's placement slot
    glm::vec2 min{0.f}, max{0.f};
    bool Misses(glm::vec2 viewMin, glm::vec2 viewMax) const {
        return min.x > viewMax.x || viewMin.x > max.x || min.y > viewMax.y || viewMin.y > max.y;
    }
};

class Drawable : public Component {
public:
    int GetSortingLayer() const { return sortingLayer; }
    void SetSortingLayer(int rank) { sortingLayer = rank; }
    void SetSortingLayerName(std::string_view name) { sortingLayer = SortingLayers::Rank(name); }
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    uint64_t Serial() const { return serial; }

    // Adds this drawable's quads to the frame (called by the renderer while listed).
    virtual void Collect(FrameContext& frame) = 0;
    // Advances time-driven state (particles, trails) once per frame before drawing; unscaled = real time.
    // Called only for drawables made with `simulated` set.
    virtual void Simulate(float deltaTime, float unscaledDeltaTime) {}

    // Every drawable listed now (active and enabled), in listing order.
    static const std::vector<Drawable*>& Listed();
    // Those of them that simulate, in listing order.
    static const std::vector<Drawable*>& ListedSimulated();
    // The cull record of each listed drawable, index for index with Listed().
    static const std::vector<CullRecord>& ListedCulls();

protected:
    explicit Drawable(bool simulated = false);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    SortKey KeyAt(float y) const { return SortKey{sortingLayer, sortingOrder, y, serial, 0}; }
    // This drawable's cull record while it is listed, else nullptr.
    CullRecord* Cull();
    // Forgets the record: what the bounds depend on besides the placement has changed.
    void ForgetCull() {
        if (CullRecord* c = Cull()) c->stamp = 0;
    }

private:
    void Unlist();
    int sortingLayer = 0;
    int sortingOrder = 0;
    uint64_t serial;
    int listIndex = -1;
    bool simulated;
    int simulatedIndex = -1;
};

}  // namespace engine
