// The authored fields: every theme's templates build with the world art, the field records name them,
// walls sit just outside the field's edge, and a bad field record is refused with its member named.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../platform/render/RenderFixture.h"
#include "content/templates/FieldTemplates.h"
#include "game/field/BossFenceBehavior.h"
#include "game/field/PropBehavior.h"
#include "game/field/StageChunkBehavior.h"
#include "game/field/StageFieldData.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;
using nf::StageFieldsDatabase;

namespace {

// Builds the field templates with the real atlas and measures the copies, then feeds the record
// parser bad input. SetUp loads the atlas pages, notes the warning count and registers the
// templates in that order, so a warning raised while registering also reaches the comparison at
// the end of the theme test. TearDown drops the shared default database, which keeps one test's
// fields from reaching the next. SpriteBounds supplies the wall measurements, and T fetches the
// fence templates by resource path.
class FieldContentTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_GE(Atlas::LoadBuiltPages(), 1);
        warnings = Log::WarningCount();
        ASSERT_TRUE(nf::RegisterFieldTemplates());
    }
    void TearDown() override {
        StageFieldsDatabase::ResetDefault();
        RenderTest::TearDown();
    }
    static const Template& T(const std::string& path) {
        auto t = Resources::Load<Template>(path);
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    int warnings = 0;
};

// World bounds of a copy's sprites, children included.
Bounds SpriteBounds(GameObject& go) {
    std::vector<SpriteRenderer*> renderers;
    go.GetComponents<SpriteRenderer>(renderers);
    // Looks one level down; renderers on grandchildren are not collected.
    for (int i = 0; i < go.GetTransform().GetChildCount(); ++i) {
        std::vector<SpriteRenderer*> more;
        go.GetTransform().GetChild(i)->GetGameObject().GetComponents<SpriteRenderer>(more);
        renderers.insert(renderers.end(), more.begin(), more.end());
    }
    EXPECT_FALSE(renderers.empty());
    // The result is the bounds of one sprite, not a union. The first object named Wall or Corner
    // wins, so other sprites on the same template can't shift the measured face. Without such a
    // name the first renderer stands in, with the root's own ahead of its children's.
    for (SpriteRenderer* r : renderers)
        if (r->GetGameObject().GetName() == "Wall" || r->GetGameObject().GetName() == "Corner") return r->GetBounds();
    return renderers.front()->GetBounds();
}

}  // namespace

TEST_F(FieldContentTest, EveryThemeBuildsFromTheWorldArt) {
    std::shared_ptr<StageFieldsDatabase> db = StageFieldsDatabase::Default();
    ASSERT_NE(db, nullptr);
    struct Theme {
        const char* field;
        // One flag covers a pair: left also stands for the right wall and top for the bottom one.
        // The corners flag is tested on two opposite corners.
        bool left, top, corners;
        bool tilesX, tilesY;  // chunks meet along that axis
    };
    // An axis without walls is one where chunks repeat, so forest, walled left and right, must
    // tile along y, and ruins, walled top and bottom, along x. Ice is walled on four sides and is
    // still held to whole tiles on both axes.
    const Theme themes[] = {{"graveyard", false, false, false, true, true},
                            {"forest", true, false, false, false, true},
                            {"ruins", false, true, false, true, false},
                            {"ice", true, true, true, true, true}};
    for (const Theme& t : themes) {
        SCOPED_TRACE(t.field);
        std::shared_ptr<const nf::StageFieldData> f = db->Find(t.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->LeftPrefab() != nullptr, t.left);
        EXPECT_EQ(f->RightPrefab() != nullptr, t.left);
        EXPECT_EQ(f->TopPrefab() != nullptr, t.top);
        EXPECT_EQ(f->BottomPrefab() != nullptr, t.top);
        EXPECT_EQ(f->TopLeftPrefab() != nullptr, t.corners);
        EXPECT_EQ(f->BottomRightPrefab() != nullptr, t.corners);
        // Four entries is the least a theme may offer; more are accepted.
        EXPECT_GE(f->PropChances().size(), 4u);

        GameObject* chunk = Instantiate(*f->BackgroundPrefab());
        auto* c = chunk->GetComponent<nf::StageChunkBehavior>();
        ASSERT_NE(c, nullptr);
        const glm::vec2 size = c->Size();
        // Whole ground tiles along the axes where chunks meet, so they join without a seam.
        if (t.tilesX) {
            // std::remainder measures to the nearest multiple, on either side. A width of 20.4799
            // is 0.0001 short of four tiles and passes, while fmod would give about 5.1199 and
            // fail.
            EXPECT_NEAR(std::remainder(size.x, 5.12f), 0.f, 1e-3f);
        }
        if (t.tilesY) {
            EXPECT_NEAR(std::remainder(size.y, 5.12f), 0.f, 1e-3f);
        }
        // Compared without a tolerance, so the chunk's reported width has to be exactly its
        // sprite's.
        EXPECT_EQ(c->GetSprite()->GetBounds().Size().x, size.x);

        // Walls stand a whole chunk away; their faces lie just outside the field's edge.
        struct Wall {
            const nf::StageFieldData* data;
            const engine::Template* prefab;
            glm::vec2 at;
        };
        // Positions are offsets from a chunk at the origin. With a chunk 10 wide, the left wall is
        // placed at x = -10 and its inner face must lie at -5, the chunk's own edge.
        const Wall walls[] = {{f.get(), f->LeftPrefab(), {-size.x, 0}}, {f.get(), f->RightPrefab(), {size.x, 0}},
                              {f.get(), f->TopPrefab(), {0, size.y}}, {f.get(), f->BottomPrefab(), {0, -size.y}}};
        for (const Wall& w : walls) {
            // A null prefab means the theme has no wall on that side, which the checks above have
            // already matched against the table.
            if (!w.prefab) continue;
            GameObject* wall = Instantiate(*w.prefab, glm::vec3(w.at, 0));
            const Bounds b = SpriteBounds(*wall);
            // The inner face is the side turned to the field: the maximum x of a left wall and the
            // minimum x of a right one. Top and bottom walls follow the same pattern in y.
            if (w.at.x < 0) {
                EXPECT_NEAR(b.Max().x, -size.x / 2, 1e-4f);
            }
            if (w.at.x > 0) {
                EXPECT_NEAR(b.Min().x, size.x / 2, 1e-4f);
            }
            if (w.at.y > 0) {
                EXPECT_NEAR(b.Min().y, size.y / 2, 1e-4f);
            }
            if (w.at.y < 0) {
                EXPECT_NEAR(b.Max().y, -size.y / 2, 1e-4f);
            }
            // A side wall has to be as tall as the chunk, so that walls of neighbouring chunks
            // meet without a gap.
            if (w.at.x != 0) {
                EXPECT_NEAR(b.Size().y, size.y, 1e-4f);  // along the whole edge
            }
            if (w.at.y != 0) {
                EXPECT_NEAR(b.Size().x, size.x, 1e-4f);
            }
        }
        for (const nf::StagePropData& p : f->PropChances()) {
            GameObject* prop = Instantiate(*p.Prefab());
            auto* pb = prop->GetComponent<nf::PropBehavior>();
            ASSERT_NE(pb, nullptr);
            ASSERT_NE(pb->GetSpriteRenderer()->GetSprite(), nullptr);
            EXPECT_GE(p.MaxAmount(), 1);
        }
    }
    // Counted from before the templates were registered, so it covers both registering and
    // building.
    EXPECT_EQ(Log::WarningCount(), warnings) << "a sprite or setting the templates name is missing";
}

TEST_F(FieldContentTest, EveryBossHasAFenceTemplateWithPosts) {
    for (const char* boss : {"Mask", "MegaSlime", "QueenWasp", "Crab", "Void", "Bell"}) {
        SCOPED_TRACE(boss);
        GameObject* copy = Instantiate(T(std::string("Field/Fences/") + boss));
        auto* fence = copy->GetComponent<nf::BossFenceBehavior>();
        ASSERT_NE(fence, nullptr);
        ASSERT_NE(fence->FenceLink(), nullptr);
        // The link is a template of its own, so it is instantiated separately to inspect its
        // sprite.
        GameObject* postCopy = Instantiate(*fence->FenceLink());
        ASSERT_NE(postCopy->GetComponent<SpriteRenderer>(), nullptr);
        EXPECT_EQ(postCopy->GetComponent<SpriteRenderer>()->GetSprite()->name, "fence/post");
        // Init runs before the pool size is read, which must then be at least 9.
        fence->Init();
        EXPECT_GT(fence->FencePoolSize(), 8);
    }
}

TEST_F(FieldContentTest, ABadFieldRecordIsRefusedNamingTheMember) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // The second string must appear in the error text. Mostly it is a path with zero-based
    // indexes, so the repeated name is blamed on the second record, /fields/1/name. An
    // out-of-range chance or amount is refused, not clamped, and an unknown member such as
    // lefPrefab is refused, not ignored.
    const Case cases[] = {
        {R"({"fields": [{"name": "a", "backgroundPrefab": "Field/Nowhere/Background", "propChances": []}]})",
         "/fields/0/backgroundPrefab"},
        {R"({"fields": [{"name": "a", "backgroundPrefab": "Field/Ice/Background", "propChances": [
            {"prefab": "Field/Ice/Props/Crystal", "maxAmount": 2, "chance": 150}]}]})",
         "/fields/0/propChances/0/chance"},
        {R"({"fields": [{"name": "a", "backgroundPrefab": "Field/Ice/Background", "propChances": [
            {"prefab": "Field/Ice/Props/Crystal", "maxAmount": 0, "chance": 50}]}]})",
         "/fields/0/propChances/0/maxAmount"},
        {R"({"fields": [{"name": "a", "backgroundPrefab": "Field/Ice/Background", "lefPrefab": null, "propChances": []}]})",
         "lefPrefab"},
        {R"({"fields": [{"name": "a", "backgroundPrefab": "Field/Ice/Background", "propChances": []},
                        {"name": "a", "backgroundPrefab": "Field/Ice/Background", "propChances": []}]})",
         "/fields/1/name"},
    };
    for (const Case& c : cases) {
        try {
            StageFieldsDatabase::Parse(c.json, "fields.json");
            // Reached when Parse returns normally, which means the bad record was accepted.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // Optional members may be null.
    auto db = StageFieldsDatabase::Parse(
        R"({"fields": [{"name": "a", "backgroundPrefab": "Field/Ice/Background", "topPrefab": null, "propChances": []}]})",
        "fields.json");
    EXPECT_EQ(db->Find("a")->TopPrefab(), nullptr);
    // An unknown name gives null, not an exception.
    EXPECT_EQ(db->Find("b"), nullptr);
}
