/*
 * Asks the input service's highlights to mark a button while it is selected and to follow it when
 * it moves. The highlighted flag is normally written by the highlights object through
 * SetHighlighted, and Update and OnDisable act only while it is set.
 */
#include "game/ui/HighlightableButtonUI.h"

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Selectable.h"

namespace nf {

void HighlightableButtonUI::Awake() {
    if (auto* s = GetGameObject().GetComponent<engine::Selectable>()) button = engine::WeakRef<engine::Component>(s);
}

// The downcast holds because Awake stores nothing but a Selectable in this reference.
engine::Selectable* HighlightableButtonUI::GetButton() const { return static_cast<engine::Selectable*>(button.Get()); }

void HighlightableButtonUI::Highlight() {
    engine::Selectable* b = GetButton();
    if (!b || !b->IsActiveAndEnabled()) return;
    IInputManager* input = GameController::InputManager();
    IHighlights* highlights = input ? input->Highlights() : nullptr;
    if (!highlights) return;
    highlights->Highlight(*this);
    savedPosition = GetTransform().GetPosition();
}

void HighlightableButtonUI::StopHighlighting() {
    IInputManager* input = GameController::InputManager();
    if (IHighlights* highlights = input ? input->Highlights() : nullptr) highlights->StopHighlighting(*this);
    else highlighted = false;
}

void HighlightableButtonUI::Update() {
    if (!highlighted) return;
    const glm::vec3 p = GetTransform().GetPosition();
    const glm::vec3 d = p - savedPosition;
    // The limit is a squared distance, so it equals a move of 0.00001. The saved position changes
    // only on a refresh, so slower drift adds up until it counts.
    if (glm::dot(d, d) >= 1e-10f) {
        savedPosition = p;
        IInputManager* input = GameController::InputManager();
        if (IHighlights* highlights = input ? input->Highlights() : nullptr) highlights->RefreshHighlight();
    }
}

void HighlightableButtonUI::OnDisable() {
    if (highlighted) StopHighlighting();
}

}  // namespace nf
