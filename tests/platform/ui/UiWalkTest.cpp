// The draw and raycast walks hand each level its parent's rectangle and world matrix instead of asking
// every rectangle to walk up its parents: what they list must still be exactly what each rectangle's own
// queries give, also after changes made between the layout pass and drawing. And the one-write placement
// of a moving rectangle must leave the same state as the two setters it replaces.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "UiFixture.h"

using namespace engine;

namespace {

class UiWalkTest : public uitest::UiTest {};

void ExpectSameRect(const UIRect& got, const UIRect& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
}

// Every listed graphic's mapping and rectangle against its RectTransform's own (bit for bit).
void ExpectWalkMatchesOwnQueries(const std::vector<UISystem::Entry>& seq, const std::string& when) {
    for (const UISystem::Entry& e : seq) {
        RectTransform& rt = e.graphic->GetRectTransform();
        const std::string what = when + ": " + e.graphic->GetGameObject().GetName();
        const glm::mat4 own = rt.LocalToScreen();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_EQ(e.toScreen[c][r], own[c][r]) << what << " [" << c << "][" << r << "]";
        ExpectSameRect(e.rect, rt.GetRect(), what);
    }
}

}  // namespace

TEST_F(UiWalkTest, ListedPlacementIsEachRectanglesOwnAfterLateChanges) {
    Canvas* canvas = MakeCanvas();
    // A turned, scaled, off-pivot panel; a stretched frame in it; a plain object (no rectangle) between
    // the frame and a badge; and a second, differently sized panel to move things into.
    UIImage& panel = Image(*canvas, {0.3f, 0.6f}, {40, -25}, {500, 300}, "panel");
    panel.GetRectTransform().SetPivot({0.2f, 0.7f});
    panel.GetTransform().SetLocalRotation(30.f);
    panel.GetTransform().SetLocalScale({1.5f, 0.75f, 1.f});
    RectTransform& frame = RectTransform::Create("frame", &panel.GetRectTransform());
    frame.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    frame.SetOffsetMin({12, 8});
    frame.SetOffsetMax({-20, -6});
    auto* frameImage = frame.GetGameObject().AddComponent<UIImage>();
    GameObject* plain = GameObject::Create("plain", &frame.GetTransform());
    plain->GetTransform().SetLocalPosition({7, 3, 0});
    plain->GetTransform().SetLocalRotation(-12.f);
    UIImage& badge = Image(frame, {1.f, 0.f}, {-10, 15}, {60, 40}, "badge");
    badge.GetTransform().SetParent(&plain->GetTransform(), false);
    UIImage& other = Image(*canvas, {0.5f, 0.2f}, {0, 0}, {900, 120}, "other");
    RectTransform& strip = RectTransform::Create("strip", &frame);
    strip.SetAnchors({0.f, 0.5f}, {1.f, 0.5f});
    strip.SetSizeDelta({-30, 24});
    strip.GetGameObject().AddComponent<UIImage>();
    ASSERT_NE(frameImage, nullptr);

    Frames(1);
    std::vector<UISystem::Entry> seq;
    UISystem::BuildSequence(seq);
    ASSERT_EQ(seq.size(), 5u);
    ExpectWalkMatchesOwnQueries(seq, "after the layout pass");

    // Changes after the layout pass, before drawing: the panel moved directly, the stretched strip moved
    // (keeping its place) under a panel of another width, so its rectangle is another one now.
    panel.GetTransform().SetLocalPosition({-60, 90, 0});
    strip.GetTransform().SetParent(&other.GetTransform());
    UISystem::BuildSequence(seq);
    ASSERT_EQ(seq.size(), 5u);
    ExpectWalkMatchesOwnQueries(seq, "after late changes");
    bool stripSeen = false;
    for (const UISystem::Entry& e : seq) {
        if (&e.graphic->GetGameObject() != &strip.GetGameObject()) continue;
        stripSeen = true;
        EXPECT_FLOAT_EQ(e.rect.width, 900.f - 30.f) << "the strip stretches over its new parent";
    }
    EXPECT_TRUE(stripSeen);

    // The raycast list is the same walk with only what can be hit.
    frameImage->SetRaycastTarget(false);
    UISystem::BuildSequence(seq, true);
    EXPECT_EQ(seq.size(), 4u);
    for (const UISystem::Entry& e : seq) EXPECT_NE(e.graphic, frameImage);
    ExpectWalkMatchesOwnQueries(seq, "raycast list");
}

TEST_F(UiWalkTest, AnchorsAndPositionInOneWriteEqualTheTwoSetters) {
    struct Case {
        const char* what;
        glm::vec2 min, max, position;
        bool movedDirectly;  // the Transform was moved by hand since the last layout write
    };
    const Case cases[] = {
        {"a point", {0.25f, 0.75f}, {0.25f, 0.75f}, {10, -40}, false},
        {"a point after a direct move", {0.9f, 0.1f}, {0.9f, 0.1f}, {0, 33}, true},
        {"a stretch", {0.f, 0.2f}, {1.f, 0.6f}, {-5, 5}, false},
        {"a stretch after a direct move", {0.1f, 0.f}, {0.7f, 1.f}, {12.5f, 0}, true},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        // Twins with a stretched child each: one placed by the two setters, one by the single write.
        RectTransform* twins[2];
        RectTransform* children[2];
        for (int i = 0; i < 2; ++i) {
            twins[i] = &Rect(*canvas, {0.5f, 0.5f}, {30, 20}, {300, 200}, "twin");
            twins[i]->SetPivot({0.3f, 0.6f});
            children[i] = &RectTransform::Create("child", twins[i]);
            children[i]->SetAnchors({0.f, 0.f}, {1.f, 1.f});
            children[i]->SetSizeDelta({-10, -10});
            if (c.movedDirectly) twins[i]->GetTransform().SetLocalPosition({77, -13, 4});
        }
        twins[0]->SetAnchoredPosition(c.position);
        twins[0]->SetAnchors(c.min, c.max);
        twins[1]->SetAnchorsAndPosition(c.min, c.max, c.position);
        const std::string what = c.what;
        EXPECT_EQ(twins[1]->GetAnchorMin(), twins[0]->GetAnchorMin()) << what;
        EXPECT_EQ(twins[1]->GetAnchorMax(), twins[0]->GetAnchorMax()) << what;
        EXPECT_EQ(twins[1]->GetTransform().GetLocalPosition(), twins[0]->GetTransform().GetLocalPosition()) << what;
        EXPECT_EQ(twins[1]->GetAnchoredPosition(), twins[0]->GetAnchoredPosition()) << what;
        EXPECT_EQ(children[1]->GetTransform().GetLocalPosition(), children[0]->GetTransform().GetLocalPosition())
            << what << ": the child follows the new size at once";
        ExpectSameRect(children[1]->GetRect(), children[0]->GetRect(), what + " child");
        for (int i = 0; i < 2; ++i) Destroy(&twins[i]->GetGameObject());
        Frames(1);
    }
}
