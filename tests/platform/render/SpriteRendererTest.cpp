// Sprite renderers in a running engine: bounds and visibility from the current placement (also within
// one frame), materials shared and private, and how many draw calls a crowd of sprites costs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

using namespace engine;
using rendertest::RenderTest;

namespace {

SpriteRenderer* MakeSprite(const char* sprite, glm::vec3 at, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create("Sprite", parent);
    go->GetTransform().SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(Atlas::Find(sprite));
    return r;
}

}  // namespace

TEST_F(RenderTest, BoundsAndVisibilityFollowAMoveWithinTheSameFrame) {
    MakeCamera({0, 0, -10}, 5.f);  // view: x in [-2.8125, 2.8125], y in [-5, 5]
    SpriteRenderer* r = MakeSprite("test/square", {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(r->IsVisible());
    Transform& t = r->GetTransform();
    // Many placements tried in one step (as a hole is looked for): each answer is from the placement now.
    struct Step {
        glm::vec3 at;
        bool visible;
    };
    for (Step s : {Step{{10, 0, 0}, false}, Step{{3.3f, 0, 0}, true}, Step{{3.32f, 0, 0}, false},
                   Step{{0, -5.49f, 0}, true}, Step{{0, 0, 0}, true}, Step{{-40, 40, 0}, false}}) {
        t.SetPosition(s.at);
        EXPECT_EQ(r->IsVisible(), s.visible) << s.at.x << "," << s.at.y;
        EXPECT_FLOAT_EQ(r->GetBounds().center.x, s.at.x);
        EXPECT_FLOAT_EQ(r->GetBounds().center.y, s.at.y);
    }
    // The camera's move counts at once as well.
    t.SetPosition({10, 0, 0});
    Camera::Main()->GetTransform().SetPosition({10, 0, -10});
    EXPECT_TRUE(r->IsVisible());
}

TEST_F(RenderTest, APooledSpriteReusedElsewhereDoesNotKeepItsOldVisibility) {
    MakeCamera();
    SpriteRenderer* r = MakeSprite("test/square", {0, 0, 0});
    Frames(2);
    EXPECT_TRUE(r->IsVisible());
    r->GetGameObject().SetActive(false);
    EXPECT_FALSE(r->IsVisible());  // back in the pool
    r->GetGameObject().SetActive(true);
    r->GetTransform().SetPosition({20, 0, 0});
    EXPECT_FALSE(r->IsVisible());
    r->SetEnabled(false);
    r->GetTransform().SetPosition({0, 0, 0});
    EXPECT_FALSE(r->IsVisible());  // disabled renderers are not seen
    r->SetEnabled(true);
    EXPECT_TRUE(r->IsVisible());
}

TEST_F(RenderTest, BoundsUseTheDrawnSizeAndTheWholeTransformChain) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetLocalScale({2, 2, 1});
    parent->GetTransform().SetPosition({1, 1, 0});
    SpriteRenderer* r = MakeSprite("test/panel", {0, 0, 0}, &parent->GetTransform());
    r->GetTransform().SetLocalPosition({0.5f, 0, 0});
    r->GetTransform().SetLocalScale({-1, 1, 1});  // facing left
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize({3, 1});
    Bounds b = r->GetBounds();
    EXPECT_FLOAT_EQ(b.center.x, 2.f);
    EXPECT_FLOAT_EQ(b.center.y, 1.f);
    EXPECT_FLOAT_EQ(b.extents.x, 3.f);
    EXPECT_FLOAT_EQ(b.extents.y, 1.f);
    r->SetDrawMode(SpriteDrawMode::Simple);  // simple draws at the sprite's own 1x1 size
    EXPECT_FLOAT_EQ(r->GetBounds().extents.x, 1.f);
    EXPECT_EQ(r->GetSize(), glm::vec2(1, 1));
}

TEST_F(RenderTest, GetMaterialMakesAPrivateCopyAndLeavesTheSharedOneAlone) {
    SpriteRenderer* a = MakeSprite("test/square", {0, 0, 0});
    SpriteRenderer* b = MakeSprite("test/square", {1, 0, 0});
    auto shared = std::make_shared<Material>("Enemy");
    shared->SetColor("_Overlay", Color(1, 1, 1, 0));
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    Material& own = a->GetMaterial();
    EXPECT_TRUE(a->HasPrivateMaterial());
    EXPECT_EQ(&own, &a->GetMaterial());  // made once
    own.SetColor("_Overlay", Color(1, 0, 0, 1));
    own.SetFloat("_Disolve", 0.4f);
    EXPECT_EQ(a->EffectiveOverlay(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(a->EffectiveDissolve(), 0.4f);
    EXPECT_EQ(b->EffectiveOverlay(), Color(1, 1, 1, 0));
    EXPECT_EQ(shared->GetFloat("_Disolve"), 0.f);
    EXPECT_EQ(b->GetSharedMaterial(), shared);
    // A property block overrides the material for one renderer only.
    MaterialPropertyBlock block;
    block.SetColor(MaterialProperties::OverlayId(), Color(0, 1, 0, 0.5f));
    b->SetPropertyBlock(block);
    EXPECT_EQ(b->EffectiveOverlay(), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(shared->GetColor("_Overlay"), Color(1, 1, 1, 0));
    EXPECT_EQ(MaterialProperties::PropertyToID("_Overlay"), MaterialProperties::OverlayId());
}

TEST_F(RenderTest, ACrowdWithMixedMaterialsDrawsInOneCallPerPage) {
    MakeCamera({0, 0, -10}, 5.f);
    Random::InitState(7);
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        SpriteRenderer* r = MakeSprite("test/square", {Random::Range(-2.f, 2.f), Random::Range(-4.f, 4.f), 0});
        r->SetColor(Color(Random::Value(), Random::Value(), Random::Value(), 1));
        Material& m = r->GetMaterial();  // a private material each, as hit enemies have
        if (i % 3 == 0) m.SetColor("_Overlay", Color(1, 1, 1, Random::Value()));
        if (i % 5 == 0) m.SetFloat("_Disolve", Random::Value());
        r->SetSortingOrder(i % 2);
    }
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().quads, n);
    EXPECT_EQ(nullBackend->Stats().drawCalls, 1);
    // Damage numbers on top add one call for the glyph page; one sprite from another page in the middle
    // of the order splits the crowd.
    GameObject* label = GameObject::Create("Damage");
    auto* text = label->AddComponent<TextRenderer>();
    text->SetText("123");
    text->SetSortingOrder(50);
    Frames(1);
    EXPECT_EQ(nullBackend->Stats().drawCalls, 2);
    SpriteRenderer* odd = MakeSprite("other/square", {0, 0, 0});
    odd->SetSortingOrder(0);
    Frames(1);
    EXPECT_EQ(nullBackend->Stats().drawCalls, 4);
    odd->SetSortingOrder(2);  // above the crowd, below the text
    Frames(1);
    EXPECT_EQ(nullBackend->Stats().drawCalls, 3);
}

TEST_F(RenderTest, SpritesOutsideTheViewAreNotDrawn) {
    MakeCamera();
    MakeSprite("test/square", {0, 0, 0});
    MakeSprite("test/square", {50, 0, 0});
    SpriteRenderer* hidden = MakeSprite("test/square", {1, 0, 0});
    hidden->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().quads, 1);
    EXPECT_EQ(renderer->LastFrame().drawables, 2);  // the disabled one is not even listed
}

// A sprite culled once is remembered as out of view while nothing about it changes; each way its place
// or its extent can change must bring it back: its own move, a parent's move or turn, a new parent, a
// new sprite or size.
TEST_F(RenderTest, ASpriteCulledOnceIsDrawnAgainAfterAnyChangeThatBringsItIntoView) {
    MakeCamera();
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer&, Transform& parent, Transform& other)> change;
    };
    const std::vector<Case> cases = {
        {"own move", [](SpriteRenderer& r, Transform&, Transform&) { r.GetTransform().SetLocalPosition({-25, 0, 0}); }},
        {"parent move", [](SpriteRenderer&, Transform& p, Transform&) { p.SetPosition({-25, 0, 0}); }},
        {"parent turn", [](SpriteRenderer&, Transform& p, Transform&) { p.SetLocalRotation(180); }},
        {"parent mirrored", [](SpriteRenderer&, Transform& p, Transform&) { p.SetLocalScale({-1, 1, 1}); }},
        {"new parent", [](SpriteRenderer& r, Transform&, Transform& o) { r.GetTransform().SetParent(&o, false); }},
        {"drawn size", [](SpriteRenderer& r, Transform&, Transform&) {
             r.SetDrawMode(SpriteDrawMode::Sliced);
             r.SetSize({120, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("Parent");
        GameObject* other = GameObject::Create("Other");
        parent->GetTransform().SetPosition({25, 0, 0});
        other->GetTransform().SetPosition({-25, 0, 0});
        SpriteRenderer* r = MakeSprite("test/square", {0, 0, 0}, &parent->GetTransform());
        r->GetTransform().SetLocalPosition({25, 0, 0});  // at x = 50, far right of the view
        Frames(2);
        ASSERT_EQ(renderer->LastFrame().quads, 0);
        c.change(*r, parent->GetTransform(), other->GetTransform());
        Frames(1);
        EXPECT_GE(renderer->LastFrame().quads, 1);
        Destroy(parent);
        Destroy(other);
        Frames(1);
    }
}

// What the renderer remembers of each listed sprite follows the sprite when the list closes a gap.
TEST_F(RenderTest, ASpriteKeepsItsOwnCullRecordWhenAnotherLeavesTheList) {
    MakeCamera();
    SpriteRenderer* first = MakeSprite("test/square", {50, 0, 0});
    SpriteRenderer* last = MakeSprite("test/square", {60, 0, 0});
    Frames(2);
    ASSERT_EQ(renderer->LastFrame().quads, 0);
    first->SetEnabled(false);  // the last one takes its place in the list
    last->GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().quads, 1);
    last->GetTransform().SetPosition({70, 0, 0});
    first->SetEnabled(true);
    first->GetTransform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(renderer->LastFrame().quads, 1);
}

namespace {
// The quads a renderer adds to a frame now, read back from a list of its own.
std::vector<SpriteVertex> QuadsOf(SpriteRenderer& r, RenderBackend& backend) {
    DrawList list;
    OrthoView view;
    view.aspect = Renderer::DesignAspect();
    view.pixelRect = Renderer::ViewRect();
    FrameContext ctx{list, backend, view, view.ViewBounds()};
    r.Collect(ctx);
    std::vector<SpriteVertex> verts;
    std::vector<DrawBatch> batches;
    list.Build(verts, batches);
    return verts;
}
bool SameVertices(const std::vector<SpriteVertex>& a, const std::vector<SpriteVertex>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SpriteVertex)) == 0);
}
}  // namespace

// A sprite that stays put is copied from what it wrote last; after any change it must write what a sprite
// placed for the first time in the same state writes, bit for bit.
TEST_F(RenderTest, ASpriteRedrawnAfterAChangeWritesWhatAFreshOneWrites) {
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer&, Transform& parent)> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [](SpriteRenderer&, Transform&) {}},
        {"own move", [](SpriteRenderer& r, Transform&) { r.GetTransform().SetLocalPosition({0.5f, -1, 0}); }},
        {"parent move", [](SpriteRenderer&, Transform& p) { p.SetPosition({-2, 1, 0}); }},
        {"parent turn", [](SpriteRenderer&, Transform& p) { p.SetLocalRotation(30); }},
        {"mirrored", [](SpriteRenderer& r, Transform&) { r.GetTransform().SetLocalScale({-1, 1, 1}); }},
        {"colour", [](SpriteRenderer& r, Transform&) { r.SetColor(Color(1, 0.5f, 0.25f, 0.5f)); }},
        {"overlay", [](SpriteRenderer& r, Transform&) {
             MaterialPropertyBlock b;
             b.SetColor(MaterialProperties::OverlayId(), Color(1, 1, 1, 0.75f));
             r.SetPropertyBlock(b);
         }},
        {"dissolve", [](SpriteRenderer& r, Transform&) { r.GetMaterial().SetFloat(MaterialProperties::DissolveId(), 0.4f); }},
        {"sprite", [](SpriteRenderer& r, Transform&) { r.SetSprite(Atlas::Find("test/tile")); }},
        {"sliced", [](SpriteRenderer& r, Transform&) {
             r.SetSprite(Atlas::Find("test/panel"));
             r.SetDrawMode(SpriteDrawMode::Sliced);
             r.SetSize({3, 2});
         }},
    };
    const auto apply = [](SpriteRenderer& r, Transform& p, const Case& c) {
        p.SetPosition({1, 0, 0});
        r.GetTransform().SetLocalPosition({0, 1, 0});
        c.change(r, p);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("Parent");
        SpriteRenderer* r = MakeSprite("test/square", {0, 0, 0}, &parent->GetTransform());
        parent->GetTransform().SetPosition({1, 0, 0});
        r->GetTransform().SetLocalPosition({0, 1, 0});
        ASSERT_EQ(QuadsOf(*r, *nullBackend).size(), 4u);
        ASSERT_EQ(QuadsOf(*r, *nullBackend).size(), 4u);  // the copy
        c.change(*r, parent->GetTransform());
        const std::vector<SpriteVertex> changed = QuadsOf(*r, *nullBackend);
        const std::vector<SpriteVertex> again = QuadsOf(*r, *nullBackend);

        GameObject* freshParent = GameObject::Create("Fresh parent");
        SpriteRenderer* fresh = MakeSprite("test/square", {0, 0, 0}, &freshParent->GetTransform());
        apply(*fresh, freshParent->GetTransform(), c);
        const std::vector<SpriteVertex> expected = QuadsOf(*fresh, *nullBackend);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(SameVertices(changed, expected));
        EXPECT_TRUE(SameVertices(again, expected));
        Destroy(parent);
        Destroy(freshParent);
        Frames(1);
    }
}
