// Geometry of the three draw modes and of placed bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SpriteGeometry.h"

using namespace engine;

namespace {

std::shared_ptr<Sprite> MakeSprite(int w, int h, float ppu, glm::vec4 border, glm::vec2 pivot) {
    Image img;
    img.width = 256;
    img.height = 256;
    img.rgba.assign(256 * 256 * 4, 255);
    auto s = std::make_shared<Sprite>();
    s->texture = std::make_shared<Texture>("t", img);
    s->rect = {32, 64, w, h};
    s->pixelsPerUnit = ppu;
    s->border = border;
    s->pivot = pivot;
    return s;
}

struct Quads {
    std::vector<SpriteVertex> v;
    size_t Count() const { return v.size() / 4; }
    glm::vec2 Min(size_t q) const { return v[q * 4].position; }      // bottom-left corner
    glm::vec2 Max(size_t q) const { return v[q * 4 + 2].position; }  // top-right corner
};

Quads Emit(const Sprite& s, SpriteDrawMode mode, glm::vec2 size, Affine2 p = {}) {
    DrawList list;
    list.BeginItem({}, 1, BlendMode::Alpha);
    EmitSprite(list, s, mode, size, p, {});
    Quads q;
    std::vector<DrawBatch> b;
    list.Build(q.v, b);
    return q;
}

constexpr float kEps = 1e-4f;

}  // namespace

TEST(SpriteGeometry, SimpleUsesTheSpriteSizeOnItsPivotAndIgnoresTheDrawnSize) {
    auto s = MakeSprite(50, 100, 100, {}, {0.5f, 0.f});
    Quads q = Emit(*s, SpriteDrawMode::Simple, {9, 9});
    ASSERT_EQ(q.Count(), 1u);
    EXPECT_NEAR(q.Min(0).x, -0.25f, kEps);
    EXPECT_NEAR(q.Min(0).y, 0.f, kEps);
    EXPECT_NEAR(q.Max(0).x, 0.25f, kEps);
    EXPECT_NEAR(q.Max(0).y, 1.f, kEps);
    // Texture coordinates: rect x 32..82 of 256; y rows 64..164 from the top, so v runs 164/256 (bottom)
    // to 64/256 (top).
    EXPECT_NEAR(q.v[0].uv.x, 32.f / 256, kEps);
    EXPECT_NEAR(q.v[0].uv.y, 164.f / 256, kEps);
    EXPECT_NEAR(q.v[2].uv.x, 82.f / 256, kEps);
    EXPECT_NEAR(q.v[2].uv.y, 64.f / 256, kEps);
}

TEST(SpriteGeometry, SlicedKeepsCornersAndStretchesTheRest) {
    // 32x32 px at 32 ppu with 8 px borders = 0.25-unit corners.
    auto s = MakeSprite(32, 32, 32, {8, 8, 8, 8}, {0.f, 0.f});
    Quads q = Emit(*s, SpriteDrawMode::Sliced, {3, 2});
    ASSERT_EQ(q.Count(), 9u);
    // Row-major from the bottom-left: corner, bottom edge, corner, ...
    EXPECT_NEAR(q.Max(0).x, 0.25f, kEps);
    EXPECT_NEAR(q.Max(0).y, 0.25f, kEps);
    EXPECT_NEAR(q.Min(1).x, 0.25f, kEps);
    EXPECT_NEAR(q.Max(1).x, 2.75f, kEps);   // the edge stretches
    EXPECT_NEAR(q.Min(8).x, 2.75f, kEps);   // top-right corner keeps its size
    EXPECT_NEAR(q.Max(8).x, 3.f, kEps);
    EXPECT_NEAR(q.Max(8).y, 2.f, kEps);
    // The centre samples the sprite's inner 16x16 pixels.
    EXPECT_NEAR(q.v[4 * 4].uv.x, (32.f + 8) / 256, kEps);
    EXPECT_NEAR(q.v[4 * 4 + 2].uv.x, (32.f + 24) / 256, kEps);
}

TEST(SpriteGeometry, SlicedBordersShrinkEvenlyWhenTheSizeIsSmallerThanThey) {
    auto s = MakeSprite(32, 32, 32, {8, 8, 8, 8}, {0.f, 0.f});
    Quads q = Emit(*s, SpriteDrawMode::Sliced, {0.25f, 1.f});  // borders want 0.5 in x
    // No room for a centre column: left and right halves only.
    size_t columns = 0;
    for (size_t i = 0; i < q.Count(); ++i)
        if (std::fabs(q.Min(i).y) < kEps) ++columns;
    EXPECT_EQ(columns, 2u);
    EXPECT_NEAR(q.Max(0).x, 0.125f, kEps);
}

TEST(SpriteGeometry, TiledRepeatsAtTheSpriteSizeAndCropsTheLastTile) {
    auto s = MakeSprite(16, 16, 16, {}, {0.f, 0.f});  // one unit per tile
    Quads q = Emit(*s, SpriteDrawMode::Tiled, {2.5f, 1.f});
    ASSERT_EQ(q.Count(), 3u);
    EXPECT_NEAR(q.Min(2).x, 2.f, kEps);
    EXPECT_NEAR(q.Max(2).x, 2.5f, kEps);
    // The cropped tile samples only the left half of the sprite.
    EXPECT_NEAR(q.v[2 * 4 + 2].uv.x - q.v[2 * 4].uv.x, 8.f / 256, kEps);
    // A full tile samples all of it.
    EXPECT_NEAR(q.v[2].uv.x - q.v[0].uv.x, 16.f / 256, kEps);
}

TEST(SpriteGeometry, TiledWithBordersTilesOnlyTheInside) {
    auto s = MakeSprite(32, 32, 32, {8, 8, 8, 8}, {0.f, 0.f});  // inside tile = 0.5 units
    Quads q = Emit(*s, SpriteDrawMode::Tiled, {1.5f, 0.5f});
    // Columns: border 0.25, tiles 0.5 + 0.5, border 0.25 (4); rows: borders only (0.5 = 0.25 + 0.25) (2).
    EXPECT_EQ(q.Count(), 8u);
}

TEST(SpriteGeometry, BoundsFollowRotationMirroringAndScale) {
    const glm::vec4 rect(-0.5f, -0.5f, 0.5f, 0.5f);
    struct Case {
        const char* name;
        Affine2 p;
        glm::vec2 center, extents;
    };
    const float c45 = std::sqrt(0.5f);
    const Case cases[] = {
        {"moved", {{1, 0}, {0, 1}, {3, -2}}, {3, -2}, {0.5f, 0.5f}},
        {"mirrored", {{-1, 0}, {0, 1}, {0, 0}}, {0, 0}, {0.5f, 0.5f}},
        {"scaled", {{2, 0}, {0, 3}, {0, 0}}, {0, 0}, {1.f, 1.5f}},
        {"rotated 45", {{c45, c45}, {-c45, c45}, {0, 0}}, {0, 0}, {c45, c45}},
    };
    for (const Case& c : cases) {
        Bounds b = PlacedBounds(rect, c.p, 0.f);
        EXPECT_NEAR(b.center.x, c.center.x, kEps) << c.name;
        EXPECT_NEAR(b.center.y, c.center.y, kEps) << c.name;
        EXPECT_NEAR(b.extents.x, c.extents.x, kEps) << c.name;
        EXPECT_NEAR(b.extents.y, c.extents.y, kEps) << c.name;
    }
}

TEST(SpriteGeometry, BoundsTouchingCountAsIntersectingAndContainIsInclusive) {
    Bounds a = Bounds::FromMinMax({0, 0}, {1, 1});
    EXPECT_TRUE(a.Intersects(Bounds::FromMinMax({1, 1}, {2, 2})));
    EXPECT_FALSE(a.Intersects(Bounds::FromMinMax({1.001f, 0}, {2, 1})));
    EXPECT_TRUE(a.Contains({1, 0.5f, 7}));
    EXPECT_FALSE(a.Contains({1.001f, 0.5f, 0}));
}
