// Layout arithmetic: the scaler at phone and landscape sizes, and rectangles from anchors, pivots, offsets
// and nesting, as a table of screen rectangles.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/LayoutGroup.h"
#include "UiFixture.h"

using namespace engine;

namespace {

struct ScalerCase {
    glm::vec2 screen;
    float match;
    float scale;
    glm::vec2 canvasUnits;
};

struct RectCase {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    glm::vec4 screen;  // expected min x, min y, max x, max y in screen pixels
};

glm::vec4 ScreenRect(RectTransform& rt) {
    glm::vec2 c[4];
    rt.GetScreenCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

void ExpectRect(glm::vec4 got, glm::vec4 want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << what << " component " << i;
}

class LayoutTest : public uitest::UiTest {};

}  // namespace

TEST_F(LayoutTest, ScalerPicksTheFactorFromTheReferenceResolution) {
    const ScalerCase cases[] = {
        {{1080, 1920}, 0.f, 1.f, {1080, 1920}},
        {{1080, 2400}, 0.f, 1.f, {1080, 2400}},       // taller phone, width matched: more room vertically
        {{1080, 2400}, 1.f, 1.25f, {864, 1920}},      // height matched: narrower canvas
        {{540, 960}, 0.f, 0.5f, {1080, 1920}},        // the desktop window
        {{1920, 1080}, 0.f, 1920.f / 1080.f, {1080, 607.5f}},
        {{1920, 1080}, 1.f, 0.5625f, {1920.f / 0.5625f, 1920}},
        {{1920, 1080}, 0.5f, 1.f, {1920, 1080}},      // the log-space halfway of 1.777 and 0.5625
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetGameObject().GetComponent<CanvasScaler>();
    for (const ScalerCase& c : cases) {
        UIScreen::SetSizeOverride(c.screen);
        scaler->SetMatchWidthOrHeight(c.match);
        canvas->UpdatePlacement();
        const std::string what = fmt::format("{}x{} match {}", c.screen.x, c.screen.y, c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << what;
        RectTransform& rt = RectTransform::Of(canvas->GetGameObject());
        EXPECT_NEAR(rt.GetWidth(), c.canvasUnits.x, 0.05f) << what;
        EXPECT_NEAR(rt.GetHeight(), c.canvasUnits.y, 0.05f) << what;
        ExpectRect(ScreenRect(rt), {0, 0, c.screen.x, c.screen.y}, what + " covers the screen");
    }
    scaler->SetScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(2.f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.f);
}

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotsAndOffsets) {
    // (screen, match, cases): the same rectangles on a 1080x2400 phone (scale 1) and in landscape with the
    // height matched (scale 0.5625, canvas 3413.3 x 1920 units).
    const RectCase phone[] = {
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {20, 2270, 220, 2370}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 1150, 590, 1250}},
        {"bottom-right, pivot there", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 60}, {1020, 10, 1070, 70}},
        {"stretched, inset by size delta", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 1030, 2300}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 120}, {0, 2230, 1080, 2350}},
    };
    const RectCase landscape[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {931.875f, 511.875f, 988.125f, 568.125f}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {200, 100}, {11.25f, 1006.875f, 123.75f, 1063.125f}},
    };
    struct Run {
        glm::vec2 screen;
        float match;
        const RectCase* cases;
        size_t n;
    };
    const Run runs[] = {{{1080, 2400}, 0.f, phone, std::size(phone)}, {{1920, 1080}, 1.f, landscape, std::size(landscape)}};
    for (const Run& run : runs) {
        UIScreen::SetSizeOverride(run.screen);
        Canvas* canvas = MakeCanvas(0, run.match, false);
        for (size_t i = 0; i < run.n; ++i) {
            const RectCase& c = run.cases[i];
            RectTransform& rt = RectTransform::Create(c.what, &RectTransform::Of(canvas->GetGameObject()));
            rt.SetAnchors(c.anchorMin, c.anchorMax);
            rt.SetPivot(c.pivot);
            rt.SetSizeDelta(c.size);
            rt.SetAnchoredPosition(c.pos);
            ExpectRect(ScreenRect(rt), c.screen, fmt::format("{} at {}x{}", c.what, run.screen.x, run.screen.y));
        }
        Destroy(&canvas->GetGameObject());
        Frames(1);
    }
}

TEST_F(LayoutTest, OffsetsNestingAndLocalPoints) {
    UIScreen::SetSizeOverride({1080, 2400});
    Canvas* canvas = MakeCanvas(0, 0.f, false);
    RectTransform& panel = Rect(*canvas, {0, 1}, {20, -30}, {200, 100});
    panel.SetPivot({0, 1});
    panel.SetAnchoredPosition({20, -30});

    // Offsets: stretch a child over the panel inset by 10 left, 20 bottom, 30 right, 40 top.
    RectTransform& inset = RectTransform::Create("inset", &panel);
    inset.SetAnchors({0, 0}, {1, 1});
    inset.SetOffsetMin({10, 20});
    inset.SetOffsetMax({-30, -40});
    ExpectRect(ScreenRect(inset), {30, 2290, 190, 2330}, "inset child");
    EXPECT_NEAR(inset.GetWidth(), 160, 1e-4f);
    EXPECT_NEAR(inset.GetHeight(), 40, 1e-4f);
    EXPECT_NEAR(inset.GetOffsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(inset.GetOffsetMax().y, -40, 1e-4f);

    // A child hanging below the panel's bottom centre.
    RectTransform& tag = RectTransform::Create("tag", &panel);
    tag.SetAnchors({0.5f, 0}, {0.5f, 0});
    tag.SetPivot({0.5f, 1});
    tag.SetSizeDelta({40, 40});
    tag.SetAnchoredPosition({0, -5});
    ExpectRect(ScreenRect(tag), {100, 2225, 140, 2265}, "nested");

    // The panel grows: children follow at once.
    panel.SetSizeDelta({400, 100});
    ExpectRect(ScreenRect(inset), {30, 2290, 390, 2330}, "inset after the parent grew");
    ExpectRect(ScreenRect(tag), {200, 2225, 240, 2265}, "nested after the parent grew");

    // Screen point -> local point (pivot at the origin) and back.
    glm::vec2 local;
    ASSERT_TRUE(panel.ScreenPointToLocalPoint({120, 2320}, local));
    EXPECT_NEAR(local.x, 100, 1e-3f);
    EXPECT_NEAR(local.y, -50, 1e-3f);
    EXPECT_TRUE(panel.ContainsScreenPoint({120, 2320}));
    EXPECT_FALSE(panel.ContainsScreenPoint({120, 2200}));
    const glm::vec2 inTag = panel.PointInSpaceOf(tag, local);
    EXPECT_NEAR(inTag.x, 100 - 200, 1e-3f) << "panel point in the tag's space (tag pivot at x 220)";

    // The anchored 3D position keeps z; a direct Transform move is adopted.
    panel.SetAnchoredPosition3D({20, -30, 7});
    EXPECT_FLOAT_EQ(panel.GetAnchoredPosition3D().z, 7);
    panel.SetAnchoredPosition({50, -60});
    EXPECT_FLOAT_EQ(panel.GetTransform().GetLocalPosition().z, 7) << "layout writes keep z";
    glm::vec3 lp = panel.GetTransform().GetLocalPosition();
    panel.GetTransform().SetLocalPosition(lp + glm::vec3(5, 0, 0));
    EXPECT_NEAR(panel.GetAnchoredPosition().x, 55, 1e-4f);

    // Re-parenting keeps the screen place.
    const glm::vec4 before = ScreenRect(tag);
    tag.SetParent(&RectTransform::Of(canvas->GetGameObject()), true);
    ExpectRect(ScreenRect(tag), before, "re-parented tag");
    Frames(1);
    ExpectRect(ScreenRect(tag), before, "re-parented tag after a layout pass");
}

TEST_F(LayoutTest, LayoutGroupsAndTheSafeArea) {
    UIScreen::SetSizeOverride({1080, 2400});
    UIScreen::SetSafeAreaOverride({0, 60, 1080, 2240});  // 100 px notch at the top, 60 px bar at the bottom
    Canvas* canvas = MakeCanvas(0, 0.f, false);
    RectTransform& safe = RectTransform::Create("safe", &RectTransform::Of(canvas->GetGameObject()));
    safe.GetGameObject().AddComponent<SafeArea>();

    RectTransform& list = Rect(safe, {0.5f, 1}, {0, 0}, {300, 0}, "list");
    list.SetPivot({0.5f, 1});
    auto* column = list.GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->padding = {10, 10, 10, 10};
    column->spacing = 5;
    column->fitContent = true;
    column->controlChildCrossSize = true;
    for (int i = 0; i < 3; ++i) Rect(list, {0, 0}, {0, 0}, {50, 100});
    Frames(1);
    ExpectRect(ScreenRect(safe), {0, 60, 1080, 2300}, "safe area");
    EXPECT_FLOAT_EQ(list.GetHeight(), 10 + 100 * 3 + 5 * 2 + 10);
    auto* second = list.GetTransform().GetChild(1)->GetGameObject().GetComponent<RectTransform>();
    ExpectRect(ScreenRect(*second), {390 + 10, 2300 - 10 - 105 - 100, 690 - 10, 2300 - 10 - 105}, "second row");
}

TEST_F(LayoutTest, RectanglesBuiltInactiveKeepTheirLayoutWhenActivated) {
    // Templates and screens are built inactive and activated when complete, so the rectangles' creation
    // step runs after the builder has placed them: it must not put them back on their anchors.
    UIScreen::SetSizeOverride({540, 960});  // the desktop window: scale 0.5, canvas 1080 x 1920 units
    Canvas* canvas = MakeCanvas(0, 0.f, false);
    auto build = [](GameObject& root) {
        RectTransform& rootRt = RectTransform::Of(root);
        rootRt.SetAnchors({0, 0}, {1, 1});
        rootRt.SetSizeDelta({0, 0});
        RectTransform& form = RectTransform::Create("Form", &rootRt);
        form.SetAnchors({0, 0}, {1, 1});
        form.SetSizeDelta({0, 0});
        RectTransform& top = RectTransform::Create("Top", &form);
        top.SetAnchors({0, 1}, {1, 1});
        top.SetPivot({0.5f, 1});
        top.SetSizeDelta({-64, 96});
        top.SetAnchoredPosition({0, -104});
        RectTransform& ring = RectTransform::Create("Ring", &form);
        ring.SetAnchors({0.5f, 0}, {0.5f, 0});
        ring.SetSizeDelta({200, 200});
        ring.SetAnchoredPosition({0, 380});
    };
    const glm::vec4 wantTop{16, 960 - 52 - 48, 524, 960 - 52};   // 104 units (52 px) below the top
    const glm::vec4 wantRing{220, 190 - 50, 320, 190 + 50};      // centre 380 units (190 px) above the bottom

    const Template panel("Panel", build);
    GameObject* fromTemplate = Instantiate(panel, &canvas->GetTransform());
    GameObject* built = GameObject::Create("Built", &canvas->GetTransform(), false);
    build(*built);
    built->SetActive(true);
    for (GameObject* root : {fromTemplate, built}) {
        Transform* form = root->GetTransform().Find("Form");
        ASSERT_NE(form, nullptr);
        auto& top = *form->Find("Top")->GetGameObject().GetComponent<RectTransform>();
        auto& ring = *form->Find("Ring")->GetGameObject().GetComponent<RectTransform>();
        const std::string what = root->GetName();
        EXPECT_NEAR(top.GetAnchoredPosition().y, -104, 1e-3f) << what;
        ExpectRect(ScreenRect(top), wantTop, what + " top strip");
        ExpectRect(ScreenRect(ring), wantRing, what + " ring");
        Frames(1);
        ExpectRect(ScreenRect(top), wantTop, what + " top strip after a layout pass");
        ExpectRect(ScreenRect(ring), wantRing, what + " ring after a layout pass");
    }

    // A copy placed at a position before activation (Instantiate with a position) keeps that place: the
    // move made while inactive is adopted as its anchored position, not dropped for the anchors.
    const Template badge("Badge", [](GameObject& root) { RectTransform::Of(root).SetSizeDelta({40, 40}); });
    GameObject* placed = Instantiate(badge, {100, 200, 0}, &canvas->GetTransform());
    RectTransform& placedRt = *placed->GetComponent<RectTransform>();
    Frames(1);
    ExpectRect(ScreenRect(placedRt), {90, 190, 110, 210}, "badge placed at (100, 200) px");
}
