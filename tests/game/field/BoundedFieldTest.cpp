// The strips and the closed rectangle: which positions they accept per axis and how far outside a point
// lies, growth and trimming with walls, fallback spawn positions, and where they put boss fences.
#include <cmath>
#include <set>

#include "FieldFixture.h"
#include "game/field/HorizontalFieldBehavior.h"
#include "game/field/RectFieldBehavior.h"
#include "game/field/VerticalFieldBehavior.h"

using namespace engine;
using fieldtest::FieldTest;
using nf::CircleFenceBehavior;
using nf::HorizontalFieldBehavior;
using nf::IFieldBehavior;
using nf::RectFenceBehavior;
using nf::RectFieldBehavior;
using nf::StageChunkBehavior;
using nf::VerticalFieldBehavior;

namespace {

// One point with the answers expected for it. At most one side per axis can be above 0, and a
// valid point has 0 on all four.
struct PointCase {
    glm::vec2 point;
    bool valid;
    float right, left, top, bottom;  // distance outside each side (0 = not outside)
};

// Asks a field for its verdict on each point and for the distance on each side. The yes or no
// answer has to agree with the distance: outside exactly when it is above 0.
void ExpectPointCases(IFieldBehavior& field, const std::vector<PointCase>& cases, const char* kind) {
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << kind << " at (" << c.point.x << ", " << c.point.y << ")");
        EXPECT_EQ(field.ValidatePosition(c.point), c.valid);
        // Starts at a value no answer can have, so the first query must write a 0 even for a point
        // that is not outside.
        float d = -1.f;
        EXPECT_EQ(field.IsPointOutsideRight(c.point, d), c.right > 0);
        EXPECT_NEAR(d, c.right, 1e-5f);
        EXPECT_EQ(field.IsPointOutsideLeft(c.point, d), c.left > 0);
        EXPECT_NEAR(d, c.left, 1e-5f);
        EXPECT_EQ(field.IsPointOutsideTop(c.point, d), c.top > 0);
        EXPECT_NEAR(d, c.top, 1e-5f);
        EXPECT_EQ(field.IsPointOutsideBottom(c.point, d), c.bottom > 0);
        EXPECT_NEAR(d, c.bottom, 1e-5f);
    }
}

}  // namespace

TEST_F(FieldTest, EachFieldKindAcceptsPositionsPerAxisAndMeasuresHowFarOutside) {
    // Vertical strip 4 wide: any y, x within the walls (edges included).
    VerticalFieldBehavior vertical;
    vertical.Init(Data({4, 8}, true), false);
    // The walls are at x = -2 and 2, so 2.5 lies 0.5 outside and -3 lies 1 outside. A y of 1000 is
    // fine, as the strip has no end.
    ExpectPointCases(vertical,
                     {{{0, 0}, true, 0, 0, 0, 0},
                      {{2, 1000}, true, 0, 0, 0, 0},
                      {{-2, -1000}, true, 0, 0, 0, 0},
                      {{2.5f, 0}, false, 0.5f, 0, 0, 0},
                      {{-3, 40}, false, 0, 1, 0, 0}},
                     "vertical");
    // Horizontal strip 4 high: any x, y within the walls.
    HorizontalFieldBehavior horizontal;
    horizontal.Init(Data({8, 4}, true), false);
    // The same with the axes exchanged: y = 2.25 is 0.25 too high and -6 is 4 too low, while x = 5
    // or -900 is never outside.
    ExpectPointCases(horizontal,
                     {{{0, 0}, true, 0, 0, 0, 0},
                      {{-900, 2}, true, 0, 0, 0, 0},
                      {{900, -2}, true, 0, 0, 0, 0},
                      {{5, 2.25f}, false, 0, 0, 0.25f, 0},
                      {{-5, -6}, false, 0, 0, 0, 4}}, "horizontal");
    // Closed rectangle 6 x 4: its chunk, edges included; corners outside on two sides.
    RectFieldBehavior rect;
    rect.Init(Data({6, 4}, true), false);
    // Both axes are limited here, to 3 and 2 from the centre, so one point can be outside on two
    // sides: (-5, 3) is 2 past the left and 1 past the top.
    ExpectPointCases(rect,
                     {{{0, 0}, true, 0, 0, 0, 0},
                      {{3, 2}, true, 0, 0, 0, 0},
                      {{-3, -2}, true, 0, 0, 0, 0},
                      {{4, 0}, false, 1, 0, 0, 0},
                      {{0, -2.5f}, false, 0, 0, 0, 0.5f},
                      {{-5, 3}, false, 0, 2, 1, 0}},
                     "rect");
}

TEST_F(FieldTest, ManagerMovesPerAxisSoMoversSlideAlongWalls) {
    nf::StageFieldManager* manager = MakeManager();
    manager->Init(nf::StageType::VerticalEndless, Data({4, 8}, true), false);
    struct MoveCase {
        const char* name;
        glm::vec2 from, delta, to;
    };
    const MoveCase cases[] = {
        {"free inside", {0, 0}, {0.5f, -0.5f}, {0.5f, -0.5f}},
        {"into the right wall: slides up", {1.9f, 0}, {0.5f, 0.5f}, {1.9f, 0.5f}},
        {"into the left wall: slides down", {-1.8f, 3}, {-0.3f, -1}, {-1.8f, 2}},
        {"onto the edge exactly", {1.5f, 0}, {0.5f, 0}, {2, 0}},
        {"along the strip, far", {0, 0}, {0, 500}, {0, 500}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A step that would cross a wall is dropped on that axis, not shortened. From 1.9 a step
        // of 0.5 would reach 2.4, so x stays 1.9 and does not move up to the wall at 2, while y
        // still takes its 0.5. Landing exactly on 2 is allowed.
        const glm::vec2 to = manager->MoveWithinField(c.from, c.delta, {0, 0}, true);
        EXPECT_NEAR(to.x, c.to.x, 1e-5f);
        EXPECT_NEAR(to.y, c.to.y, 1e-5f);
    }
    // Clamping brings a point back across the wall it passed, on that axis only.
    EXPECT_EQ(manager->ClampToField({5, 7}), glm::vec2(2, 7));
    EXPECT_EQ(manager->ClampToField({-2.5f, -1}), glm::vec2(-2, -1));
    EXPECT_FALSE(manager->ValidatePosition({2.01f, 0}, {0, 0}, false));
    EXPECT_TRUE(manager->ValidatePosition({2, 0}, {0, 0}, false));
}

TEST_F(FieldTest, VerticalStripGrowsAlongItsLengthWithWallsOnEveryChunk) {
    VerticalFieldBehavior field;
    field.Init(Data({4, 8}, true), false);
    ASSERT_EQ(field.Chunks().size(), 1u);
    StageChunkBehavior* first = field.Chunks()[0];
    ASSERT_EQ(first->BorderCount(), 2);
    // Walls are centred a whole chunk width, 4, from the middle of the chunk, not on the edge at
    // 2. Border 0 is the left one, border 1 the right.
    EXPECT_EQ(first->BorderAt(0)->GetTransform().GetPosition(), glm::vec3(-4, 0, 0));
    EXPECT_EQ(first->BorderAt(1)->GetTransform().GetPosition(), glm::vec3(4, 0, 0));
    // Checks the rules the column keeps however the view has moved: chunks run from top to bottom
    // without gaps, 8 apart and all at x = 0, each has its two walls, and together they cover the
    // view. An ASSERT in here leaves only the lambda, so the test goes on after it.
    auto expectColumn = [&] {
        const auto& chunks = field.Chunks();
        for (size_t i = 0; i < chunks.size(); ++i) {
            const glm::vec2 p = chunks[i]->Position();
            EXPECT_FLOAT_EQ(p.x, 0.f);
            if (i > 0) {
                EXPECT_FLOAT_EQ(chunks[i - 1]->Position().y - p.y, 8.f);
            }
            ASSERT_EQ(chunks[i]->BorderCount(), 2);
            EXPECT_EQ(glm::vec2(chunks[i]->BorderAt(0)->GetTransform().GetPosition()), p - glm::vec2(4, 0));
            EXPECT_EQ(glm::vec2(chunks[i]->BorderAt(1)->GetTransform().GetPosition()), p + glm::vec2(4, 0));
        }
        EXPECT_GE(chunks.front()->TopBound(), nf::CameraManager::TopBound());
        EXPECT_LE(chunks.back()->BottomBound(), nf::CameraManager::BottomBound());
        // Counts the walls in the scene itself, so walls left active by a trimmed chunk would show
        // up as too many.
        int walls = 0;
        for (const char* name : {"Left Wall", "Right Wall"})
            for (GameObject* root : SceneManager::GetActiveScene()->GetRootObjects())
                walls += root->GetName() == name && root->ActiveSelf();
        EXPECT_EQ(walls, 2 * static_cast<int>(chunks.size()));
    };
    // The view reaches 5 up and down but the first chunk only 4, so one chunk joins above and one
    // below, which makes three.
    Frames(1);
    field.Update();
    Frames(1);
    field.Update();
    EXPECT_EQ(field.Chunks().size(), 3u);
    expectColumn();
    float y = 0;
    // Moves the view up 60 units in small steps, more than seven chunk lengths, so the first chunk
    // is left far behind. The chunk count must not grow with the distance.
    for (int i = 0; i < 240; ++i) {
        y += 0.25f;
        MoveView({0, y});
        Frames(1);
        field.Update();
    }
    expectColumn();
    EXPECT_LE(field.Chunks().size(), 3u);
    // The axis and the width stay those of the first chunk, trimmed long ago.
    EXPECT_TRUE(field.ValidatePosition({2, y}));
    EXPECT_FALSE(field.ValidatePosition({2.1f, y}));
    // A jump clear of the column restarts it under the view.
    MoveView({0, -300});
    // After the jump no old chunk is near the view, so growth from the ends could not reach it
    // soon. A few updates must be enough to cover it again.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        field.Update();
    }
    expectColumn();
}

TEST_F(FieldTest, HorizontalStripGrowsRightAndLeftRightmostChunkFirst) {
    HorizontalFieldBehavior field;
    field.Init(Data({8, 4}, true), false);
    // Border 0 is the upper wall and border 1 the lower, each a whole chunk height from the
    // middle.
    ASSERT_EQ(field.Chunks()[0]->BorderCount(), 2);
    EXPECT_EQ(field.Chunks()[0]->BorderAt(0)->GetTransform().GetPosition(), glm::vec3(0, 4, 0));
    EXPECT_EQ(field.Chunks()[0]->BorderAt(1)->GetTransform().GetPosition(), glm::vec3(0, -4, 0));
    float x = 0;
    // Moves the view 60 units to the left, over seven chunk widths, so new chunks join at the back
    // of the list and old ones leave at the front.
    for (int i = 0; i < 200; ++i) {
        x -= 0.3f;
        MoveView({x, 0});
        Frames(1);
        field.Update();
    }
    const auto& chunks = field.Chunks();
    ASSERT_GE(chunks.size(), 1u);
    // The list runs from right to left without gaps: each chunk lies 8 to the left of the one
    // before it.
    for (size_t i = 1; i < chunks.size(); ++i) EXPECT_FLOAT_EQ(chunks[i - 1]->Position().x - chunks[i]->Position().x, 8.f);
    EXPECT_GE(chunks.front()->RightBound(), nf::CameraManager::RightBound());
    EXPECT_LE(chunks.back()->LeftBound(), nf::CameraManager::LeftBound());
    for (StageChunkBehavior* c : chunks) EXPECT_FLOAT_EQ(c->Position().y, 0.f);
}

TEST_F(FieldTest, StripFallbackSpawnsLieOnTheStripJustBeyondTheView) {
    MakePlayer({1, 3});
    MoveView({1, 3});
    VerticalFieldBehavior vertical;
    vertical.Init(Data({4, 8}), false);
    HorizontalFieldBehavior horizontal;
    horizontal.Init(Data({8, 4}), false);
    std::set<float> verticalYs, horizontalXs;
    // Spawns lie 5% beyond the edge of the view. Around y = 3 with a half height of 5 that gives
    // 8.25 or -2.25. The half width is asked from the camera instead of written as a number.
    for (int i = 0; i < 64; ++i) {
        const glm::vec2 v = vertical.GetRandomPositionOnBorder();
        EXPECT_TRUE(vertical.ValidatePosition(v));
        EXPECT_TRUE(std::fabs(v.y - (3 + 5 * 1.05f)) < 1e-4f || std::fabs(v.y - (3 - 5 * 1.05f)) < 1e-4f) << v.y;
        // Only the side is recorded, so a set of size 2 means that the draws gave both sides.
        verticalYs.insert(v.y > 3 ? 1.f : -1.f);
        const glm::vec2 h = horizontal.GetRandomPositionOnBorder();
        // The view is centred at y = 3, above this strip, yet the position must still lie within
        // the strip's 2 units from its middle.
        EXPECT_TRUE(horizontal.ValidatePosition(h));
        const float hw = nf::CameraManager::HalfWidth() * 1.05f;
        EXPECT_TRUE(std::fabs(h.x - (1 + hw)) < 1e-4f || std::fabs(h.x - (1 - hw)) < 1e-4f) << h.x;
        horizontalXs.insert(h.x > 1 ? 1.f : -1.f);
    }
    EXPECT_EQ(verticalYs.size(), 2u);  // ahead and behind
    EXPECT_EQ(horizontalXs.size(), 2u);
}

TEST_F(FieldTest, StripsWidenFencesAcrossTheStripAndCentreThemOnIt) {
    auto postT = fieldtest::MarkerTemplate("Post");
    MakePlayer({0.5f, 0});
    VerticalFieldBehavior vertical;
    vertical.Init(Data({4, 8}), false);

    auto* narrow = MakeFence<CircleFenceBehavior>(*postT, 1);
    narrow->SetRadius(1);
    narrow->Init();
    // Widened to half the strip x 1.1; the proposed centre is within reach of the player.
    EXPECT_EQ(vertical.GetBossSpawnPosition(*narrow, {0, 1.5f}), glm::vec2(0, 1.5f));
    // The strip's half width of 2 x 1.1 gives 2.2, so the ring closes the strip from wall to wall
    // and a little beyond.
    EXPECT_FLOAT_EQ(narrow->Radius(), 2.2f);
    // The posts follow the new radius: a circumference of about 13.82 needs 14 of them.
    EXPECT_EQ(narrow->FencePoolSize(), static_cast<int>(std::ceil(2.2f * 6.2831855f)));
    // Too far from the player: level with the player instead.
    EXPECT_EQ(vertical.GetBossSpawnPosition(*narrow, {3, 4}), glm::vec2(0, 0));
    // Removing the fence gives it back its own radius, so widening for one fight does not carry
    // over to the next.
    narrow->RemoveFence();
    EXPECT_FLOAT_EQ(narrow->Radius(), 1.f);

    auto* wide = MakeFence<CircleFenceBehavior>(*postT, 1);
    wide->SetRadius(5);
    wide->Init();
    // Already wider than 2.2, so the radius is kept. The offset's x of 2 is dropped, because the
    // centre stays on the middle of the strip.
    EXPECT_EQ(vertical.GetBossSpawnPosition(*wide, {2, 1.5f}), glm::vec2(0, 1.5f));
    EXPECT_FLOAT_EQ(wide->Radius(), 5.f);

    auto* box = MakeFence<RectFenceBehavior>(*postT, 1);
    box->SetWidth(3);
    box->SetHeight(6);
    box->Init();
    // Only the side across the strip is widened, from 3 to 4 x 1.1 = 4.4. The height along the
    // strip stays 6.
    EXPECT_EQ(vertical.GetBossSpawnPosition(*box, {1, -2}), glm::vec2(0, -2));
    EXPECT_FLOAT_EQ(box->Width(), 4.4f);
    EXPECT_FLOAT_EQ(box->Height(), 6.f);

    // Horizontal strip 4 high: the circle rule reads the offset's y as a height on the strip.
    HorizontalFieldBehavior horizontal;
    horizontal.Init(Data({8, 4}), false);
    MakePlayer({3, 1});
    narrow->RemoveFence();
    // The centre takes the player's x of 3 without the offset's 0.5. Its y is 1.5 as given, not
    // the player's 1 + 1.5.
    EXPECT_EQ(horizontal.GetBossSpawnPosition(*narrow, {0.5f, 1.5f}), glm::vec2(3, 1.5f));
    EXPECT_FLOAT_EQ(narrow->Radius(), 2.2f);
    // A height of 5 is out of the ring's reach, so the centre falls back to the middle line of the
    // strip.
    EXPECT_EQ(horizontal.GetBossSpawnPosition(*narrow, {0, 5}), glm::vec2(3, 0));
    box->RemoveFence();
    box->SetWidth(6);
    box->SetHeight(3);
    box->Init();
    // A box is centred on the middle line at the player's x, whatever the offset. This time the
    // height is the side across the strip and grows to 4.4.
    EXPECT_EQ(horizontal.GetBossSpawnPosition(*box, {1, 1}), glm::vec2(3, 0));
    EXPECT_FLOAT_EQ(box->Width(), 6.f);
    EXPECT_FLOAT_EQ(box->Height(), 4.4f);
}

TEST_F(FieldTest, ClosedRectangleHasWallsAndCornersAndCoversItWithEveryFence) {
    auto data = Data({6, 4}, true);
    AddProps(*data, 2, 100.f);
    RectFieldBehavior field;
    field.Init(data, true);
    ASSERT_NE(field.Chunk(), nullptr);
    EXPECT_EQ(field.Chunk()->Position(), glm::vec2(0, 0));
    ASSERT_EQ(field.BorderCount(), 8);
    // The order is top, bottom, left, right, then the corners from top left to bottom right. Each
    // is centred a whole chunk size away, 6 in x and 4 in y.
    const glm::vec2 expected[] = {{0, 4}, {0, -4}, {-6, 0}, {6, 0}, {-6, 4}, {6, 4}, {-6, -4}, {6, -4}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(glm::vec2(field.BorderAt(i)->GetTransform().GetPosition()), expected[i]) << i;
    EXPECT_EQ(field.BorderAt(4)->GetName(), "Top Left Corner");
    // The single chunk gets its props.
    EXPECT_GE(field.Chunk()->PropCount(), 1);

    // Fallback spawns lie on the rectangle's edge.
    for (int i = 0; i < 100; ++i) {
        const glm::vec2 p = field.GetRandomPositionOnBorder();
        // Touching one side is enough for the edge test. ValidatePosition then makes sure the
        // other coordinate has not run past its own side.
        const bool onEdge = std::fabs(std::fabs(p.x) - 3) < 1e-5f || std::fabs(std::fabs(p.y) - 2) < 1e-5f;
        EXPECT_TRUE(onEdge && field.ValidatePosition(p)) << p.x << ", " << p.y;
    }

    auto postT = fieldtest::MarkerTemplate("Post");
    MakePlayer({2, -1});
    auto* circle = MakeFence<CircleFenceBehavior>(*postT, 1);
    circle->Init();
    // Fences are centred on the rectangle, whatever the player's place and the offset. The ring
    // has to enclose the corners, so its radius is the half diagonal, about 3.61, x 1.1 = 3.97.
    EXPECT_EQ(field.GetBossSpawnPosition(*circle, {0, 1.5f}), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(circle->Radius(), std::sqrt(3.f * 3.f + 2.f * 2.f) * 1.1f);
    auto* box = MakeFence<RectFenceBehavior>(*postT, 1);
    box->SetWidth(20);
    box->SetHeight(20);
    box->Init();
    // Unlike on the strips, a larger fence is not kept: 20 x 20 shrinks to 6 x 1.1 by 4 x 1.1.
    EXPECT_EQ(field.GetBossSpawnPosition(*box, {5, 5}), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(box->Width(), 6.6f);
    EXPECT_FLOAT_EQ(box->Height(), 4.4f);

    // Nothing grows; Clear takes it all away.
    MoveView({30, 30});
    // The view is now far outside the rectangle, where a strip would have added chunks.
    Frames(2);
    field.Update();
    EXPECT_EQ(field.BorderCount(), 8);
    // Fetched before Clear, as the field no longer gives out its chunk afterwards.
    GameObject* chunkObject = &field.Chunk()->GetGameObject();
    field.Clear();
    EXPECT_TRUE(chunkObject->IsDestroyed());
    EXPECT_EQ(field.BorderCount(), 0);
    EXPECT_EQ(field.Chunk(), nullptr);
}
