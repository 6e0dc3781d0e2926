/*
 * Creates a persistent canvas whose behaviour places arrows from a template, and keeps a weak
 * reference to it so that repeated calls share one instance. The arrow is split in two: the
 * highlights position its root, while a small component swings the picture inside it.
 */
#include "content/ui/SelectionHighlights.h"

#include <cmath>

#include "game/ui/HighlightsParentBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nf {

namespace {

// The arrow's picture moves a little towards the control and back, on real time (the windows that
// show arrows pause the game).
class ArrowNudge final : public engine::Component {
public:
    float distance = 14, speed = 6;

protected:
    // Restarting the phase makes each newly shown arrow begin at its far end.
    void OnEnable() override { phase = 0; }
    void Update() override {
        phase += engine::Time::UnscaledDeltaTime() * speed;
        // The factor runs from 1 to 0, so x swings between -14 at phase 0 and 0 at phase pi and
        // never passes the tip. A full cycle takes 2 pi / 6, about 1.05 seconds.
        const float x = -distance * 0.5f * (1.f + std::cos(phase));
        engine::RectTransform::Of(GetGameObject()).SetAnchoredPosition({x, 0});
    }

private:
    float phase = 0;
};

void BuildArrow(engine::GameObject& root) {
    engine::RectTransform& rt = engine::RectTransform::Of(root);
    rt.SetPivot({1.f, 0.5f});  // the tip, which the highlights put on the control's edge
    rt.SetSizeDelta({64, 80});
    engine::RectTransform& picture = engine::RectTransform::Create("Picture", &rt);
    picture.SetAnchors({0, 0}, {1, 1});
    picture.SetSizeDelta({0, 0});
    auto* img = picture.GetGameObject().AddComponent<engine::UIImage>();
    img->SetSprite(std::string_view("ui/focus_arrow"));
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    picture.GetGameObject().AddComponent<ArrowNudge>();
}

engine::WeakRef<HighlightsParentBehavior>& Made() {
    static engine::WeakRef<HighlightsParentBehavior> made;
    return made;
}

}  // namespace

HighlightsParentBehavior* BuildSelectionHighlights() {
    // The weak reference turns null when the object is destroyed, and the next call then builds a
    // new one.
    if (HighlightsParentBehavior* h = Made().Get()) return h;
    static const engine::Template arrow("SelectionArrow", BuildArrow);
    engine::GameObject* root = engine::GameObject::Create("SelectionHighlights");
    engine::DontDestroyOnLoad(root);
    engine::RectTransform::Of(*root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(kSelectionHighlightsSortOrder);
    root->AddComponent<engine::CanvasScaler>();
    auto* highlights = root->AddComponent<HighlightsParentBehavior>(&arrow);
    Made() = highlights;
    return highlights;
}

}  // namespace nf
