#pragma once
// HighlightsParentBehavior: the two selection arrows beside the focused button while keys or a gamepad
// are in use - the input service's IHighlights.
//
// Arrows come from a pool of the arrow template (2 prepared, children of this object). Highlight(button)
// takes two arrows and puts them, under this object (drawn above the panels), where the screen shows the
// middle of the button's left and right edges at rest (the right one mirrored) - through screen pixels,
// as the button's canvas may map its units differently from this one's. Their
// scale is zero while the on-screen joystick is the active input (touch players see no arrows), else the
// size they have beside the button (a window scaled down shows smaller arrows); EnableArrows /
// DisableArrows switch that on an existing highlight without re-placing it.
// StopHighlighting returns the arrows to the pool (deactivates them); a stop from a button that is no
// longer the highlighted one only clears its own mark, so a late deselect cannot take a newer highlight's
// arrows. RefreshHighlight re-places the arrows on the current button (it moved).
// Registers itself with the input service when it is created and unregisters when destroyed.
// Needs: the arrow template (a RectTransform with its pivot where the arrow's tip is).
#include <memory>

#include "game/input/IJoystick.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/RectTransform.h"

namespace nf {

class HighlightableButtonUI;

class HighlightsParentBehavior final : public engine::Component, public IHighlights {
public:
    explicit HighlightsParentBehavior(const engine::Template* buttonSelectionArrowPrefab)
        : buttonSelectionArrowPrefab(buttonSelectionArrowPrefab) {}

    void Highlight(IHighlightable& button) override;
    void StopHighlighting(IHighlightable& button) override;
    void RefreshHighlight() override;
    void EnableArrows() override;
    void DisableArrows() override;
    engine::RectTransform* GetButtonArrow();

    HighlightableButtonUI* HighlightedButton() const;
    engine::RectTransform* LeftArrow() const { return leftArrow.Get(); }
    engine::RectTransform* RightArrow() const { return rightArrow.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Place();
    void SetArrowScales(bool visible);
    bool ArrowsWanted() const;

    const engine::Template* buttonSelectionArrowPrefab;
    std::unique_ptr<PoolComponent<engine::RectTransform>> buttonArrowPool;
    engine::WeakRef<engine::Component> highlightedButton;
    engine::WeakRef<engine::RectTransform> leftArrow, rightArrow;
    float shownScale = 1;  // the arrows' scale under this object while shown
};

}  // namespace nf
