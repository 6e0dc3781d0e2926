#include "game/ui/HighlightsParentBehavior.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/input/InputManager.h"
#include "game/ui/HighlightableButtonUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace nf {

void HighlightsParentBehavior::Awake() {
    engine::RectTransform::Of(GetGameObject());
    // Without a template there is no pool: GetButtonArrow gives null and Place returns early, yet
    // buttons are still marked as highlighted.
    if (buttonSelectionArrowPrefab)
        buttonArrowPool = std::make_unique<PoolComponent<engine::RectTransform>>(*buttonSelectionArrowPrefab, 2, &GetTransform());
    // The first object to register keeps the role, and OnDestroy clears it only if it is still
    // this one.
    if (InputManager* m = InputManager::Instance(); m && !m->Service().Highlights()) m->Service().SetHighlights(this);
}

void HighlightsParentBehavior::OnDestroy() {
    if (InputManager* m = InputManager::Instance(); m && m->Service().Highlights() == this) m->Service().SetHighlights(nullptr);
    buttonArrowPool.reset();
}

HighlightableButtonUI* HighlightsParentBehavior::HighlightedButton() const {
    // The downcast holds because only Highlight sets this reference, always from a
    // HighlightableButtonUI.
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
    if (engine::RectTransform* l = leftArrow.Get())
        l->GetTransform().SetLocalScale(visible ? glm::vec3(k, k, 1) : glm::vec3(0));
    if (engine::RectTransform* r = rightArrow.Get())
        r->GetTransform().SetLocalScale(visible ? glm::vec3(-k, k, 1) : glm::vec3(0));
}

void HighlightsParentBehavior::Highlight(IHighlightable& target) {
    auto* button = dynamic_cast<HighlightableButtonUI*>(&target);
    if (!button) return;
    // Frees the old pair before a new one is taken. When the same button is highlighted twice this
    // also clears its mark, which is why SetHighlighted(true) comes last.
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
    // The button's canvas and this one may map their units to the screen differently (a camera canvas
    // under the stage, an overlay here): the places go through screen pixels. This canvas is placed over
    // the screen first, so the mapping used is the one it draws with.
    if (engine::Canvas* canvas = self.GetCanvas()) canvas->UpdatePlacement();
    // Measured on the button at rest: a focused button may be breathing (scaled about its centre), and
    // arrows put at a swollen edge would sit off it once it shrinks.
    const glm::vec3 targetScale = target.GetTransform().GetLocalScale();
    target.GetTransform().SetLocalScale(glm::vec3(1));
    const engine::UIRect box = target.GetRect();
    const float midY = box.y + box.height * 0.5f;
    const glm::vec2 leftEdge = target.LocalToScreenPoint({box.x, midY});
    const glm::vec2 rightEdge = target.LocalToScreenPoint({box.x + box.width, midY});
    const float targetPixels = glm::length(target.LocalToScreenPoint({box.x, midY + 1}) - leftEdge);
    target.GetTransform().SetLocalScale(targetScale);

    const engine::UIRect own = self.GetRect();
    const glm::vec2 ownCentre = own.Center();
    const float ownPixels =
        glm::length(self.LocalToScreenPoint(ownCentre + glm::vec2(0, 1)) - self.LocalToScreenPoint(ownCentre));
    const std::pair<engine::RectTransform*, glm::vec2> arrows[] = {{l, leftEdge}, {r, rightEdge}};
    for (const auto& [arrow, edge] : arrows) {
        arrow->GetGameObject().SetActive(true);
        if (arrow->ParentRectTransform() != &self) arrow->SetParent(&self, false);
        arrow->GetTransform().SetLocalRotation(0);
        arrow->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        glm::vec2 local(0);
        if (self.ScreenPointToLocalPoint(edge, local)) arrow->SetAnchoredPosition(local - ownCentre);
    }
    // As big beside the button as the button's own units make them (a window scaled down to fit a small
    // screen has smaller arrows); hidden for touch players.
    shownScale = ownPixels > 0 && targetPixels > 0 ? targetPixels / ownPixels : 1.f;
    SetArrowScales(ArrowsWanted());
}

void HighlightsParentBehavior::StopHighlighting(IHighlightable& target) {
    target.SetHighlighted(false);
    auto* button = dynamic_cast<HighlightableButtonUI*>(&target);
    // The mark is already cleared above; the shared arrows are released only for the button that
    // currently owns them.
    if (!button || button != HighlightedButton()) return;
    for (engine::RectTransform* arrow : {leftArrow.Get(), rightArrow.Get()})
        if (arrow) arrow->GetGameObject().SetActive(false);
    leftArrow.Reset();
    rightArrow.Reset();
    highlightedButton.Reset();
}

void HighlightsParentBehavior::RefreshHighlight() { Place(); }

void HighlightsParentBehavior::EnableArrows() {
    // Sets the scale directly without asking ArrowsWanted; the next Place decides again from the
    // active input.
    if (HighlightedButton()) SetArrowScales(true);
}

void HighlightsParentBehavior::DisableArrows() {
    if (HighlightedButton()) SetArrowScales(false);
}

}  // namespace nf
