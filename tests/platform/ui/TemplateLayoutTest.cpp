// Rectangles laid out before their creation step - under an inactive parent, as every template builds -
// keep that layout when they are activated.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
class TemplateLayoutTest : public uitest::UiTest {};
}  // namespace

TEST_F(TemplateLayoutTest, ATemplatesRectanglesKeepTheirAnchoredPositions) {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    RectTransform& canvasRt = RectTransform::Of(*canvasGo);

    const Template panel("Panel", [](GameObject& root) {
        RectTransform& rt = RectTransform::Of(root);
        rt.SetSizeDelta({400, 300});
        rt.SetAnchoredPosition({0, -2200});
        RectTransform& child = RectTransform::Create("Child", &rt);
        child.SetAnchors({0, 1}, {0, 1});
        child.SetAnchoredPosition({40, -60});
    });
    GameObject* copy = Instantiate(panel, &canvasRt.GetTransform());
    RectTransform& rt = RectTransform::Of(*copy);
    EXPECT_EQ(rt.GetAnchoredPosition(), glm::vec2(0, -2200));
    RectTransform& child = RectTransform::Of(copy->GetTransform().Find("Child")->GetGameObject());
    EXPECT_EQ(child.GetAnchoredPosition(), glm::vec2(40, -60));
    // The Transform follows: the child's pivot is 40 right of and 60 below the panel's top-left corner.
    EXPECT_FLOAT_EQ(child.GetTransform().GetLocalPosition().x, -200 + 40);
    EXPECT_FLOAT_EQ(child.GetTransform().GetLocalPosition().y, 150 - 60);

    // A rectangle added to an object that already stands somewhere still starts on its anchors.
    GameObject* plain = GameObject::Create("Plain", &canvasRt.GetTransform());
    plain->GetTransform().SetLocalPosition({123, 45, 0});
    EXPECT_EQ(RectTransform::Of(*plain).GetAnchoredPosition(), glm::vec2(0, 0));
}
