/*
 * Lays out UI children in a row or column, and fits a rectangle to the screen's safe area. Arrange
 * walks the children twice with the same filter: first to sum their lengths, then to write
 * anchors, size and position. The group's own resize falls between the passes, because alignment
 * depends on its final size. Setters run only when a value differs, so repeating a settled layout
 * skips their subtree updates.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIScreen.h"

namespace engine {

void LayoutGroup::Awake() { RectTransform::Of(GetGameObject()); }

void LayoutGroup::Arrange(bool horizontal) {
    RectTransform& self = RectTransform::Of(GetGameObject());
    Transform& t = GetTransform();
    const int main = horizontal ? 0 : 1, cross = horizontal ? 1 : 0;
    const int a = static_cast<int>(childAlignment);
    // Relies on TextAnchor's row-by-row order: a / 3 is the row, a % 3 the column. MiddleRight is
    // 5, so a horizontal group gets crossFactor 0.5 here and mainFactor 1 below.
    const float crossFactor = horizontal ? 1.f - (a / 3) * 0.5f : (a % 3) * 0.5f;  // 0 = left / bottom

    // First pass: the total length, to fit or to align along the main axis.
    float total = 0.f;
    int count = 0;
    for (int i = 0; i < t.GetChildCount(); ++i) {
        GameObject& c = t.GetChild(i)->GetGameObject();
        if (!c.ActiveSelf() || c.IsDestroyed()) continue;
        RectTransform* rt = c.GetComponent<RectTransform>();
        LayoutElement* le = c.GetComponent<LayoutElement>();
        if (!rt || (le && le->ignoreLayout)) continue;
        float len = rt->GetRect().Size()[main];
        if (le && (horizontal ? le->preferredWidth : le->preferredHeight) > 0)
            len = horizontal ? le->preferredWidth : le->preferredHeight;
        total += len;
        ++count;
    }
    // Gaps lie only between children; the guard keeps an empty group from getting a negative
    // length.
    if (count > 1) total += spacing * float(count - 1);
    const float padStart = horizontal ? padding.x : padding.w;   // left or top
    const float padEnd = horizontal ? padding.z : padding.y;     // right or bottom
    if (fitContent) {
        const float want = total + padStart + padEnd;
        if (self.GetRect().Size()[main] != want)
            self.SetSizeWithCurrentAnchors(horizontal ? RectAxis::Horizontal : RectAxis::Vertical, want);
    }
    // Read after the fit, so the new size is used.
    const UIRect r = self.GetRect();
    const float innerMain = r.Size()[main] - padStart - padEnd;
    const float mainFactor = horizontal ? (a % 3) * 0.5f : (a / 3) * 0.5f;  // 0 = start (left / top)
    // Content longer than the inner space gets no negative shift: it starts at the padding and
    // runs past the far end.
    float cursor = padStart + std::max(0.f, innerMain - total) * mainFactor;
    const float crossStart = horizontal ? padding.y : padding.x;  // bottom or left
    const float crossEnd = horizontal ? padding.w : padding.z;
    const float innerCross = r.Size()[cross] - crossStart - crossEnd;

    for (int i = 0; i < t.GetChildCount(); ++i) {
        GameObject& c = t.GetChild(i)->GetGameObject();
        if (!c.ActiveSelf() || c.IsDestroyed()) continue;
        RectTransform* rt = c.GetComponent<RectTransform>();
        LayoutElement* le = c.GetComponent<LayoutElement>();
        if (!rt || (le && le->ignoreLayout)) continue;
        // Must be read before the anchors are collapsed: a child stretched over a 300 wide parent
        // with size delta -20 is 280 here, but would be -20 afterwards.
        glm::vec2 size = rt->GetRect().Size();
        if (le && le->preferredWidth > 0) size.x = le->preferredWidth;
        if (le && le->preferredHeight > 0) size.y = le->preferredHeight;
        if (controlChildCrossSize) size[cross] = innerCross;
        const glm::vec2 pivot = rt->GetPivot();
        // Children hang from the parent's top-left corner: anchors there, sizes explicit.
        const glm::vec2 anchor(0.f, 1.f);
        if (rt->GetAnchorMin() != anchor || rt->GetAnchorMax() != anchor) rt->SetAnchors(anchor, anchor);
        if (rt->GetSizeDelta() != size) rt->SetSizeDelta(size);
        glm::vec2 pos;
        if (horizontal) {
            const float crossOff = crossStart + (innerCross - size.y) * crossFactor;  // from the bottom
            pos.x = cursor + pivot.x * size.x;
            // Anchored y counts up from the group's top edge, so -r.height is its bottom. Height
            // 100, child 40, centred pivot, upper alignment, no padding: -100 + 60 + 20 = -20.
            pos.y = -r.height + crossOff + pivot.y * size.y;
        } else {
            const float crossOff = crossStart + (innerCross - size.x) * crossFactor;  // from the left
            pos.x = crossOff + pivot.x * size.x;
            pos.y = -(cursor + (1.f - pivot.y) * size.y);
        }
        if (rt->GetAnchoredPosition() != pos) rt->SetAnchoredPosition(pos);
        cursor += size[main] + spacing;
    }
}

void SafeArea::Awake() { RectTransform::Of(GetGameObject()); }

void SafeArea::Apply() {
    RectTransform& rt = RectTransform::Of(GetGameObject());
    const glm::vec2 screen = UIScreen::Size();
    // Without a screen size the fractions below would divide by zero, so the rectangle stays as it
    // was.
    if (screen.x <= 0 || screen.y <= 0) return;
    const glm::vec4 safe = UIScreen::SafeArea();
    const glm::vec2 mn(safe.x / screen.x, safe.y / screen.y);
    const glm::vec2 mx((safe.x + safe.z) / screen.x, (safe.y + safe.w) / screen.y);
    if (rt.GetAnchorMin() != mn || rt.GetAnchorMax() != mx) rt.SetAnchors(mn, mx);
    glm::vec2 offMin(extraInsets.x, extraInsets.y);
    const glm::vec2 offMax(-extraInsets.z, -extraInsets.w);
    // The anchor already clears safe.y, so only the excess counts, and the larger inset wins
    // rather than the sum. Band 150, safe.y 100, parent 1000 units over 2000 pixels: 50 * 0.5 = 25
    // units.
    if (clearBottom > safe.y) {
        // Pixels to the parent's units: the parent spans the screen.
        const UIRect parent = rt.ParentRect();
        const float unitsPerPixel = parent.height > 0 ? parent.height / screen.y : 1.f;
        offMin.y = std::max(offMin.y, (clearBottom - safe.y) * unitsPerPixel);
    }
    // Each offset setter leaves the opposite corner's offset unchanged, so these two writes don't
    // disturb each other.
    if (rt.GetOffsetMin() != offMin) rt.SetOffsetMin(offMin);
    if (rt.GetOffsetMax() != offMax) rt.SetOffsetMax(offMax);
}

}  // namespace engine
