#pragma once
// HighlightableButtonUI: sits next to a UI button and asks for the selection arrows while it is selected.
//
// On select (from the event system): when its button is enabled, the highlights of the input service
// (GameController::InputManager()->Highlights()) highlight it, and its world position is remembered. On
// deselect, and when deactivated while highlighted, the highlight stops. While highlighted, a move of
// its world position (squared distance >= 1e-10) refreshes the arrows' placement.
// Highlight() / StopHighlighting() are virtual so special buttons can add to them.
#include <glm/vec3.hpp>

#include "game/input/IJoystick.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/EventSystem.h"

namespace engine {
class Selectable;
}

namespace nf {

class HighlightableButtonUI : public engine::Component,
                              public IHighlightable,
                              public engine::ISelectHandler,
                              public engine::IDeselectHandler {
public:
    bool IsHighlighted() const override { return highlighted; }
    void SetHighlighted(bool h) override { highlighted = h; }
    engine::Selectable* GetButton() const;

    virtual void Highlight();
    virtual void StopHighlighting();

    void OnSelect() override { Highlight(); }
    void OnDeselect() override { StopHighlighting(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::WeakRef<engine::Component> button;
    glm::vec3 savedPosition{0};
    bool highlighted = false;
};

}  // namespace nf
