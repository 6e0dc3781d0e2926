// Boss fences: post counts and places (circle and rectangle, rounding of the side counts), posts only
// where the field accepts them, inside tests with their edges, overrides that last until the fence is
// removed, and the manager's fence operations.
#include <cmath>

#include "FieldFixture.h"
#include "game/field/VerticalFieldBehavior.h"
#include "game/flow/StageData.h"
#include "game/timeline/StageTimeline.h"
#include "platform/core/Log.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/timeline/Timeline.h"

using namespace engine;
using fieldtest::FieldTest;
using nf::BossType;
using nf::CircleFenceBehavior;
using nf::RectFenceBehavior;

// Walks one ring through its whole life: Init sizes the pool, SpawnFence places the posts,
// RemoveFence switches them off and ends an override. The count is the circumference over the link
// distance, rounded up, so 32 posts stand 360 / 32 = 11.25 degrees apart.
TEST_F(FieldTest, CircleFencePlacesEvenlySpacedPostsFromStraightAbove) {
    auto* fence = MakeFence<CircleFenceBehavior>(*post, 1.f);
    fence->SetRadius(5);
    fence->Init();
    EXPECT_EQ(fence->FencePoolSize(), 32);  // ceil(31.415928)
    EXPECT_EQ(fence->FenceLinkPool()->Count(), 33);
    fence->SpawnFence({1, 2});
    // Taken as a copy, so the same posts can still be checked once RemoveFence has run.
    const std::vector<GameObject*> posts = fence->FenceLinks();
    ASSERT_EQ(posts.size(), 32u);
    for (size_t i = 0; i < posts.size(); ++i) {
        const float a = glm::radians(11.25f * static_cast<float>(i));
        const glm::vec3 p = posts[i]->GetTransform().GetPosition();
        // Post 8 sits at 90 degrees, so it lands at x = 1 - 5 = -4, y = 2, to the left of the
        // centre.
        EXPECT_NEAR(p.x, 1 - 5 * std::sin(a), 1e-4f) << i;  // counter-clockwise from straight above
        EXPECT_NEAR(p.y, 2 + 5 * std::cos(a), 1e-4f) << i;
        EXPECT_EQ(p.z, 0.f);
        EXPECT_TRUE(posts[i]->ActiveSelf());
    }
    EXPECT_EQ(fence->Center(), glm::vec2(1, 2));
    // Strictly inside the radius less the larger offset.
    EXPECT_TRUE(fence->ValidatePosition({1, 6.99f}, {0, 0}));
    EXPECT_FALSE(fence->ValidatePosition({1, 7}, {0, 0}));
    // The larger offset, 0.5, leaves a limit of 4.5. This point is exactly 4.5 from the centre and
    // fails, while the next one, at 4.4, passes.
    EXPECT_FALSE(fence->ValidatePosition({1, 6.5f}, {0.2f, 0.5f}));
    EXPECT_TRUE(fence->ValidatePosition({1, 6.4f}, {0.2f, 0.5f}));
    // A margin of 1 cuts the radius from 5 to 4; the small extra term absorbs float rounding.
    for (int i = 0; i < 50; ++i)
        EXPECT_LE(glm::distance(fence->GetRandomPointInside(1), glm::vec2(1, 2)), 4.f + 1e-5f);

    fence->RemoveFence();
    EXPECT_EQ(ActiveCount(posts), 0);
    // An override grows the ring (the pool grows on demand) until the fence comes down.
    fence->SetRadiusOverride(8);
    fence->SpawnFence({0, 0});
    // ceil(50.27) gives 51 posts, more than the 32 that Init prepared for.
    EXPECT_EQ(fence->FenceLinkCount(), static_cast<int>(std::ceil(8 * 6.2831855f)));
    fence->RemoveFence();
    EXPECT_FLOAT_EQ(fence->Radius(), 5.f);
    EXPECT_EQ(fence->FencePoolSize(), 32);
}

TEST_F(FieldTest, RectFenceCountsRoundHalvesToEvenAndStartAtTheLeftAndBottomEdges) {
    struct Case {
        float width, height, link;
        int horizontal, vertical;
    };
    // The halves decide here: 10 / 4 = 2.5 gives 2 but 14 / 4 = 3.5 gives 4, and 6 / 4 = 1.5 gives
    // 2. Rounding halves up would turn 2.5 into 3 and break the second and fourth cases.
    const Case cases[] = {{10, 6, 1, 10, 6}, {10, 6, 4, 2, 2}, {14, 6, 4, 4, 2}, {9, 5, 2, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " every " << c.link);
        auto* fence = MakeFence<RectFenceBehavior>(*post, c.link);
        fence->SetWidth(c.width);
        fence->SetHeight(c.height);
        fence->Init();
        EXPECT_EQ(fence->HoryzontalCount(), c.horizontal);
        EXPECT_EQ(fence->VerticalCount(), c.vertical);
        // Each count serves two opposite sides, hence the doubling: 10 x 6 every 1 needs 2 * (10 +
        // 6) = 32 posts.
        EXPECT_EQ(fence->FencePoolSize(), 2 * (c.horizontal + c.vertical));
        fence->SpawnFence({0, 0});
        EXPECT_EQ(fence->FenceLinkCount(), 2 * (c.horizontal + c.vertical));
        fence->RemoveFence();
    }
    auto* fence = MakeFence<RectFenceBehavior>(*post, 1);
    fence->SetWidth(10);
    fence->SetHeight(6);
    fence->Init();
    // Centred on (2, 1), the 10 x 6 box spans x -3..7 and y -2..4, which is where the positions
    // below come from.
    fence->SpawnFence({2, 1});
    const std::vector<GameObject*> posts = fence->FenceLinks();
    ASSERT_EQ(posts.size(), 32u);
    // Posts alternate between opposite sides: indices 0 to 19 are top and bottom pairs, 20 to 31
    // left and right pairs. Top post n is therefore at index 2n, and index 18 is the tenth, at x =
    // -3 + 9 = 6.
    auto at = [&](size_t i) { return glm::vec2(posts[i]->GetTransform().GetPosition()); };
    EXPECT_EQ(at(0), glm::vec2(-3, 4));   // top side, from the left edge
    EXPECT_EQ(at(1), glm::vec2(-3, -2));  // bottom side
    EXPECT_EQ(at(18), glm::vec2(6, 4));   // last top post: one spacing short of the right edge
    EXPECT_EQ(at(20), glm::vec2(-3, -2)); // vertical sides from the bottom edge: the corner gets two
    EXPECT_EQ(at(21), glm::vec2(7, -2));
    // Edges count as inside; the offset shrinks the box per axis.
    EXPECT_TRUE(fence->ValidatePosition({7, 4}, {0, 0}));
    EXPECT_FALSE(fence->ValidatePosition({7.01f, 0}, {0, 0}));
    // An x offset of 0.5 pulls the right edge in from 7 to 6.5, so 6.8 is out.
    EXPECT_FALSE(fence->ValidatePosition({6.8f, 0}, {0.5f, 0}));
    EXPECT_TRUE(fence->ValidatePosition({6.8f, 3.9f}, {0, 0}));
    for (int i = 0; i < 50; ++i) {
        // The margin of 1 applies to all four sides, shrinking the box to x -2..6 and y -1..3.
        const glm::vec2 p = fence->GetRandomPointInside(1);
        EXPECT_TRUE(p.x >= -2 && p.x <= 6 && p.y >= -1 && p.y <= 3) << p.x << ", " << p.y;
    }
    // The override changes the counts at once, without a new Init or SpawnFence. Its 2 * (20 + 2)
    // = 44 posts would exceed the pool size, which still reports the 32 from Init.
    fence->SetSizeOverride(20, 2);
    EXPECT_EQ(fence->HoryzontalCount(), 20);
    EXPECT_EQ(fence->FencePoolSize(), 32);  // the pool grows on demand instead
    fence->RemoveFence();
    EXPECT_FLOAT_EQ(fence->Width(), 10.f);
    EXPECT_EQ(fence->VerticalCount(), 6);
}

TEST_F(FieldTest, FencePostsStandOnlyWhereTheFieldAcceptsThem) {
    nf::StageFieldManager* manager = MakeManager();
    // The manager needs its field before the fence spawns, since that field decides which posts
    // may stand.
    manager->Init(nf::StageType::VerticalEndless, Data({4, 8}, true), false);
    auto* fence = MakeFence<CircleFenceBehavior>(*post, 1.f);
    fence->SetRadius(5);
    fence->Init();
    fence->SpawnFence({0, 0});  // reaches past both walls (x = +-2)
    ASSERT_GT(fence->FenceLinkCount(), 0);
    // Near the top of the ring, the post at 22.5 degrees has |x| = 1.91 and fits between the
    // walls, while the one at 33.75 degrees has 2.78 and does not.
    EXPECT_LT(fence->FenceLinkCount(), 32);
    for (GameObject* p : fence->FenceLinks()) EXPECT_LE(std::fabs(p->GetTransform().GetPosition().x), 2.f + 1e-5f);
}

TEST_F(FieldTest, ManagerRaisesTheBossFenceWhereTheFieldSaysAndConfinesOnlyWithFence) {
    GameObject* player = MakePlayer({3, -2});
    nf::StageFieldManager* manager = MakeManager();
    ASSERT_EQ(nf::StageFieldManager::Instance(), manager);
    auto fenceTemplate = std::make_shared<Template>("Arena", [this](GameObject& root) {
        auto* c = root.AddComponent<CircleFenceBehavior>();
        c->SetRadius(2);
        c->SetFenceLink(post.get());
        c->SetLinkDistance(0.5f);
    });
    // Only Crab has a template; a null result for other bosses sets up the failing spawn at the
    // end.
    manager->SetFenceTemplateLookup([&](BossType t) { return t == BossType::Crab ? fenceTemplate.get() : nullptr; });
    // Crab is listed twice on purpose: a repeated boss must still leave a usable fence under its
    // type.
    manager->Init(nf::StageType::Endless, Data({4, 4}), false, {BossType::Crab, BossType::Crab});
    nf::BossFenceBehavior* prepared = manager->GetFence(BossType::Crab);
    ASSERT_NE(prepared, nullptr);
    // Prepared fences wait inactive, and Fence() stays null until SpawnFence picks one.
    EXPECT_FALSE(prepared->GetGameObject().ActiveSelf());
    EXPECT_NE(prepared->FenceLinkPool(), nullptr);  // Init ran
    EXPECT_EQ(manager->Fence(), nullptr);

    // Endless: the arena stands at the player + offset, unresized.
    const glm::vec2 centre = manager->SpawnFence(BossType::Crab, {0, 1.5f});
    EXPECT_EQ(centre, glm::vec2(3, -0.5f));
    EXPECT_EQ(manager->Fence(), prepared);
    EXPECT_EQ(prepared->Center(), centre);
    // The ring has radius 2 around (3, -0.5). The point (3, 1) is 1.5 away and passes, (3, 1.6) is
    // 2.1 away and fails, and an offset of 0.6 lowers the limit to 1.4, which rejects (3, 1) too.
    EXPECT_TRUE(manager->ValidatePosition({3, 1}, {0, 0}, true));
    EXPECT_FALSE(manager->ValidatePosition({3, 1.6f}, {0, 0}, true));
    EXPECT_FALSE(manager->ValidatePosition({3, 1}, {0.6f, 0.6f}, true));
    EXPECT_TRUE(manager->ValidatePosition({3, 40}, {0, 0}, false));  // the field alone refuses nothing
    // Moving against the fence slides along it.
    const glm::vec2 slid = manager->MoveWithinField({4.9f, -0.5f}, {0.5f, 0.3f}, {0, 0}, true);
    // The full step to (5.4, -0.2) would be about 2.42 from the centre, so x is held back. The y
    // part alone ends about 1.92 away, still inside, and is kept.
    EXPECT_FLOAT_EQ(slid.x, 4.9f);
    EXPECT_FLOAT_EQ(slid.y, -0.2f);

    manager->RemoveFence();
    EXPECT_EQ(manager->Fence(), nullptr);
    EXPECT_EQ(ActiveCount(prepared->FenceLinks()), 0);
    // The last argument asks for confinement, but with no fence raised it has nothing to apply, so
    // even a distant point passes.
    EXPECT_TRUE(manager->ValidatePosition({3, 40}, {0, 0}, true));

    // A boss without a prepared fence: reported, nothing raised, the player's place + offset returned.
    int errors = Log::ErrorCount();
    // Moving the player first shows that the returned place follows the current position, not the
    // one used for the earlier spawn.
    player->GetTransform().SetPosition({-1, 0, 0});
    EXPECT_EQ(manager->SpawnFence(BossType::Bell, {0, 2}), glm::vec2(-1, 2));
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(manager->Fence(), nullptr);
}

TEST_F(FieldTest, ManagerInitReadsTheStageRecordAndPreparesOneFencePerBossOfItsTimeline) {
    // Runs before the parse because the JSON below names the BossTrack and Boss kinds.
    nf::RegisterStageTimelineKinds();
    // Three clips but two distinct bosses: Mask appears twice, which is what the lookup count
    // further down relies on.
    auto timeline = TimelineAsset::Parse(R"({"tracks": [
        {"kind": "BossTrack", "name": "bosses", "clips": [
            {"kind": "Boss", "start": 10, "duration": 5, "data": {"bossType": "Mask"}},
            {"kind": "Boss", "start": 40, "duration": 5, "data": {"bossType": "Bell"}},
            {"kind": "Boss", "start": 80, "duration": 5, "data": {"bossType": "Mask"}}]}]})",
                                         "test timeline");
    GameObject* directorObject = GameObject::Create("Director");
    auto* director = directorObject->AddComponent<PlayableDirector>();
    director->SetAsset(timeline);

    // The two arenas use different fence types, so a cast on the prepared fence tells which
    // template a boss received.
    auto circle = std::make_shared<Template>("Circle Arena", [this](GameObject& root) {
        auto* c = root.AddComponent<CircleFenceBehavior>();
        c->SetFenceLink(post.get());
    });
    auto box = std::make_shared<Template>("Box Arena", [this](GameObject& root) {
        auto* r = root.AddComponent<RectFenceBehavior>();
        r->SetFenceLink(post.get());
    });
    int lookups = 0;
    nf::StageFieldManager* manager = MakeManager();
    manager->SetFenceTemplateLookup([&](BossType t) {
        ++lookups;
        // Every boss except Bell would get the circle, Crab included. A null fence for Crab
        // therefore means it was not prepared, not that its template was missing.
        return t == BossType::Bell ? box.get() : circle.get();
    });

    nf::StageData stage;
    stage.stageType = nf::StageType::VerticalEndless;
    stage.stageFieldData = Data({4, 8}, true);
    stage.spawnProp = false;
    // This overload takes type, field data and prop flag from the stage record and the bosses from
    // the director's timeline, instead of an explicit list.
    manager->Init(stage, director);

    EXPECT_EQ(manager->GetStageType(), nf::StageType::VerticalEndless);
    EXPECT_EQ(manager->BackgroundPrefab(), stage.stageFieldData->BackgroundPrefab());
    ASSERT_NE(dynamic_cast<nf::VerticalFieldBehavior*>(manager->Field()), nullptr);
    EXPECT_NE(dynamic_cast<CircleFenceBehavior*>(manager->GetFence(BossType::Mask)), nullptr);
    EXPECT_NE(dynamic_cast<RectFenceBehavior*>(manager->GetFence(BossType::Bell)), nullptr);
    EXPECT_EQ(manager->GetFence(BossType::Crab), nullptr);
    EXPECT_EQ(lookups, 2);  // once per boss type
    // The manager drives the field every frame.
    MoveView({0, 30});
    // No test code calls Update on the field here. With the view centred at y = 30 and a half
    // height of 5, the first row must reach at least y = 35.
    Frames(40);
    // The unchecked cast is valid because the dynamic_cast asserted above would have ended the
    // test otherwise.
    auto* field = static_cast<nf::VerticalFieldBehavior*>(manager->Field());
    EXPECT_GE(field->Chunks().front()->TopBound(), nf::CameraManager::TopBound());
}
