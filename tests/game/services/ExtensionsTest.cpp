// Random picks, vector swizzles and placement resets.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/services/EnumerableExtensions.h"
#include "game/services/GameEngineFixture.h"
#include "game/services/TransformExtensions.h"
#include "game/services/VectorExtensions.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace en = nf::EnumerableExtensions;
namespace vx = nf::VectorExtensions;

// Reseeding replays the same random sequence, so the expected picks can be computed by hand first
// and then compared with the real ones.
TEST(EnumerableExtensions, PicksAreUniformDrawsFromTheGameplaySource) {
    // Same seed, same picks: the pick is the element at Range(0, count).
    std::vector<int> list = {10, 20, 30, 40, 50};
    engine::Random::InitState(42);
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(list[static_cast<size_t>(engine::Random::Range(0, 5))]);
    engine::Random::InitState(42);
    std::vector<int> picked;
    // Each pick has to draw exactly one number; an extra draw would shift all the picks after it.
    for (int i = 0; i < 20; ++i) picked.push_back(en::Random(list));
    EXPECT_EQ(picked, expected);

    // Every element can come up; a map yields its distinct keys with their values.
    std::map<std::string, int> weights = {{"a", 1}, {"b", 2}, {"c", 3}};
    std::map<std::string, int> seen;
    // With three keys, the chance that a given one is missing after 300 uniform draws is
    // (2/3)^300, practically zero.
    for (int i = 0; i < 300; ++i) {
        auto kv = en::Random(weights);
        EXPECT_EQ(weights.at(kv.first), kv.second);
        ++seen[kv.first];
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(EnumerableExtensions, OneElementAndEmptyInputs) {
    std::vector<int> one = {7};
    EXPECT_EQ(en::Random(one), 7);
    // Random left the element in the list, so there is still a 7 to remove.
    EXPECT_EQ(en::PopRandom(one), 7);
    EXPECT_TRUE(one.empty());

    // Pointers make the result for an empty list easy to recognise: the default value is null.
    std::vector<int*> none;
    // Saved after the one-element picks, so that only the empty inputs are measured.
    const engine::Random::State state = engine::Random::GetState();
    EXPECT_EQ(en::Random(none), nullptr);
    EXPECT_EQ(en::PopRandom(none), nullptr);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(en::Random(std::map<int, int>{}), (std::pair<const int, int>{0, 0}));
    EXPECT_EQ(engine::Random::GetState(), state);  // nothing drawn
}

TEST(EnumerableExtensions, PopRandomRemovesThePickedElementKeepingTheOrder) {
    std::vector<std::string> list = {"a", "b", "c", "d"};
    engine::Random::InitState(7);
    // Peeks at the index that PopRandom will draw once the same seed is set again.
    const int index = engine::Random::Range(0, 4);
    engine::Random::InitState(7);
    std::string popped = en::PopRandom(list);
    std::vector<std::string> rest = {"a", "b", "c", "d"};
    EXPECT_EQ(popped, rest[static_cast<size_t>(index)]);
    // For index 1 this leaves a, c, d. Filling the gap with the last element would give a, d, c
    // and fail.
    rest.erase(rest.begin() + index);
    EXPECT_EQ(list, rest);
}

TEST(VectorExtensions, SwizzlesAndReplacements) {
    constexpr glm::vec3 v3(1, 2, 3);
    constexpr glm::vec4 v4(1, 2, 3, 4);
    // Checked by the compiler, so XZ must stay usable in constant expressions.
    static_assert(vx::XZ(v3) == glm::vec2(1, 3));
    EXPECT_EQ(vx::XY(v3), glm::vec2(1, 2));
    EXPECT_EQ(vx::YZ(v3), glm::vec2(2, 3));
    EXPECT_EQ(vx::XYZ(v4), glm::vec3(1, 2, 3));
    EXPECT_EQ(vx::XY(v4), glm::vec2(1, 2));
    EXPECT_EQ(vx::SetZ(v4, 9), glm::vec4(1, 2, 9, 4));
    EXPECT_EQ(vx::SetX(v3, 9), glm::vec3(9, 2, 3));
    EXPECT_EQ(vx::SetY(v3, 9), glm::vec3(1, 9, 3));
    EXPECT_EQ(vx::SetZ(v3, 9), glm::vec3(1, 2, 9));
    EXPECT_EQ(vx::SetX(glm::vec2(1, 2), 9), glm::vec2(9, 2));
    EXPECT_EQ(vx::SetY(glm::vec2(1, 2), 9), glm::vec2(1, 9));
}

namespace {
class TransformExtensionsTest : public nftest::GameEngineTest {};
}  // namespace

// The parent's offset, rotation and scale make local and world placement differ, so mixing up the
// two resets cannot pass.
TEST_F(TransformExtensionsTest, ResetLocalAndResetGlobalUnderAScaledRotatedParent) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->GetTransform().SetPosition({5, -3, 0});
    parent->GetTransform().SetRotation(30);
    parent->GetTransform().SetLocalScale({2, 2, 1});
    engine::GameObject* child = engine::GameObject::Create("Child", &parent->GetTransform());
    engine::Transform& t = child->GetTransform();

    t.SetLocalPosition({1, 1, 1});
    t.SetLocalRotation(45);
    t.SetLocalScale({3, 3, 3});
    // Compares addresses: the call must return the very same transform, which allows chaining.
    EXPECT_EQ(&nf::TransformExtensions::ResetLocal(t), &t);
    EXPECT_EQ(t.GetLocalPosition(), glm::vec3(0));
    EXPECT_EQ(t.GetLocalRotation(), 0.0f);
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(1));

    // After ResetLocal the child sits at the parent's position, turned by 30 degrees, so position
    // and rotation already need a global reset. Only the scale has to be spoiled again.
    t.SetLocalScale({3, 3, 3});
    EXPECT_EQ(&nf::TransformExtensions::ResetGlobal(t), &t);
    // World placement is calculated through the scaled, rotated parent, so rounding calls for a
    // tolerance here, unlike the local reset.
    EXPECT_NEAR(glm::length(t.GetPosition()), 0.0f, 1e-5f);
    // Adding 360 before taking the remainder lets 0, 360 and -360 all count as no rotation.
    EXPECT_NEAR(std::fmod(t.GetRotation() + 360.0f, 360.0f), 0.0f, 1e-4f);
    EXPECT_EQ(t.GetLocalScale(), glm::vec3(1));  // local, although the parent is scaled
    // The parent's (2, 2, 1) times the child's local scale of 1.
    EXPECT_EQ(t.GetLossyScale(), glm::vec3(2, 2, 1));
}
