// Placement through parents, re-parenting that keeps the world placement, sibling order, refusals.
#include "CoreFixture.h"

#include <functional>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

using namespace engine;

namespace {

using Transforms = coretest::CoreTest;

// Compares each component with a small tolerance, because values that went through sines, cosines
// and matrix products seldom come out exact.
void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Transforms, WorldPlacementComposesThroughParents) {
    GameObject* parent = GameObject::Create("Parent");
    Transform& p = parent->GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotation(90);
    p.SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("Child", &p);
    Transform& c = child->GetTransform();
    c.SetLocalPosition({1, 0, 5});
    // The local point (1, 0, 5) is scaled to (2, 0, 5), turned by 90 degrees to (0, 2, 5) and then
    // moved by (10, 0, 0).
    ExpectNear(c.GetPosition(), {10, 2, 5});  // scaled, then turned a quarter, z kept
    EXPECT_FLOAT_EQ(c.GetRotation(), 90);
    // Up is (0, 1, 0) before the turn; a positive angle turns counterclockwise, so it ends on the
    // negative x axis.
    ExpectNear(c.GetUp(), {-1, 0, 0});
    ExpectNear(c.GetLossyScale(), {2, 2, 1});
    ExpectNear(p.InverseTransformPoint(c.GetPosition()), c.GetLocalPosition());
    // With w = 1 the translation takes part, so the transformed local origin must be the world
    // position. This ties the matrix to the separate getters.
    const glm::vec4 m = c.LocalToWorld() * glm::vec4(0, 0, 0, 1);
    ExpectNear(glm::vec3(m), c.GetPosition());

    // A world position is converted through the parent before it is stored. Here the local value
    // has to become (0, 5, 0): doubled and turned it gives (-10, 0, 0), which cancels the parent's
    // offset.
    c.SetPosition({0, 0, 0});
    ExpectNear(c.GetPosition(), {0, 0, 0});
    c.SetRotation(720 + 45);  // turns beyond 360 are kept
    // The parent's 90 degrees are subtracted without wrapping: 765 - 90 = 675.
    EXPECT_FLOAT_EQ(c.GetLocalRotation(), 720 + 45 - 90);
}

TEST_F(Transforms, ReparentingKeepsTheWorldPlacementUnlessAsked) {
    GameObject* a = GameObject::Create("A");
    a->GetTransform().SetPosition({5, 5, 0});
    a->GetTransform().SetLocalRotation(30);
    GameObject* b = GameObject::Create("B");
    b->GetTransform().SetPosition({1, 2, 0});
    // By default the local values are recomputed so that the object stays where it is. The world
    // angle of 0 under a parent turned by 30 means a local angle of -30.
    b->GetTransform().SetParent(&a->GetTransform());
    ExpectNear(b->GetTransform().GetPosition(), {1, 2, 0});
    EXPECT_NEAR(b->GetTransform().GetRotation(), 0, 1e-4f);
    // With false the local values are kept as they are, so the world placement may jump. A null
    // parent makes the object a root of the scene again, which the root count of 2 confirms.
    b->GetTransform().SetParent(nullptr, false);
    EXPECT_EQ(b->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootCount(), 2);
}

TEST_F(Transforms, SiblingOrderAndCyclesAreRefused) {
    GameObject* root = GameObject::Create("Root");
    Transform& r = root->GetTransform();
    GameObject* c0 = GameObject::Create("C0", &r);
    GameObject* c1 = GameObject::Create("C1", &r);
    GameObject* c2 = GameObject::Create("C2", &r);
    // The order goes from C0, C1, C2 to C2, C0, C1, which puts C0 at index 1. Moving C0 last
    // afterwards gives C2, C1, C0.
    c2->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(r.GetChild(0), &c2->GetTransform());
    EXPECT_EQ(c0->GetTransform().GetSiblingIndex(), 1);
    c0->GetTransform().SetAsLastSibling();
    EXPECT_EQ(r.GetChild(2), &c0->GetTransform());
    // Valid indices are 0 to 2; one past the end gives null.
    EXPECT_EQ(r.GetChild(3), nullptr);
    // Accepting this would close a loop, and a walk up the parents would never reach a root.
    EXPECT_FALSE(r.SetParent(&c1->GetTransform()));  // its own descendant
    EXPECT_EQ(r.GetParent(), nullptr);
    // Destroy only marks the object. It can still be called until the frame ends, but it refuses a
    // new parent, and the root loses it as a child in the next frame.
    Destroy(c1);
    EXPECT_FALSE(c1->GetTransform().SetParent(nullptr));
    Frames(1);
    EXPECT_EQ(r.GetChildCount(), 2);
}

}  // namespace

// The stamp a placement cache keys on: any change that can move the world placement gives a new value,
// reading does not.
TEST_F(Transforms, WorldStampChangesWithEveryPlacementChangeUpTheChain) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->GetTransform());
    GameObject* other = GameObject::Create("Other");
    Transform& r = root->GetTransform();
    Transform& m = mid->GetTransform();
    Transform& l = leaf->GetTransform();
    // The entries run in order on the same objects, each starting from the state the last one
    // left. "other moved" counts only because mid was put under other just before.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"leaf position", [&] { l.SetLocalPosition({1, 0, 0}); }},
        {"leaf world position", [&] { l.SetPosition({2, 0, 0}); }},
        {"mid rotation", [&] { m.SetLocalRotation(30); }},
        {"mid world rotation", [&] { m.SetRotation(45); }},
        {"root scale", [&] { r.SetLocalScale({2, 2, 1}); }},
        {"root reset", [&] { r.ResetLocal(); }},
        {"mid re-parented", [&] { m.SetParent(&other->GetTransform(), false); }},
        {"other moved", [&] { other->GetTransform().SetLocalPosition({0, 3, 0}); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const uint64_t before = l.WorldStamp();
        (void)l.GetPosition();
        (void)l.LocalToWorld();
        // Both reads above may fill caches, and that must not look like a change; otherwise a
        // cache keyed on the stamp would never hit.
        EXPECT_EQ(l.WorldStamp(), before);
        change();
        // Only inequality is checked: the stamp tells that something changed, not how much or in
        // which direction.
        EXPECT_NE(l.WorldStamp(), before);
    }
    // A change beside the chain leaves it alone.
    const uint64_t before = l.WorldStamp();
    r.SetLocalPosition({5, 5, 0});  // no longer above the leaf
    EXPECT_EQ(l.WorldStamp(), before);
}

// LocalToWorld() is kept between changes: after every kind of change up the chain (and after reads that
// change nothing) it is bit for bit the product of the chain's local matrices as they are now.
TEST_F(Transforms, KeptWorldMatrixFollowsEveryChangeUpTheChain) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->GetTransform());
    GameObject* other = GameObject::Create("Other");
    Transform& r = root->GetTransform();
    Transform& m = mid->GetTransform();
    Transform& l = leaf->GetTransform();
    // Other gets an offset and a turn of its own, so a matrix still built from the old parent
    // would differ after the move.
    other->GetTransform().SetLocalPosition({-4, 1, 0});
    other->GetTransform().SetLocalRotation(15);
    auto fresh = [&] {
        // Written out from the local matrices, without any kept product.
        const Transform* p = l.GetParent();
        const Transform* top = p ? p->GetParent() : nullptr;
        // The three cases are a grandparent, only a parent, or neither, so this covers chains of
        // at most three levels. The grouping (top * parent) * leaf matters: float products grouped
        // differently can differ in the last bits, and the comparison below is exact.
        const glm::mat4 above = top ? p->LocalToWorldUnder(top->LocalMatrix()) : p ? p->LocalMatrix() : glm::mat4(1);
        return p ? l.LocalToWorldUnder(above) : l.LocalMatrix();
    };
    // The order matters here too. Once mid sits under other, moving root must leave the leaf
    // alone, and once the leaf is a root only its own values count.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"leaf position", [&] { l.SetLocalPosition({1, 2, 3}); }},
        {"leaf scale", [&] { l.SetLocalScale({-1, 1, 1}); }},
        {"mid rotation", [&] { m.SetLocalRotation(30); }},
        {"root position", [&] { r.SetLocalPosition({7, -3, 0}); }},
        {"root world rotation", [&] { r.SetRotation(-60); }},
        {"leaf world position", [&] { l.SetPosition({0.5f, 0.25f, 0}); }},
        {"mid re-parented", [&] { m.SetParent(&other->GetTransform()); }},
        {"the new parent moved", [&] { other->GetTransform().SetLocalScale({2, 3, 1}); }},
        {"the old parent moved", [&] { r.SetLocalPosition({100, 100, 0}); }},
        {"leaf made a root", [&] { l.SetParent(nullptr, false); }},
        {"leaf reset", [&] { l.ResetLocal(); }},
    };
    (void)l.LocalToWorld();
    // The matrix was read once just before the loop, so a kept product already exists and the
    // first changes have something to make stale.
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        (void)m.LocalToWorld();  // the parent's kept product read first, then the leaf's, twice
        EXPECT_TRUE(l.LocalToWorld() == fresh());
        EXPECT_TRUE(l.LocalToWorld() == fresh());
    }
}
