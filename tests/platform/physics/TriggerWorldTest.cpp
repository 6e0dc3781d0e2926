// The detector without scene objects: exact shape tests, grid against brute force, begin/end diffing.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/physics/TriggerWorld.h"

using namespace engine;

namespace {

struct ShapeCase {
    const char* name;
    TriggerShape a, b;
    bool overlap;
};

// Box sizes are half extents, and touching counts as overlap. For the corner cases the nearest box
// point is (1, 1): from (1.8, 1.8) it is about 1.13 away, beyond the radius of 1, and from (1.6,
// 1.6) about 0.85, within it. A unit box turned 45 degrees reaches about 1.41 along x but only 1
// along the diagonal. So the two turned boxes, about 2.26 apart on the diagonal, miss each other
// although their bounds overlap.
TEST(TriggerShape, ExactOverlapTable) {
    const ShapeCase cases[] = {
        {"circles apart", TriggerShape::Circle({0, 0}, 1), TriggerShape::Circle({2.01f, 0}, 1), false},
        {"circles touching", TriggerShape::Circle({0, 0}, 1), TriggerShape::Circle({2, 0}, 1), true},
        {"circle inside circle", TriggerShape::Circle({0, 0}, 3), TriggerShape::Circle({0.5f, 0}, 0.1f), true},
        {"circle near box corner, outside", TriggerShape::Circle({1.8f, 1.8f}, 1), TriggerShape::Box({0, 0}, {1, 1}),
         false},
        {"circle near box corner, inside", TriggerShape::Circle({1.6f, 1.6f}, 1), TriggerShape::Box({0, 0}, {1, 1}),
         true},
        {"circle at box side", TriggerShape::Circle({1.9f, 0}, 1), TriggerShape::Box({0, 0}, {1, 1}), true},
        {"circle vs turned box, misses the cut corner", TriggerShape::Circle({1.3f, 1.3f}, 0.2f),
         TriggerShape::Box({0, 0}, {1, 1}, 45), false},
        {"circle vs turned box, hits its tip", TriggerShape::Circle({1.5f, 0}, 0.2f),
         TriggerShape::Box({0, 0}, {1, 1}, 45), true},
        {"boxes apart", TriggerShape::Box({0, 0}, {1, 1}), TriggerShape::Box({2.5f, 0}, {1, 1}), false},
        {"boxes overlapping", TriggerShape::Box({0, 0}, {1, 1}), TriggerShape::Box({1.5f, 1.5f}, {1, 1}), true},
        {"turned boxes, bounds overlap but shapes do not", TriggerShape::Box({0, 0}, {1, 1}, 45),
         TriggerShape::Box({1.6f, 1.6f}, {1, 1}, 45), false},
        {"turned box vs box, sides meet", TriggerShape::Box({0, 0}, {1, 1}, 45),
         TriggerShape::Box({2.2f, 0}, {1, 1}), true},
        {"quarter turn swaps a long box's sides", TriggerShape::Box({0, 0}, {3, 0.5f}, 90),
         TriggerShape::Circle({2.5f, 0}, 0.5f), false},
    };
    // Each pair is tested in both orders, because a circle against a box must give the same answer
    // as that box against the circle.
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

// Cell size and cell limit are parameters because they may change how the grid searches but must
// not change which pairs it finds.
PhysicsSettings GameLikeSettings(float cellSize, int maxCells) {
    PhysicsSettings s;
    s.layers = LayerMatrix();
    s.layers.SetInteracts(1, 7, true);  // player - enemy
    s.layers.SetInteracts(2, 7, true);  // player shot - enemy
    s.layers.SetInteracts(1, 4, true);  // player - enemy shot
    s.layers.SetInteracts(3, 3, true);  // a layer that meets itself
    s.cellSize = cellSize;
    s.maxCellsPerCollider = maxCells;
    return s;
}

// Random scene: mixed shapes and sizes (some far larger than a cell), some sharing an owner,
// some inactive, a few with a placement the grid cannot use.
void FillRandomScene(TriggerWorld& w, uint32_t seed, int count, std::vector<int>& owners) {
    // A fixed seed repeats the scene on a given standard library. Another library may draw other
    // values from the distributions, which does no harm here since both searches see the same
    // scene.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-12, 12), small(0.05f, 0.8f), angle(0, 360), unit(0, 1);
    // Layer 7 fills three of the eight entries so that pairs with layers 1 and 2 turn up often.
    const int layerChoice[] = {0, 1, 2, 3, 4, 7, 7, 7};
    // The address of an element serves as an owner's identity and its value is not used. The
    // vector gets its full size before the loop because growing it later could move the elements
    // and leave the stored owners dangling.
    owners.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        // About one proxy in ten takes the address belonging to the previous index, which gives
        // some proxies a common owner.
        const void* owner = unit(rng) < 0.1f && i > 0 ? &owners[static_cast<size_t>(i - 1)] : &owners[static_cast<size_t>(i)];
        ProxyId id = w.CreateProxy(owner, nullptr);
        // Roughly one in twenty gets a size of 4 to 10, spanning many cells even at the largest
        // cell size of 3.
        float size = unit(rng) < 0.05f ? 4 + 6 * unit(rng) : small(rng);
        glm::vec2 c{pos(rng), pos(rng)};
        TriggerShape s = unit(rng) < 0.5f ? TriggerShape::Circle(c, size)
                                          : TriggerShape::Box(c, {size, small(rng)}, unit(rng) < 0.5f ? 0 : angle(rng));
        // A NaN centre has no cell. Both searches must still agree on what such a proxy touches.
        if (unit(rng) < 0.01f) s.center.x = std::numeric_limits<float>::quiet_NaN();
        w.SetShape(id, s, layerChoice[rng() % 8]);
        w.SetActive(id, unit(rng) < 0.9f);
    }
}

TEST(TriggerWorld, GridFindsExactlyTheBruteForcePairs) {
    struct Config { float cellSize; int maxCells; };
    // The last configurations allow very few cells per collider, so many shapes exceed the limit
    // and must still be paired correctly.
    const Config configs[] = {{1.0f, 64}, {0.37f, 16}, {3.0f, 4}, {1.0f, 1}};
    for (const Config& cfg : configs) {
        for (uint32_t seed : {1u, 2u, 3u, 17u, 404u, 9001u}) {
            TriggerWorld w;
            w.Configure(GameLikeSettings(cfg.cellSize, cfg.maxCells));
            std::vector<int> owners;
            FillRandomScene(w, seed, 600, owners);
            std::vector<TriggerPair> grid, brute;
            w.FindOverlaps(BroadPhaseKind::Grid, grid);
            w.FindOverlaps(BroadPhaseKind::BruteForce, brute);
            // Without this, two empty lists would compare equal and prove nothing.
            ASSERT_FALSE(brute.empty());
            // The vectors are compared element by element, so both searches must return the pairs
            // in the same order as well as the same set.
            EXPECT_EQ(grid, brute) << "seed " << seed << " cell " << cfg.cellSize << " maxCells " << cfg.maxCells;
        }
    }
}

// Changes to shape or activity show up in Began, Ended and Contacts at the next Step. Destroying a
// proxy is the exception and takes effect at once.
TEST(TriggerWorld, BeginEndFromTheDifferenceBetweenSteps) {
    TriggerWorld w;
    w.Configure(GameLikeSettings(1.0f, 64));
    int ownerA = 0, ownerB = 0;
    ProxyId a = w.CreateProxy(&ownerA, nullptr);
    ProxyId b = w.CreateProxy(&ownerB, nullptr);
    w.SetShape(a, TriggerShape::Circle({0, 0}, 0.5f), 1);
    w.SetShape(b, TriggerShape::Circle({5, 0}, 0.5f), 7);
    w.SetActive(a, true);
    w.SetActive(b, true);
    w.Step();
    EXPECT_TRUE(w.Began().empty());

    // The centres are now 0.8 apart, less than the radii's sum of 1.0, where before they were 5
    // apart.
    w.SetShape(b, TriggerShape::Circle({0.8f, 0}, 0.5f), 7);
    w.Step();
    ASSERT_EQ(w.Began().size(), 1u);
    EXPECT_EQ(w.Began()[0], (TriggerPair{a, b}));
    w.Step();  // still touching: nothing new
    EXPECT_TRUE(w.Began().empty());
    EXPECT_TRUE(w.Ended().empty());

    // Switched off and on again between steps: the contact ends and begins anew.
    w.Restart(b);
    w.Step();
    EXPECT_EQ(w.Ended().size(), 1u);
    EXPECT_EQ(w.Began().size(), 1u);

    w.SetActive(b, false);
    w.Step();
    ASSERT_EQ(w.Ended().size(), 1u);
    EXPECT_TRUE(w.Contacts().empty());

    // A destroyed proxy hands back its partners and its slot carries nothing over.
    w.SetActive(b, true);
    w.Step();
    ASSERT_EQ(w.Contacts().size(), 1u);
    std::vector<ProxyId> partners;
    // The contact disappears without a Step, so the partner list is how the caller learns who has
    // lost a contact.
    w.DestroyProxy(b, &partners);
    EXPECT_EQ(partners, std::vector<ProxyId>{a});
    EXPECT_TRUE(w.Contacts().empty());
    ProxyId c = w.CreateProxy(&ownerB, nullptr);
    // The freed id is handed out again. An id kept after its proxy was destroyed may therefore
    // name a different proxy.
    EXPECT_EQ(c, b);
    w.SetShape(c, TriggerShape::Circle({0.8f, 0}, 0.5f), 7);
    w.SetActive(c, true);
    w.Step();
    EXPECT_EQ(w.Began().size(), 1u);
    // The old contact was already dropped by DestroyProxy, so it must not be reported as ended a
    // second time, nor hide the new begin.
    EXPECT_TRUE(w.Ended().empty());
}

}  // namespace
