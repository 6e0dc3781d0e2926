// What a stage draws first: in every authored stage, whatever its field kind, the player's character and
// the enemies are drawn over the field's walls and corners wherever they stand against them - above, at
// and below the middle of a wall, at each of its ends. The frame is drawn for real (sorted and batched by
// the renderer) into a backend that keeps the quads in drawing order; the actors and the walls are told
// apart by a tint only the test gives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/templates/CharacterTemplates.h"
#include "content/templates/EnemyTemplates.h"
#include "content/templates/FieldTemplates.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyData.h"
#include "game/field/StageChunkBehavior.h"
#include "game/field/StageFieldData.h"
#include "game/flow/StagesDatabase.h"
#include "game/player/CharactersDatabase.h"
#include "game/timeline/StageTimeline.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"

using namespace engine;
using namespace nf;

namespace {

// Keeps the colour of every quad of the last frame, in the order the frame drew them.
class RecordingBackend final : public RenderBackend {
public:
    const char* Name() const override { return "recording"; }
    bool HasWindow() const override { return false; }
    glm::ivec2 DrawableSize() const override { return {540, 960}; }
    TextureId CreateTexture(const Image&, TextureFilter, TextureWrap) override { return next++; }
    void UpdateTexture(TextureId, int, int, const Image&) override {}
    void DestroyTexture(TextureId) override {}
    void BeginFrame(const glm::ivec4&, const glm::vec4&, const glm::vec4&) override { frame.clear(); }
    void DrawPass(const glm::mat4&, const glm::ivec4&, std::span<const SpriteVertex> vertices,
                  std::span<const DrawBatch> batches) override {
        for (const DrawBatch& b : batches)
            for (uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) frame.push_back(vertices[q * 4].color);
    }
    bool ReadPixels(Image&) override { return false; }
    void Present() override { last.swap(frame); }
    const RenderStats& Stats() const override { return stats; }

    std::vector<uint32_t> last, frame;

private:
    TextureId next = 1;
    RenderStats stats;
};

const Color kWallTag{0.2f, 1.f, 0.6f, 1.f};
const Color kActorTag{1.f, 0.4f, 0.8f, 1.f};

std::vector<SpriteRenderer*> Sprites(GameObject& go) {
    std::vector<SpriteRenderer*> out;
    go.GetComponentsInChildren(out);
    return out;
}

void TagAll(GameObject& go, const Color& tag) {
    for (SpriteRenderer* r : Sprites(go)) r->SetColor(tag);
}

class StageDrawOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Init(EngineConfig{});
        auto b = std::make_unique<RecordingBackend>();
        backend = b.get();
        renderer = std::make_unique<Renderer>(std::move(b));
        renderer->Attach();
        std::string error;
        ASSERT_TRUE(Fonts::Init("", error)) << error;
        ASSERT_GE(Atlas::LoadBuiltPages(), 1);
        RegisterStageTimelineKinds();
        ASSERT_TRUE(RegisterFieldTemplates());
        ASSERT_TRUE(RegisterCharacterTemplates());
        ASSERT_TRUE(RegisterEnemyTemplates());
        stages = StagesDatabase::Load(StagesDatabase::DefaultPath());
        ASSERT_NE(stages, nullptr);
    }
    void TearDown() override {
        StageFieldsDatabase::ResetDefault();
        Engine::Get().Shutdown();
        renderer.reset();
        Atlas::Clear();
        Time::SetTimeScale(1);
    }
    // Index of the first and last quad with this colour in the last frame (-1 when none was drawn).
    std::pair<int, int> Span(const Color& tag) const {
        const uint32_t c = PackRgba8(tag.r, tag.g, tag.b, tag.a);
        int first = -1, last = -1;
        for (size_t i = 0; i < backend->last.size(); ++i)
            if (backend->last[i] == c) {
                if (first < 0) first = static_cast<int>(i);
                last = static_cast<int>(i);
            }
        return {first, last};
    }

    RecordingBackend* backend = nullptr;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<StagesDatabase> stages;
};

}  // namespace

TEST_F(StageDrawOrderTest, ActorsAreDrawnOverTheFieldsWallsInEveryStage) {
    std::shared_ptr<StageFieldsDatabase> fields = StageFieldsDatabase::Default();
    ASSERT_NE(fields, nullptr);
    auto characters = Resources::Load<CharactersDatabase>(CharactersDatabase::kResourcePath);
    auto enemies = Resources::Load<EnemiesDatabase>(EnemiesDatabase::kResourcePath);
    ASSERT_NE(characters, nullptr);
    ASSERT_NE(enemies, nullptr);
    int wallsSeen = 0;
    for (int s = 0; s < stages->StagesCount(); ++s) {
        const StageData* stage = stages->GetStage(s).get();
        SCOPED_TRACE(testing::Message() << "stage " << s + 1 << " (" << stage->StageFieldDataName() << ")");
        std::shared_ptr<const StageFieldData> f = fields->Find(stage->StageFieldDataName());
        ASSERT_NE(f, nullptr);
        GameObject* chunk = Instantiate(*f->BackgroundPrefab());
        const glm::vec2 size = chunk->GetComponent<StageChunkBehavior>()->Size();
        Destroy(chunk);

        // Each wall and corner where the field puts it (a whole chunk away), and the spots along its face
        // where an actor can stand against it: both ends and the middle of the edge it lines.
        struct Piece {
            const Template* prefab;
            glm::vec2 at;
            glm::vec2 face, along;  // a point on the field's edge by the wall, and the edge's direction
        };
        const glm::vec2 h = size * 0.5f;
        const Piece pieces[] = {
            {f->LeftPrefab(), {-size.x, 0}, {-h.x, 0}, {0, h.y}},
            {f->RightPrefab(), {size.x, 0}, {h.x, 0}, {0, h.y}},
            {f->TopPrefab(), {0, size.y}, {0, h.y}, {h.x, 0}},
            {f->BottomPrefab(), {0, -size.y}, {0, -h.y}, {h.x, 0}},
            {f->TopLeftPrefab(), {-size.x, size.y}, {-h.x, h.y}, {0, 0}},
            {f->TopRightPrefab(), {size.x, size.y}, {h.x, h.y}, {0, 0}},
            {f->BottomLeftPrefab(), {-size.x, -size.y}, {-h.x, -h.y}, {0, 0}},
            {f->BottomRightPrefab(), {size.x, -size.y}, {h.x, -h.y}, {0, 0}},
        };
        for (const Piece& p : pieces) {
            if (!p.prefab) continue;
            ++wallsSeen;
            GameObject* wall = Instantiate(*p.prefab, glm::vec3(p.at, 0));
            // Only the wall and corner sprites: the darker ground beyond them is ground by name.
            for (SpriteRenderer* r : Sprites(*wall))
                if (r->GetGameObject().GetName() == "Wall" || r->GetGameObject().GetName() == "Corner")
                    r->SetColor(kWallTag);
            GameObject* hero = Instantiate(*characters->GetCharacterData(0)->Prefab());
            GameObject* enemy = Instantiate(*enemies->GetEnemyData(0)->Prefab());
            TagAll(*hero, kActorTag);
            TagAll(enemy->GetComponent<EnemyBehavior>()->spriteRenderer->GetGameObject(), kActorTag);
            GameObject* camera = GameObject::Create("Camera");
            camera->AddComponent<Camera>()->SetOrthographicSize(6.f);
            for (float t : {-0.9f, -0.5f, 0.f, 0.5f, 0.9f}) {
                const glm::vec2 spot = p.face + p.along * t;
                SCOPED_TRACE(testing::Message() << "at (" << spot.x << ", " << spot.y << ")");
                camera->GetTransform().SetPosition({spot.x, spot.y, -10});
                hero->GetTransform().SetPosition({spot.x, spot.y, 0});
                enemy->GetTransform().SetPosition({spot.x + 0.2f, spot.y - 0.1f, 0});
                Engine::Get().RunFrame();
                const auto walls = Span(kWallTag), actors = Span(kActorTag);
                ASSERT_GE(walls.first, 0) << "the wall is not drawn";
                ASSERT_GE(actors.first, 0) << "the actors are not drawn";
                EXPECT_LT(walls.second, actors.first) << "a wall is drawn over an actor";
            }
            Destroy(wall);
            Destroy(hero);
            Destroy(enemy);
            Destroy(camera);
            Engine::Get().RunFrame();
        }
    }
    EXPECT_GE(wallsSeen, 2 + 2 + 8);  // the vertical strip, the horizontal strip and the closed field
}
