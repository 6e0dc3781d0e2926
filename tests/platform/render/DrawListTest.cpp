// Sorting and batching of the world list: the order decides what is in front, and material values must
// never split a batch while a texture or blend change must.
#include <gtest/gtest.h>

#include <algorithm>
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
