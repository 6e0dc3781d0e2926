#pragma once
// Layout helpers: rows and columns of children, and the safe-area inset.
//
// HorizontalLayoutGroup / VerticalLayoutGroup place their active children one after another (in sibling
// order) from the left / top edge inside the padding, `spacing` apart, each at its own size along the
// main axis. On the cross axis a child keeps its size and is aligned by childAlignment, or - with
// controlChildCrossSize - is stretched to the inner width / height. With fitContent the group resizes
// itself along the main axis to hold them all (a scroll list's content). Children with a LayoutElement
// that ignores layout are left alone; a LayoutElement's preferred size (when > 0) replaces the child's own
// size on the main axis. The UI layout pass applies groups top-down every frame; ApplyLayout() does it now.
//
// SafeArea makes its rectangle cover the screen's safe area (UIScreen::SafeArea) inside a full-screen
// parent, optionally inset further per side (left, bottom, right, top, canvas units).
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

namespace engine {

class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.f;   // canvas units; <= 0: the child's own width
    float preferredHeight = -1.f;
};

class LayoutGroup : public Component {
public:
    glm::vec4 padding{0, 0, 0, 0};  // left, bottom, right, top
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildCrossSize = false;
    bool fitContent = false;

    virtual void ApplyLayout() = 0;

protected:
    void Awake() override;
    void Arrange(bool horizontal);
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    void ApplyLayout() override { Arrange(true); }
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    void ApplyLayout() override { Arrange(false); }
};

// Keeps its rectangle on the screen's safe area (the parent is taken to cover the whole screen), shrunk
// further by extraInsets (canvas units). clearBottom is a band along the screen's bottom edge, in screen
// pixels, that another layer draws over (a banner): the rectangle's bottom stays above it as well.
class SafeArea final : public Component {
public:
    glm::vec4 extraInsets{0, 0, 0, 0};  // left, bottom, right, top
    float clearBottom = 0;
    void Apply();

protected:
    void Awake() override;
};

}  // namespace engine
