#include "game/ui/HighlightsParentBehavior.h"

#include <cmath>

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/input/InputManager.h"
#include "game/ui/HighlightableButtonUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace nf {

void HighlightsParentBehavior::Awake() {
    engine::RectTransform::Of(GetGameObject());
    if (buttonSelectionArrowPrefab)
        buttonArrowPool = std::make_unique<PoolComponent<engine::RectTransform>>(*buttonSelectionArrowPrefab, 2, &GetTransform());
    if (InputManager* m = InputManager::Instance(); m && !m->Service().Highlights()) m->Service().SetHighlights(this);
}

void HighlightsParentBehavior::OnDestroy() {
    if (InputManager* m = InputManager::Instance(); m && m->Service().Highlights() == this) m->Service().SetHighlights(nullptr);
    buttonArrowPool.reset();
}

HighlightableButtonUI* HighlightsParentBehavior::HighlightedButton() const {
    return static_cast<HighlightableButtonUI*>(highlightedButton.Get());
}

engine::RectTransform* HighlightsParentBehavior::GetButtonArrow() {
    return buttonArrowPool ? buttonArrowPool->GetEntity() : nullptr;
}

bool HighlightsParentBehavior::ArrowsWanted() const {
    IInputManager* input = GameController::InputManager();
    return input && input->ActiveInput() != InputType::UIJoystick;
}

void HighlightsParentBehavior::SetArrowScales(bool visible) {
    const float k = shownScale;
    if (engine::RectTransform* l = leftArrow.Get()) l->GetTransform().SetLocalScale(visible ? glm::vec3(k, k, 1) : glm::vec3(0));
    if (engine::RectTransform* r = rightArrow.Get()) r->GetTransform().SetLocalScale(visible ? glm::vec3(-k, k, 1) : glm::vec3(0));
}

void HighlightsParentBehavior::Highlight(IHighlightable& target) {
    auto* button = dynamic_cast<HighlightableButtonUI*>(&target);
    if (!button) return;
    if (HighlightableButtonUI* previous = HighlightedButton()) StopHighlighting(*previous);
    leftArrow = GetButtonArrow();
    rightArrow = GetButtonArrow();
    highlightedButton = engine::WeakRef<engine::Component>(button);
    Place();
    button->SetHighlighted(true);
}

void HighlightsParentBehavior::Place() {
    HighlightableButtonUI* button = HighlightedButton();
    engine::RectTransform* l = leftArrow.Get();
    engine::RectTransform* r = rightArrow.Get();
    if (!button || !l || !r) return;
    engine::RectTransform& target = engine::RectTransform::Of(button->GetGameObject());
    engine::RectTransform& self = engine::RectTransform::Of(GetGameObject());
    // Placed against the button at rest: a focused button may be breathing (scaled about its centre),
    // and arrows put at a swollen edge would sit off it once it shrinks.
    const glm::vec3 targetScale = target.GetTransform().GetLocalScale();
    target.GetTransform().SetLocalScale(glm::vec3(1));
    for (engine::RectTransform* arrow : {l, r}) {
        arrow->GetGameObject().SetActive(true);
        arrow->SetParent(&target, false);
        arrow->GetTransform().ResetLocal();
    }
    shownScale = 1;
    SetArrowScales(true);
    l->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    r->SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
    l->SetAnchoredPosition({0, 0});
    r->SetAnchoredPosition({0, 0});
    // Back under the highlights object, where the button showed them, at the size they have beside the
    // button (a window scaled to fit a small screen has smaller arrows); hidden again for touch players.
    l->SetParent(&self, true);
    r->SetParent(&self, true);
    target.GetTransform().SetLocalScale(targetScale);
    shownScale = std::abs(l->GetTransform().GetLocalScale().y);
    if (!ArrowsWanted()) SetArrowScales(false);
}

void HighlightsParentBehavior::StopHighlighting(IHighlightable& target) {
    target.SetHighlighted(false);
    auto* button = dynamic_cast<HighlightableButtonUI*>(&target);
    if (!button || button != HighlightedButton()) return;
    for (engine::RectTransform* arrow : {leftArrow.Get(), rightArrow.Get()})
        if (arrow) arrow->GetGameObject().SetActive(false);
    leftArrow.Reset();
    rightArrow.Reset();
    highlightedButton.Reset();
}

void HighlightsParentBehavior::RefreshHighlight() { Place(); }

void HighlightsParentBehavior::EnableArrows() {
    if (HighlightedButton()) SetArrowScales(true);
}

void HighlightsParentBehavior::DisableArrows() {
    if (HighlightedButton()) SetArrowScales(false);
}

}  // namespace nf
