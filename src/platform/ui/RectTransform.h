#pragma once
// RectTransform: the rectangle of a UI object, laid out against its parent's rectangle.
//
// Model (the one UI designers know): two anchors (min, max; 0..1 of the parent rectangle) and a pivot
// (0..1 of the own rectangle). Own size = parent size x (anchorMax - anchorMin) + sizeDelta. The pivot sits
// at the anchor reference point (the anchors' box, interpolated by the pivot) plus the anchored position.
// Offsets are the corners' distances from their anchors: offsetMin = anchoredPosition - sizeDelta x pivot,
// offsetMax = anchoredPosition + sizeDelta x (1 - pivot).
//
// The rectangle drives the object's Transform: its local x, y are written from the layout; local z,
// rotation and scale stay the Transform's own (so the anchored 3D position keeps z). Moving the Transform
// directly (a tween, a script) is adopted as a new anchored position the next time the rectangle is read,
// and re-parenting keeps the screen place (the anchored position is re-derived against the new parent).
// A parent's size change reaches its children immediately when made through this class, and every
// frame in the UI layout pass otherwise. A new rectangle starts on its anchors (anchored position 0);
// a layout set while its object is inactive is kept when the object is activated.
//
// Units are canvas units (reference pixels under a scaling canvas). Screen points are view pixels
// (UIScreen.h). Main thread only.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {

class Canvas;
class GameObject;

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

enum class RectAxis { Horizontal, Vertical };

class RectTransform final : public Component {
public:
    // The object's rectangle, added when missing.
    static RectTransform& Of(GameObject& go);
    // A new active UI object under parent (nullptr: a root) with a RectTransform.
    static RectTransform& Create(std::string name, RectTransform* parent);

    glm::vec2 GetAnchorMin() const { return anchorMin; }
    glm::vec2 GetAnchorMax() const { return anchorMax; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetAnchors(glm::vec2 both) { SetAnchors(both, both); }
    glm::vec2 GetPivot() const { return pivot; }
    void SetPivot(glm::vec2 v);

    glm::vec2 GetAnchoredPosition();
    void SetAnchoredPosition(glm::vec2 p);
    // x, y as above; z = the local z of the Transform (kept by every layout write).
    glm::vec3 GetAnchoredPosition3D();
    void SetAnchoredPosition3D(glm::vec3 p);
    glm::vec2 GetSizeDelta() const { return sizeDelta; }
    void SetSizeDelta(glm::vec2 s);
    glm::vec2 GetOffsetMin();
    glm::vec2 GetOffsetMax();
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Makes the size along one axis `size` with the current anchors (sizeDelta adjusted).
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The own rectangle in local space (the pivot at 0, 0).
    UIRect GetRect() const;
    float GetWidth() const { return GetRect().width; }
    float GetHeight() const { return GetRect().height; }
    // The rectangle of the parent (zero-sized at the origin without a parent rectangle).
    UIRect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // The canvas this rectangle is drawn by (the root canvas above it), or nullptr.
    Canvas* GetCanvas() const;
    // Local space -> screen pixels (the canvas's mapping included).
    glm::mat4 LocalToScreen();
    glm::vec2 LocalToScreenPoint(glm::vec2 local);
    // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetScreenCorners(glm::vec2 out[4]);
    // Screen point -> local point of this rectangle (pivot at 0, 0); false when the mapping is singular.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local);
    bool ContainsScreenPoint(glm::vec2 screen);
    // A local point of this rectangle in another rectangle's local space.
    glm::vec2 PointInSpaceOf(RectTransform& other, glm::vec2 local);

    // Re-parents (nullptr: to the root); keepScreenPlace keeps where it shows, else keeps the anchored
    // position against the new parent.
    void SetParent(RectTransform* parent, bool keepScreenPlace = true);

    // Sets both anchors and the anchored position with one layout write: the same result as
    // SetAnchoredPosition(position) then SetAnchors(min, max), for a rectangle moved every frame.
    void SetAnchorsAndPosition(glm::vec2 min, glm::vec2 max, glm::vec2 position);

    // Writes the layout into the Transform (adopting a direct Transform move first). The layout pass
    // calls it top-down every frame; callers rarely need it.
    void Sync();
    void SyncSubtree();
    // The same three with the parent's rectangle already known, for passes that go top-down and have
    // just computed it: parentRect must be what ParentRect() returns at the time of the call (a stale
    // one writes a wrong layout). They save the walk up through the parents that each query makes.
    void SyncIn(const UIRect& parentRect);
    void SyncSubtreeIn(const UIRect& parentRect);
    UIRect RectIn(const UIRect& parentRect) const {
        const glm::vec2 size = parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
        return UIRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }

    // Whether a screen point falls in `rect` (local units) under the local -> screen mapping `toScreen`:
    // what ContainsScreenPoint tests, for callers that hold both already.
    static bool ScreenPointInRect(const glm::mat4& toScreen, const UIRect& rect, glm::vec2 screen);

protected:
    void Awake() override;

private:
    glm::vec2 AnchorReference(const UIRect& parent) const {
        return parent.Min() + parent.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    }
    void Changed();  // own geometry changed: rewrite and reach the children

    glm::vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};
    // What the last write put into the Transform, to notice direct moves and re-parenting.
    bool applied = false;
    glm::vec2 appliedLocal{0, 0}, appliedRef{0, 0};
    const Transform* appliedParent = nullptr;
    // The parent's rectangle (or its absence) as last found: every rectangle query walks up through the
    // parents, and finding a component by type is the costly step. Used while the parent is the same
    // object with the same number of components and the rectangle found is alive; else looked up again.
    mutable WeakRef<GameObject> parentRectOwner;
    mutable int parentRectComponents = -1;
    mutable WeakRef<RectTransform> parentRect;
};

}  // namespace engine
