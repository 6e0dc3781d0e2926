// Sorting and batching of the world list: the order decides what is in front, and material values must
// never split a batch while a texture or blend change must.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/render/DrawList.h"

using namespace engine;

namespace {

// One quad per item; its colour carries the item's label so the output order can be read back.
void Add(DrawList& list, SortKey key, int label, TextureId tex = 1, BlendMode blend = BlendMode::Alpha) {
    list.BeginItem(key, tex, blend);
    SpriteVertex* v = list.AddQuad();
    for (int i = 0; i < 4; ++i) v[i] = SpriteVertex{{0, 0}, {0, 0}, {0, 0}, static_cast<uint32_t>(label), 0, 0.f};
}

std::vector<uint32_t> Order(const std::vector<SpriteVertex>& verts) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < verts.size(); i += 4) out.push_back(verts[i].color);
    return out;
}

}  // namespace

TEST(DrawList, SortsByLayerThenOrderThenHigherYFirstThenSerial) {
    DrawList list;
    // label: expected position in the output
    Add(list, {1, 0, 0.f, 1}, 6);     // higher layer: last
    Add(list, {0, 5, 3.f, 2}, 5);     // higher order
    Add(list, {0, 0, -2.f, 3}, 4);    // lowest y of the order-0 group: in front
    Add(list, {0, 0, 1.f, 5}, 3);     // same y as the next, later serial
    Add(list, {0, 0, 1.f, 4}, 2);
    Add(list, {0, 0, 7.f, 6}, 1);     // highest y: behind everything in its group
    Add(list, {-1, 99, -50.f, 7}, 0); // lower layer beats any order or y
    Add(list, {-1, -3, 0.f, 9}, -2);  // negative orders before positive ones
    Add(list, {-1, -3, -0.f, 8}, -3); // the two zeros are the same y: the serial decides
    Add(list, {-2, 0, 1e30f, 10}, -4);
    std::vector<SpriteVertex> verts;
    std::vector<DrawBatch> batches;
    list.Build(verts, batches);
    EXPECT_EQ(Order(verts), (std::vector<uint32_t>{uint32_t(-4), uint32_t(-3), uint32_t(-2), 0, 1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].quadCount, 10u);
}

TEST(DrawList, SplitsOnlyOnTextureOrBlendChangeInDrawingOrder) {
    DrawList list;
    Add(list, {0, 0, 0.f, 1}, 0, 1);
    Add(list, {0, 1, 0.f, 2}, 1, 1);
    Add(list, {0, 2, 0.f, 3}, 2, 2);                        // other page
    Add(list, {0, 3, 0.f, 4}, 3, 2, BlendMode::Additive);   // other blend
    Add(list, {0, 4, 0.f, 5}, 4, 1);
    Add(list, {0, 5, 0.f, 6}, 5, 1);
    std::vector<SpriteVertex> verts;
    std::vector<DrawBatch> batches;
    list.Build(verts, batches);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].quadCount, 2u);
    EXPECT_EQ(batches[1].texture, 2u);
    EXPECT_EQ(batches[2].blend, BlendMode::Additive);
    EXPECT_EQ(batches[3].firstQuad, 4u);
    EXPECT_EQ(batches[3].quadCount, 2u);
}

TEST(DrawList, PartsOfOneRendererKeepTheirOrder) {
    DrawList list;
    SortKey k{0, 0, 0.f, 1, 0};
    for (uint32_t sub = 0; sub < 5; ++sub) {
        k.sub = 4 - sub;  // added backwards
        Add(list, k, 4 - sub, sub % 2 + 1);
    }
    std::vector<SpriteVertex> verts;
    std::vector<DrawBatch> batches;
    list.Build(verts, batches);
    EXPECT_EQ(Order(verts), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

namespace {
// One quad per item at a square of side 1 whose lower-left corner is `at`; the colour is its label.
void AddAt(DrawList& list, int order, glm::vec2 at, int label, TextureId tex, BlendMode blend = BlendMode::Alpha) {
    list.BeginItem({0, order, 0.f, static_cast<uint64_t>(order)}, tex, blend);
    SpriteVertex* v = list.AddQuad();
    const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) v[i] = SpriteVertex{at + corners[i], {0, 0}, {0, 0}, static_cast<uint32_t>(label), 0, 0.f};
}

// For every pair of overlapping items, the one added first (lower order) must still be drawn first.
void ExpectOverlapsInOrder(const std::vector<SpriteVertex>& verts) {
    for (size_t i = 0; i < verts.size(); i += 4)
        for (size_t j = i + 4; j < verts.size(); j += 4) {
            const glm::vec2 a = verts[i].position, b = verts[j].position;
            const bool overlap = a.x <= b.x + 1 && b.x <= a.x + 1 && a.y <= b.y + 1 && b.y <= a.y + 1;
            if (overlap) {
                EXPECT_LT(verts[i].color, verts[j].color) << "items " << verts[i].color << " and " << verts[j].color;
            }
        }
}
}  // namespace

// The screen pass: runs on another page than their neighbours join the last batch of their own page when
// they overlap nothing drawn in between, so every pixel still sees its items in their order.
TEST(DrawList, DisjointRunsShareTheirPagesBatchAndOverlapsKeepTheirOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<glm::vec2, TextureId>> items;  // label = index = order
        size_t batches;
    };
    const std::vector<Case> cases = {
        // Icons and labels side by side in a row: one batch per page.
        {"alternating pages side by side", {{{0, 0}, 1}, {{2, 0}, 2}, {{4, 0}, 1}, {{6, 0}, 2}, {{8, 0}, 1}}, 2},
        // A label over its button over a panel: nothing can move.
        {"stacked", {{{0, 0}, 1}, {{0.5f, 0}, 2}, {{0.2f, 0.2f}, 1}, {{0.4f, 0.1f}, 2}}, 4},
        // The third item overlaps the second (other page): it cannot pass it, the fourth can.
        {"blocked by what lies between", {{{0, 0}, 1}, {{5, 5}, 2}, {{5.5f, 5.5f}, 1}, {{9, 0}, 2}}, 3},
        // Edges that touch count as overlapping.
        {"touching edges", {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 1}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        for (size_t i = 0; i < c.items.size(); ++i) AddAt(list, static_cast<int>(i), c.items[i].first, static_cast<int>(i), c.items[i].second);
        std::vector<SpriteVertex> verts;
        std::vector<DrawBatch> batches;
        list.Build(verts, batches, /*mergeDisjoint=*/true);
        EXPECT_EQ(batches.size(), c.batches);
        ASSERT_EQ(verts.size(), c.items.size() * 4);
        ExpectOverlapsInOrder(verts);
        // Every batch is one page, and the batches cover the stream.
        uint32_t quad = 0;
        for (const DrawBatch& b : batches) {
            EXPECT_EQ(b.firstQuad, quad);
            for (uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q)
                EXPECT_EQ(c.items[verts[q * 4].color].second, b.texture);
            quad += b.quadCount;
        }
        EXPECT_EQ(quad, c.items.size());
    }
}

// Random layouts: whatever merges, overlapping items are drawn in their order.
TEST(DrawList, MergingNeverReordersOverlappingItems) {
    uint32_t state = 7;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.f;
    };
    for (int round = 0; round < 50; ++round) {
        DrawList list;
        const int n = 5 + round % 40;
        for (int i = 0; i < n; ++i)
            AddAt(list, i, {next() * 12.f, next() * 12.f}, i, 1 + static_cast<TextureId>(next() * 3.f),
                  next() < 0.2f ? BlendMode::Additive : BlendMode::Alpha);
        std::vector<SpriteVertex> verts;
        std::vector<DrawBatch> batches;
        list.Build(verts, batches, /*mergeDisjoint=*/true);
        ASSERT_EQ(verts.size(), static_cast<size_t>(n) * 4);
        ExpectOverlapsInOrder(verts);
    }
}

namespace {
// The full sort the draw list must agree with, however it sorts: layer, order, higher y first (the two
// zeros equal, NaN where its bits put it), serial, part; equal keys in the order they were added.
uint32_t DescendingBits(float v) {
    const float f = v == 0.f ? 0.f : v;
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return ~((bits & 0x80000000u) ? ~bits : bits | 0x80000000u);
}
bool FullSortBefore(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (DescendingBits(a.y) != DescendingBits(b.y)) return DescendingBits(a.y) < DescendingBits(b.y);
    if (a.serial != b.serial) return a.serial < b.serial;
    return a.sub < b.sub;
}
}  // namespace

TEST(DrawList, OrderIsTheFullSortsIncludingTiesAndNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float ys[] = {0.f, -0.f, 1.5f, -1.5f, nan, -nan, inf, -inf, 1e-30f, -1e-30f, 3.25f, 1e9f};
    uint32_t state = 99;
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    // Few layer-and-order pairs (the usual frame) and more pairs than a compact key can rank.
    struct Case {
        int n;
        uint32_t orders;
    };
    for (const Case c : {Case{10, 5}, Case{64, 5}, Case{300, 5}, Case{3000, 5}, Case{3000, 400}, Case{5000, 2}}) {
        const int n = c.n;
        SCOPED_TRACE(testing::Message() << n << " items, " << c.orders << " orders");
        std::vector<SortKey> keys;
        for (int i = 0; i < n; ++i) {
            SortKey k;
            k.layer = static_cast<int>(next(3)) * 100 - 100;
            k.order = static_cast<int>(next(c.orders)) - static_cast<int>(c.orders / 2);
            k.y = next(3) == 0 ? ys[next(std::size(ys))] : static_cast<float>(next(2000)) * 0.01f - 10.f;
            k.serial = next(4) == 0 ? 7 : next(100000);  // ties of whole keys too
            k.sub = next(6) == 0 ? next(3) : 0;
            keys.push_back(k);
        }
        DrawList list;
        for (int i = 0; i < n; ++i) Add(list, keys[static_cast<size_t>(i)], i);
        std::vector<SpriteVertex> verts;
        std::vector<DrawBatch> batches;
        list.Build(verts, batches);
        std::vector<uint32_t> expected(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) expected[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
        std::stable_sort(expected.begin(), expected.end(),
                         [&keys](uint32_t a, uint32_t b) { return FullSortBefore(keys[a], keys[b]); });
        EXPECT_EQ(Order(verts), expected);
    }
}
