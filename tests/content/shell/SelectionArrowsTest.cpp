// The selection arrows of keyboard and gamepad play on the shell's panels and over them: the run's
// services wire the arrows into the input service, the arrows meet the focused level card's edges and
// move with the focus, and a stage window drawn over a message the player has not closed keeps the
// selection (and its arrows) instead of losing it to the panel underneath.
#include <gtest/gtest.h>

#include <string>

#include "ModalLayoutCheck.h"
#include "content/ui/GamePanel.h"
#include "content/ui/StageWindows.h"
#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/shell/AdShow.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/shell/panels/ShellPanel.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/ui/GameScreenBehavior.h"
#include "game/ui/HighlightableButtonUI.h"
#include "game/ui/HighlightsParentBehavior.h"
#include "game/ui/PauseWindow.h"
#include "platform/input/InputSystem.h"

namespace {

using namespace nf;

class SelectionArrowsTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        RegisterShellContent();
        ShellRules::FirstRunGrant();
    }
    static HighlightsParentBehavior* Highlights() {
        return dynamic_cast<HighlightsParentBehavior*>(GameController::InputManager()->Highlights());
    }
    static void UseKeys() {
        engine::InputSystem& in = engine::InputSystem::Get();
        in.InjectKey(engine::Key::LeftShift, true);
        Frames(2);
        in.InjectKey(engine::Key::LeftShift, false);
        Frames(1);
    }
    static engine::GameObject* Selected() {
        return engine::EventSystem::Current()->GetCurrentSelectedGameObject();
    }
    // The arrows' tips on the middle of the control's left and right edges (at rest), shown.
    static void ExpectArrowsBeside(engine::Selectable& control, const std::string& what) {
        HighlightsParentBehavior* h = Highlights();
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(h->HighlightedButton(), control.GetGameObject().GetComponent<HighlightableButtonUI>())
            << what;
        const layoutcheck::Box pulsing = layoutcheck::BoxOf(control);
        const glm::vec2 centre = (pulsing.min + pulsing.max) * 0.5f;
        const glm::vec2 half = (pulsing.max - pulsing.min) * 0.5f / control.GetTransform().GetLocalScale().x;
        engine::RectTransform* l = h->LeftArrow();
        engine::RectTransform* r = h->RightArrow();
        ASSERT_TRUE(l && r) << what;
        const glm::vec2 lt = l->LocalToScreenPoint({0, 0}), rt = r->LocalToScreenPoint({0, 0});
        EXPECT_NEAR(lt.x, centre.x - half.x, 2.f) << what;
        EXPECT_NEAR(rt.x, centre.x + half.x, 2.f) << what;
        EXPECT_NEAR(lt.y, centre.y, 2.f) << what;
        EXPECT_NEAR(rt.y, centre.y, 2.f) << what;
        EXPECT_GT(l->GetTransform().GetLocalScale().y, 0.f) << what;
    }
};

TEST_F(SelectionArrowsTest, TheArrowsMeetTheFocusedLevelCardAndMoveWithTheFocus) {
    ASSERT_NE(Highlights(), nullptr) << "the run's input service has its arrows";
    UseKeys();
    LevelPanel* panel = UIManager::Instance().ShowPanel<LevelPanel>();
    Seconds(1.3f);
    engine::Selectable* first = panel->levelButtons[0];
    ASSERT_EQ(Selected(), &first->GetGameObject());
    ExpectArrowsBeside(*first, "level 1");
    engine::EventSystem::Current()->Move(engine::MoveDirection::Down);
    Frames(2);
    ASSERT_NE(Selected(), &first->GetGameObject());
    auto* next = Selected()->GetComponent<engine::Selectable>();
    ASSERT_NE(next, nullptr);
    ExpectArrowsBeside(*next, "the next control down");
    EXPECT_FALSE(first->GetGameObject().GetComponent<HighlightableButtonUI>()->IsHighlighted());

    // A click: the mouse is a pointer, and pointer players see no arrows.
    Click(*panel->CloseBtn);
    if (engine::RectTransform* l = Highlights()->LeftArrow()) {
        EXPECT_EQ(l->GetTransform().GetLocalScale().y, 0.f);
    }
}

TEST_F(SelectionArrowsTest, AStageWindowOverAnOpenMessageKeepsTheSelection) {
    RegisterGamePanelTemplate();
    RegisterStageWindows();
    GameScreenParts parts = BuildGameScreen();
    Frames(2);
    MsgPanel* msg = UIManager::Instance().ShowPanel<MsgPanel>();
    msg->SetMessage(AdShow::AdFanYi("消灭所有魔物!", "Eliminate all monsters!"));
    Seconds(1.3f);
    UseKeys();
    ASSERT_EQ(Selected(), &msg->okBtm->GetGameObject());

    parts.screen->PauseButtonClick();
    auto* pause = dynamic_cast<PauseWindowBehavior*>(parts.screen->pauseWindow);
    ASSERT_NE(pause, nullptr);
    Frames(30);
    EXPECT_EQ(Selected(), &pause->soundToggle->GetGameObject())
        << "the window over the message has the focus";
    ExpectArrowsBeside(*pause->soundToggle, "sound switch");
    engine::EventSystem::Current()->Move(engine::MoveDirection::Right);
    Frames(5);
    EXPECT_EQ(Selected(), &pause->musicToggle->GetGameObject());
    ExpectArrowsBeside(*pause->musicToggle, "music switch");

    // Closed: the message underneath takes the focus back.
    pause->continueButton->Press();
    Frames(30);
    EXPECT_EQ(Selected(), &msg->okBtm->GetGameObject());
    ExpectArrowsBeside(*msg->okBtm, "the message's button");
}

}  // namespace
