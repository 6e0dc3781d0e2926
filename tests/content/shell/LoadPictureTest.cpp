// The loading screen's picture keeps its own shape: on a phone, a tall phone and a landscape screen, for
// the way back to the camp (a square portrait) and for every level (a wide stage picture), the picture is
// drawn with its sprite's aspect ratio, inside its frame - fitted, never stretched.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/shell/ShellContent.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Graphic.h"

namespace {

using namespace nf;

class LoadPictureTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RegisterShellContent();
    }
};

// The rectangle the image draws, in its own local units (the bounds of the quads it emits).
glm::vec4 DrawnRect(engine::UIImage& image, engine::RenderBackend& backend) {
    engine::DrawList list;
    engine::UIDrawContext ctx;
    ctx.list = &list;
    ctx.backend = &backend;
    engine::UIMesh mesh(ctx);
    image.Populate(mesh, image.GetRectTransform().GetRect());
    std::vector<engine::SpriteVertex> vertices;
    std::vector<engine::DrawBatch> batches;
    list.Build(vertices, batches);
    glm::vec4 r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::SpriteVertex& v : vertices) {
        r.x = std::min(r.x, v.position.x);
        r.y = std::min(r.y, v.position.y);
        r.z = std::max(r.z, v.position.x);
        r.w = std::max(r.w, v.position.y);
    }
    return r;
}

}  // namespace

TEST_F(LoadPictureTest, ThePictureKeepsItsAspectOnEveryScreen) {
    const glm::vec2 screens[] = {{1080, 1920}, {1080, 2400}, {1920, 1080}, {720, 1280}};
    for (glm::vec2 screen : screens) {
        engine::UIScreen::SetSizeOverride(screen);
        for (int destination : {0, 1, 2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << ", destination " << destination);
            LoadPanel* panel = UIManager::Instance().ShowPanel<LoadPanel>();
            ASSERT_NE(panel, nullptr);
            panel->SetDestination(destination);
            Frames(1);
            engine::UIImage* picture = panel->stageImage;
            ASSERT_NE(picture, nullptr);
            ASSERT_NE(picture->GetSprite(), nullptr);
            const glm::vec2 px(picture->GetSprite()->rect.z, picture->GetSprite()->rect.w);
            const glm::vec4 drawn = DrawnRect(*picture, renderer->Backend());
            const float w = drawn.z - drawn.x, h = drawn.w - drawn.y;
            ASSERT_GT(w, 0);
            ASSERT_GT(h, 0);
            EXPECT_NEAR(w / h, px.x / px.y, 0.01f * px.x / px.y) << "the picture is stretched";
            const engine::UIRect frame = picture->GetRectTransform().GetRect();
            EXPECT_GE(drawn.x, frame.x - 0.5f);
            EXPECT_LE(drawn.z, frame.x + frame.width + 0.5f);
            EXPECT_GE(drawn.y, frame.y - 0.5f);
            EXPECT_LE(drawn.w, frame.y + frame.height + 0.5f);
            // It fills its frame along one side at least.
            EXPECT_TRUE(std::abs(w - frame.width) < 1.f || std::abs(h - frame.height) < 1.f);
        }
    }
}
