// The renderer's easing overloads: material numbers and colours, sprite alpha (re-reading the rest of the
// colour each step), property blocks, and targets that go away while the ease runs.
#include <gtest/gtest.h>

#include "GameEngineFixture.h"
#include "game/services/RenderEasingExtensions.h"
#include "game/services/SpriteRendererExtensions.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;
namespace ext = nf::EasingExtensions;

namespace {
class RenderEasing : public nftest::GameEngineTest {};
}  // namespace

// Both eases run on one material at once, each through its own property, and are read back through
// the renderer, so the test also proves that the eased material is the one it draws with.
TEST_F(RenderEasing, DissolveAndFlashEaseThePrivateMaterialToTheTarget) {
    GameObject* go = GameObject::Create("Enemy");
    auto* r = go->AddComponent<SpriteRenderer>();
    // GetMaterial comes first because it gives the renderer its own material. The shared handle
    // taken afterwards then names that copy, and the default sprite material stays at 0.
    Material& own = r->GetMaterial();
    own.SetFloat("_Disolve", 0.f);
    auto material = r->GetSharedMaterial();
    ext::DoFloat(material, "_Disolve", 1.f, 0.5f, 0, go);
    ext::DoColor(material, MaterialProperties::OverlayId(), Color(1, 1, 1, 1), 0.5f, 0, go);
    // Fifteen of the ease's 30 frames give 0.5. One frame moves the value by about 0.033, so the
    // tolerance of 0.05 allows one frame of offset.
    Frames(15);  // 0.25 s
    EXPECT_NEAR(r->EffectiveDissolve(), 0.5f, 0.05f);
    EXPECT_NEAR(r->EffectiveOverlay().a, 0.5f, 0.05f);
    Frames(20);
    EXPECT_FLOAT_EQ(r->EffectiveDissolve(), 1.f);
    EXPECT_EQ(r->EffectiveOverlay(), Color(1, 1, 1, 1));
    EXPECT_EQ(Material::DefaultSprite()->GetFloat("_Disolve"), 0.f);  // the shared one untouched
}

TEST_F(RenderEasing, DoAlphaChangesOnlyAlphaAndStopsWritingOnceTheRendererIsGone) {
    GameObject* go = GameObject::Create("Shadow");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetColor(Color(0.2f, 0.3f, 0.4f, 1.f));
    ext::DoAlpha(*r, 0.f, 0.4f);
    // Six of 24 frames have passed, so alpha is part of the way down. The tint hands the current
    // alpha back, and the ease must keep the new red to the end.
    Frames(6);
    r->SetColor(Color(1, 0, 0, r->GetColor().a));  // someone tints it meanwhile
    Frames(30);
    EXPECT_EQ(r->GetColor(), Color(1, 0, 0, 0));
    ext::DoAlpha(*r, 1.f, 1.f);
    Destroy(go);
    Frames(5);  // no crash, nothing written
    SUCCEED();
}

TEST_F(RenderEasing, MaterialsAndBlocksThatGoAwayAreNotWritten) {
    auto m = std::make_shared<Material>("Temp");
    auto task = ext::DoFloat(m, "_Disolve", 1.f, 1.f);
    // The test drops its own reference straight away, so the ease must not depend on the material
    // living on. The 70 frames outlast its 60.
    m.reset();
    Frames(70);
    EXPECT_FALSE(task.IsActive());

    GameObject* go = GameObject::Create("Holder");
    auto* holder = go->AddComponent<SpriteRenderer>();
    auto block = std::make_unique<MaterialPropertyBlock>();
    // The block is passed by plain reference, so the holder stands in for its lifetime: the ease
    // may write as long as the holder exists.
    ext::DoColor(*block, "_Overlay", Color(1, 0, 0, 1), 0.2f, 0, *holder);
    Frames(20);
    EXPECT_EQ(block->GetColor("_Overlay"), Color(1, 0, 0, 1));
    ext::DoColor(*block, "_Overlay", Color(0, 0, 0, 0), 1.f, 0, *holder);
    Destroy(go);
    // This frame lets the destruction take effect before the block is freed. Freeing the block
    // under a living holder would leave the ease a dangling reference.
    Frames(1);
    block.reset();  // the holder's block is gone with it
    Frames(70);
}

TEST(SpriteRendererExtensions, SetAlphaKeepsTheColour) {
    Engine::Get().Init(EngineConfig{});
    GameObject* go = GameObject::Create("S");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetColor(Color(0.1f, 0.2f, 0.3f, 1.f));
    EXPECT_EQ(&nf::SpriteRendererExtensions::SetAlpha(*r, 0.25f), r);
    EXPECT_EQ(r->GetColor(), Color(0.1f, 0.2f, 0.3f, 0.25f));
    Engine::Get().Shutdown();
}
