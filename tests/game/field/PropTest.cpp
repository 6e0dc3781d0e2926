// Props: how many land on a chunk for a seed (chance per entry, count rounded half to even), and the
// dissolve of the props inside a boss fence.
#include <cmath>

#include "FieldFixture.h"
#include "game/field/RectFieldBehavior.h"
#include "platform/core/Format.h"
#include "platform/render/Material.h"

using namespace engine;
using fieldtest::FieldTest;
using nf::PropBehavior;
using nf::RectFieldBehavior;

namespace {

int ActiveIn(const nf::PoolComponent<PropBehavior>& pool) {
    int n = 0;
    for (int i = 0; i < pool.Count(); ++i) n += pool.EntityAt(i)->GetGameObject().ActiveSelf();
    return n;
}

}  // namespace

TEST_F(FieldTest, PropCountsFollowTheChanceAndRoundHalvesToEvenForAFixedSeed) {
    auto data = Data({6, 4});
    AddProps(*data, 3, 30.f);
    AddProps(*data, 4, 100.f);
    AddProps(*data, 2, 0.f);
    int withFirst = 0;
    int histogram[4] = {0, 0, 0, 0};  // counts of the second entry (1..4)
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // What the scattering must draw: per entry u, then v when it hits, then x and y per prop.
        Random::InitState(seed);
        int expected[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            const nf::StagePropData& e = data->propChances[static_cast<size_t>(i)];
            const float u = Random::Value();
            if (!(e.chance > u * 100.f)) continue;
            const float v = Random::Value();
            expected[i] = RoundToInt(static_cast<float>(e.maxAmount - 1) * v + 1.f);
            for (int k = 0; k < expected[i]; ++k) {
                Random::Value();
                Random::Value();
            }
        }
        Random::InitState(seed);
        RectFieldBehavior field;
        field.Init(data, true);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(ActiveIn(*field.PropPools()[static_cast<size_t>(i)]), expected[i]) << seed;
        EXPECT_EQ(field.Chunk()->PropCount(), expected[0] + expected[1] + expected[2]);
        EXPECT_GE(expected[1], 1);
        EXPECT_LE(expected[1], 4);
        withFirst += expected[0] > 0;
        ++histogram[expected[1] - 1];
        field.Clear();
        Frames(1);
    }
    // 30 % of the chunks; counts 1 and 4 take a sixth each (their halves round inwards), 2 and 3 a third.
    EXPECT_NEAR(withFirst / 200.0, 0.3, 0.08);
    EXPECT_NEAR(histogram[0] / 200.0, 1 / 6.0, 0.07);
    EXPECT_NEAR(histogram[3] / 200.0, 1 / 6.0, 0.07);
    EXPECT_GT(histogram[1] + histogram[2], histogram[0] + histogram[3]);
}

TEST_F(FieldTest, PropsInsideTheFenceDissolveAndGoBackToTheirPoolTheOthersStay) {
    auto data = Data({6, 4});
    for (int i = 0; i < 4; ++i) AddProps(*data, 1, 100.f);
    RectFieldBehavior field;
    field.Init(data, true);
    ASSERT_EQ(field.Chunk()->PropCount(), 4);
    std::vector<PropBehavior*> props;
    const glm::vec3 places[] = {{0, 0, 0}, {1.4f, 0.3f, 0}, {2.5f, 1.5f, 0}, {-1.5f, 0, 0}};  // last: on the ring
    for (int i = 0; i < 4; ++i) {
        props.push_back(field.Chunk()->PropAt(i));
        props.back()->GetTransform().SetPosition(places[i]);
    }
    const auto originalMaterial = props[0]->GetSpriteRenderer()->GetSharedMaterial();

    auto* fence = MakeFence<nf::CircleFenceBehavior>(*post, 1);
    fence->SetRadius(1.5f);
    fence->Init();
    fence->SpawnFence({0, 0});
    field.RemovePropFromBossFence(*fence);

    std::vector<PropBehavior*> inside, outside;
    for (PropBehavior* p : props)
        (fence->ValidatePosition(glm::vec2(p->GetTransform().GetPosition()), {0, 0}) ? inside : outside).push_back(p);
    ASSERT_EQ(inside.size(), 2u);
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_EQ(field.Chunk()->PropCount(), static_cast<int>(outside.size()));
    for (PropBehavior* p : inside) {
        EXPECT_TRUE(p->IsDissolving());
        EXPECT_NE(p->GetSpriteRenderer()->GetSharedMaterial(), originalMaterial);  // the effects copy
    }
    Frames(15);
    const float midway = inside[0]->GetSpriteRenderer()->EffectiveDissolve();
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 1.f);
    Frames(30);  // 0.5 + 0.02 s have passed
    for (PropBehavior* p : inside) {
        EXPECT_FALSE(p->GetGameObject().ActiveSelf());
        EXPECT_FALSE(p->IsDissolving());
        EXPECT_EQ(p->GetSpriteRenderer()->GetSharedMaterial(), originalMaterial);
    }
    for (PropBehavior* p : outside) {
        EXPECT_TRUE(p->GetGameObject().ActiveSelf());
        EXPECT_FALSE(p->IsDissolving());
    }
    // The effects copy was left clean for the next dissolve.
    inside[0]->GetGameObject().SetActive(true);
    inside[0]->Dissolve();
    EXPECT_EQ(inside[0]->GetSpriteRenderer()->EffectiveDissolve(), 0.f);
    EXPECT_EQ(inside[0]->GetSpriteRenderer()->EffectiveOverlay().a, 0.f);
}

TEST_F(FieldTest, APropSwitchedOffWhileDissolvingIsNotSwitchedOffAgainWhenReused) {
    auto data = Data({6, 4});
    AddProps(*data, 1, 100.f);
    RectFieldBehavior field;
    field.Init(data, true);
    PropBehavior* prop = field.Chunk()->PropAt(0);
    const auto originalMaterial = prop->GetSpriteRenderer()->GetSharedMaterial();
    prop->Dissolve();
    Frames(5);
    prop->GetGameObject().SetActive(false);  // taken down from outside (its chunk was cleared)
    EXPECT_FALSE(prop->IsDissolving());
    EXPECT_EQ(prop->GetSpriteRenderer()->GetSharedMaterial(), originalMaterial);
    prop->GetGameObject().SetActive(true);  // handed out again by its pool
    Frames(60);
    EXPECT_TRUE(prop->GetGameObject().ActiveSelf());
}
