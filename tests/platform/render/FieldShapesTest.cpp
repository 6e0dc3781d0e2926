// The field's particles and trails draw with the built-in shapes of the world page when the art build put
// them there, so a crowd of shots with trails and sparks is one batch with the sprites around it; without
// them they fall back to the dynamic atlas (and each shot would cost its own draw calls). The art build's
// copies hold the very pixels of the dynamic atlas's.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/Paths.h"
#include "platform/render/BuiltinShapes.h"
#include "platform/render/DynamicAtlas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

// A "world" page: one shot sprite, and the shapes when `withShapes`.
void AddWorldPage(bool withShapes) {
    Image page = rendertest::SolidImage(128, 64, 90, 200, 90);
    auto put = [&](int ox, int oy, int size, const std::vector<uint8_t>& px) {
        for (int y = 0; y < size; ++y)
            std::memcpy(page.Pixel(ox, oy + y), &px[static_cast<size_t>(y) * size * 4], static_cast<size_t>(size) * 4);
    };
    put(64, 0, shapes::kWhiteSize, shapes::WhitePixels());
    put(80, 0, shapes::kDotSize, shapes::SoftDotPixels());
    std::string json = R"({"page": "world", "width": 128, "height": 64, "sprites": {
        "w/shot": {"x": 0, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5, "ppu": 100})";
    if (withShapes)
        json += R"(, "engine/white": {"x": 64, "y": 0, "w": 8, "h": 8, "pivotX": 0.5, "pivotY": 0.5, "ppu": 100},
        "engine/dot": {"x": 80, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5, "ppu": 100})";
    json += "}}";
    std::string error;
    ASSERT_TRUE(Atlas::AddPage(std::move(page), json, "world.json", error)) << error;
}

}  // namespace

// Shots spread over the view, each a sprite with a trail and sparks on the same layer, interleaved in the
// sorted list: with the shapes on the world page the whole crowd is one draw call.
class FieldShapesTest : public RenderTest {
protected:
    int DrawCallsOfShots() {
        MakeCamera();
        std::vector<GameObject*> shots;
        for (int i = 0; i < 12; ++i) {
            GameObject* shot = GameObject::Create("Shot");
            shot->AddComponent<SpriteRenderer>()->SetSprite(Atlas::Find("w/shot"));
            shot->AddComponent<TrailRenderer>()->time = 1.f;
            shot->AddComponent<ParticleSystem>()->Emit(3);
            shots.push_back(shot);
        }
        for (int f = 0; f < 3; ++f) {
            for (size_t i = 0; i < shots.size(); ++i)
                shots[i]->GetTransform().SetPosition({-3.f + 0.5f * float(i) + 0.2f * float(f), 2.f - 0.3f * float(i), 0});
            Frames(1);
        }
        EXPECT_GT(renderer->LastFrame().quads, 12 * 2);  // sprites, ribbons and sparks were drawn
        return renderer->LastFrame().drawCalls;
    }
};

TEST_F(FieldShapesTest, ShotsTrailsAndSparksShareOneBatchWithTheWorldPagesShapes) {
    AddWorldPage(/*withShapes=*/true);
    EXPECT_EQ(Atlas::WorldWhite()->texture, Atlas::Find("w/shot")->texture);
    EXPECT_EQ(Atlas::WorldSoftDot()->texture, Atlas::Find("w/shot")->texture);
    // The white square is sampled only inside, as the dynamic atlas's.
    EXPECT_EQ(Atlas::WorldWhite()->rect, glm::ivec4(64 + shapes::kWhiteInner, shapes::kWhiteInner, 2, 2));
    EXPECT_EQ(DrawCallsOfShots(), 1);
}

TEST_F(FieldShapesTest, WithoutThemTheyFallBackToTheDynamicAtlas) {
    AddWorldPage(/*withShapes=*/false);
    EXPECT_EQ(Atlas::WorldWhite(), DynamicAtlas::Get().White());
    EXPECT_EQ(Atlas::WorldSoftDot(), DynamicAtlas::Get().SoftDot());
    EXPECT_GT(DrawCallsOfShots(), 12);  // every shot alternates pages
}

// The art build's world page carries the shapes with the dynamic atlas's pixels: swapping one for the
// other changes no drawn pixel.
TEST(BuiltWorldPage, HoldsTheBuiltInShapesPixelForPixel) {
    std::string error;
    const std::string json = (std::filesystem::path(Paths::BuildAssetsPath()) / "atlas" / "world.json").string();
    ASSERT_TRUE(Atlas::LoadPage(json, error)) << error;
    const auto white = Atlas::WorldWhite(), dot = Atlas::WorldSoftDot();
    const Texture* page = Atlas::Page("world")->texture.get();
    ASSERT_EQ(white->texture.get(), page);
    ASSERT_EQ(dot->texture.get(), page);
    const auto same = [](const Sprite& a, const Sprite& b) {
        if (a.rect.z != b.rect.z || a.rect.w != b.rect.w) return false;
        for (int y = 0; y < a.rect.w; ++y)
            if (std::memcmp(a.texture->Pixels().Pixel(a.rect.x, a.rect.y + y),
                            b.texture->Pixels().Pixel(b.rect.x, b.rect.y + y), static_cast<size_t>(a.rect.z) * 4) != 0)
                return false;
        return true;
    };
    EXPECT_TRUE(same(*white, *DynamicAtlas::Get().White()));
    EXPECT_TRUE(same(*dot, *DynamicAtlas::Get().SoftDot()));
    Atlas::Clear();
}
