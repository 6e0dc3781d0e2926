// The shell panels driven through their buttons (clicks, submit, cancel) with the simulated host:
// level choice and its locks, the unlock and stamina videos, result panels' restart / home / next,
// the revive (success, failure, the stage paused while the video runs, a panel gone before the answer).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "content/shell/HostOverlay.h"
#include "game/flow/StageSave.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/ShellPanel.h"
#include "game/shell/AdShow.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/panels/ShellScenes.h"
#include "game/shell/panels/StageResultScreens.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/shell/panels/PanelFixture.h"
#include "platform/core/Pause.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Atlas.h"

namespace {

using namespace nf;

// A stage as the shell sees it: counts its revives, reports a fixed run.
class FakeStageRun final : public engine::Component, public IStageRun {
public:
    // Points at a counter in the test's own frame, so the count can still be read after the stage
    // object is destroyed; null leaves revives uncounted.
    int* revived = nullptr;
    // Handed out unchanged by Summary(), so a test that cares about the result texts fills it
    // before the panel is shown.
    StageRunSummary run;
    void Resurrect() override {
        if (revived) ++*revived;
    }
    StageRunSummary Summary() const override { return run; }
};

// The caller's counter is held by address, so it must live as long as the stage can still be
// revived.
FakeStageRun* MakeStage(int& revived) {
    auto* stage = engine::GameObject::Create("Stage")->AddComponent<FakeStageRun>();
    stage->revived = &revived;
    return stage;
}

// Adds the shell's registered content and the first-run grant to the panel fixture; the tests
// start from there and count on 10 brawns and one unlocked level unless they set other values.
class PanelFlowTest : public paneltest::PanelTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it creates the engine, the run services and the host that
        // the two calls below work on.
        PanelTest::SetUp();
        RegisterShellContent();
        ShellRules::FirstRunGrant();
    }
    // Bound when the fixture object is constructed, which gtest does before SetUp(), so the
    // manager has to remain the same object through set-up.
    UIManager& ui = UIManager::Instance();
    static std::string ActiveScene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        // An empty name when no scene is active lets a comparison fail with a readable message
        // instead of following a null pointer.
        return s ? s->GetName() : "";
    }
};

TEST_F(PanelFlowTest, LevelChoiceLocksPaysAndStartsAFreshRun) {
    BrawnManager& b = BrawnManager::Instance();
    auto record = ShellRules::StageRecord();
    ASSERT_NE(record, nullptr);
    // The time and the level are set to values other than zero so that the reset checked after the
    // click can be seen.
    record->SetTime(123);
    record->SetXPLEVEL(7);
    LevelPanel* level = ui.ShowPanel<LevelPanel>();
    ASSERT_NE(level, nullptr);
    // Seconds() turns 1.2 into 72 frames (1.2 * 60 + 0.5, cut to a whole number), which lets the
    // panel finish opening before its controls are used.
    Seconds(1.2f);
    ASSERT_EQ(level->levelButtons.size(), 8u);
    EXPECT_TRUE(level->levelButtons[0]->GetInteractable());
    EXPECT_FALSE(level->levelButtons[1]->GetInteractable());
    // The lock mark is found by position, as the second child of the button, so the order of
    // children in the panel's template matters here.
    EXPECT_TRUE(level->levelButtons[1]->GetTransform().GetChild(1)->GetGameObject().ActiveSelf()) << "lock mark";
    EXPECT_TRUE(Contains(TakeSent(), "ADShowNative(105)"));

    // A locked level cannot be started, by click or in code.
    level->GetClickLevelID(2);
    // The argument is the level number counted from 1, so 2 means levelButtons[1]. The balance
    // staying at 10 shows that a refused start costs nothing.
    EXPECT_EQ(b.Brawns(), 10);

    // Pages wrap around both ways.
    level->PagePrev();
    // One step back from page 0 lands on index 3, the last of four pages; one step forward from
    // there returns to 0.
    EXPECT_EQ(level->pageIndex, 3);
    level->PageNext();
    // Being back on page 0 also matters for the click below, which needs the first level's button
    // on screen.
    EXPECT_EQ(level->pageIndex, 0);

    Click(*level->levelButtons[0]);
    // A start costs one brawn: 10 - 1 = 9.
    EXPECT_EQ(b.Brawns(), 9);
    EXPECT_EQ(b.tempLevelId, 1);
    EXPECT_EQ(record->Time(), 0);
    EXPECT_TRUE(record->IsPlaying());
    EXPECT_TRUE(record->ResetStageData());
    EXPECT_EQ(record->XPLEVEL(), 0);
    // The record counts stages from 0 while tempLevelId counts levels from 1, so level 1 is stage
    // 0.
    EXPECT_EQ(record->SelectedStageId(), 0);
    // The scene change is not immediate, so a few frames pass before the active scene is read.
    Frames(3);
    EXPECT_EQ(ActiveScene(), kLoadSceneName);
}

TEST_F(PanelFlowTest, NoStaminaOpensTheStaminaPanelAndItsVideoGivesTenWithoutCap) {
    BrawnManager& b = BrawnManager::Instance();
    // With an empty balance the click must lead to the stamina panel, and the balance must stay at
    // 0 rather than go below it.
    b.SetBrawns(0);
    LevelPanel* level = ui.ShowPanel<LevelPanel>();
    Seconds(1.2f);
    Click(*level->levelButtons[0]);
    EXPECT_TRUE(ui.IsRegistered<BrawnPanel>());
    EXPECT_EQ(b.Brawns(), 0);
    BrawnPanel* stamina = ui.GetPanel<BrawnPanel>();
    Seconds(1.2f);
    // Starting from 10 instead of 0 is what tests the cap: the reward must give 10 + 10 = 20, and
    // a limit at 10 would leave the balance unchanged.
    b.SetBrawns(10);
    Click(*stamina->freeBtn);
    // The video is still running here: Click() takes three frames, about 0.05 s, and the fixture's
    // video lasts 0.5 s.
    EXPECT_TRUE(host->OverlayShown());
    ASSERT_NE(HostOverlayPresenter::Instance(), nullptr);
    EXPECT_TRUE(HostOverlayPresenter::Instance()->Shown());
    // One second covers the 0.5 s video and the frame on which the host answers.
    Seconds(1.f);
    EXPECT_FALSE(host->OverlayShown());
    EXPECT_EQ(b.Brawns(), 20);
    EXPECT_TRUE(Contains(TakeSent(), "ADShowAlert(Congratulations on successfully get 10 brawns!)"));
    // The panel closes after the reward has been given, so its removal gets a wait of its own.
    Seconds(1.f);
    EXPECT_FALSE(ui.IsRegistered<BrawnPanel>());
}

// Both panels share the RewardVideoPanel base, so one loop can run the same failed and then
// watched video on each; the table holds what differs.
TEST_F(PanelFlowTest, RewardVideoPanelsGrantOnAWatchedVideoAndStayOpenOnAFailedOne) {
    BrawnManager& b = BrawnManager::Instance();
    struct Case {
        const char* panel;
        std::function<RewardVideoPanel*()> show;
        // Reads the balance that this panel's reward goes to, brawns or coins.
        std::function<int()> held;
        int reward;
        // The whole command as TakeSent() returns it, name and parameter, since Contains()
        // compares complete strings.
        const char* granted;
        const char* failed;
    };
    const Case cases[] = {
        {"BrawnPanel", [this] { return ui.ShowPanel<BrawnPanel>(); }, [&b] { return b.Brawns(); }, 10,
         "ADShowAlert(Congratulations on successfully get 10 brawns!)", "ADShowAlert(Failed to collect brawns!)"},
        {"GetCoinsPanel", [this] { return ui.ShowPanel<GetCoinsPanel>(); }, [&b] { return b.Coins(); }, 2000,
         "ADShowAlert(Congratulations on successfully get 2000 coins!)", "ADShowAlert(Failed to collect coins!)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        RewardVideoPanel* p = c.show();
        ASSERT_NE(p, nullptr);
        Seconds(1.2f);
        // Drops the commands sent so far, so the checks below see just what the video's answer
        // causes.
        TakeSent();
        // Taken once the panel is open, so the expected sums do not depend on the starting balance
        // or on the case before.
        const int before = c.held();

        // The failed video has to come first: a watched one closes the panel, and the same panel
        // is needed for the second click.
        host->Settings().videoSucceeds = false;
        Click(*p->freeBtn);
        Seconds(1.f);
        EXPECT_EQ(c.held(), before);
        std::vector<std::string> sent = TakeSent();
        EXPECT_TRUE(Contains(sent, c.failed));
        EXPECT_FALSE(Contains(sent, c.granted));
        // Fatal on purpose, because p is used again below and would point at a destroyed panel had
        // it closed. One case opens one of the two panels, so either may be the registered one.
        ASSERT_TRUE(ui.IsRegistered<BrawnPanel>() || ui.IsRegistered<GetCoinsPanel>()) << "stays for another try";

        host->Settings().videoSucceeds = true;
        Click(*p->freeBtn);
        Seconds(1.f);
        EXPECT_EQ(c.held(), before + c.reward);
        EXPECT_TRUE(Contains(TakeSent(), c.granted));
        Seconds(1.f);
        EXPECT_FALSE(ui.IsRegistered<BrawnPanel>() || ui.IsRegistered<GetCoinsPanel>());
    }
}

TEST_F(PanelFlowTest, ConfirmationsCloseOnNoAndActOnYes) {
    LogoutPanel* logout = ui.ShowPanel<LogoutPanel>();
    ASSERT_NE(logout, nullptr);
    Seconds(1.2f);
    EXPECT_EQ(logout->firstSelected, logout->noBtn) << "the safe answer first";
    // Cancel presses this button, so backing out of the question counts as a no.
    EXPECT_EQ(logout->cancelButton, logout->noBtn);
    Click(*logout->noBtn);
    Seconds(1.f);
    EXPECT_FALSE(ui.IsRegistered<LogoutPanel>());

    ExitPanel* exit = ui.ShowPanel<ExitPanel>();
    ASSERT_NE(exit, nullptr);
    Seconds(1.2f);
    // Being registered is not enough here: the panel's object must also be active, or the click on
    // its yes button would have nothing to hit.
    ASSERT_TRUE(exit->GetGameObject().ActiveSelf()) << "the host wants the game's own confirmation";
    EXPECT_EQ(exit->firstSelected, exit->noBtn);
    Click(*exit->yesBtn);
    Frames(2);
    // Quitting is a request that can be read from the engine, so the test goes on running after
    // it.
    EXPECT_TRUE(engine::Engine::Get().QuitRequested());
}

TEST_F(PanelFlowTest, ClosingTheVideoEarlyFailsItAndTheUnlockWaitsForAnotherTry) {
    BrawnManager& b = BrawnManager::Instance();
    // Long enough for the video to be still running when its close button is clicked, a handful of
    // frames later.
    host->Settings().videoSeconds = 5;
    // The level panel is opened first and stays behind the unlock panel, so that its refresh can
    // be checked after the unlock.
    ui.ShowPanel<LevelPanel>();
    UnlockPanel* unlock = ui.ShowPanel<UnlockPanel>();
    Seconds(1.2f);
    TakeSent();
    // Pressed through the button itself, not by pointer, so the position of the button does not
    // matter.
    unlock->unLockBtn->Press();
    Frames(2);
    ASSERT_TRUE(HostOverlayPresenter::Instance()->Shown());
    Click(*HostOverlayPresenter::Instance()->closeBtn);
    Frames(2);
    // Still the one level the run began with: a video that was closed early unlocks nothing.
    EXPECT_EQ(b.Levels(), 1);
    EXPECT_TRUE(Contains(TakeSent(), "ADShowAlert(Unlock level failed!)"));
    EXPECT_TRUE(ui.IsRegistered<UnlockPanel>());

    // Shorter than the one second waited below, so this time the video runs to its end.
    host->Settings().videoSeconds = 0.3f;
    unlock->unLockBtn->Press();
    Seconds(1.f);
    EXPECT_EQ(b.Levels(), 2);
    // Index 1 is level 2, the one just unlocked. The panel was open all along, so its button has
    // to change without the panel being shown again.
    EXPECT_TRUE(ui.GetPanel<LevelPanel>()->levelButtons[1]->GetInteractable()) << "the level panel is refreshed";
}

TEST_F(PanelFlowTest, HostAlertsShowAsANoticeOnScreenThatGoesAway) {
    HostOverlayPresenter* presenter = HostOverlayPresenter::Instance();
    ASSERT_NE(presenter, nullptr);
    ASSERT_NE(presenter->noticeText, nullptr);
    EXPECT_FALSE(presenter->NoticeShown());
    // The waits below are built from the host's own setting, so they follow it when the notice
    // time changes.
    const float shown = host->Settings().noticeSeconds;

    // A video closed early: the failure alert the game asks for is on screen, then goes.
    host->Settings().videoSeconds = 5;
    ui.ShowPanel<LevelPanel>();
    UnlockPanel* unlock = ui.ShowPanel<UnlockPanel>();
    Seconds(1.2f);
    // Clears the commands of the opening panels, so the alert found below comes from the closed
    // video.
    TakeSent();
    unlock->unLockBtn->Press();
    Frames(2);
    Click(*presenter->closeBtn);
    Frames(2);
    EXPECT_TRUE(Contains(TakeSent(), "ADShowAlert(Unlock level failed!)")) << "the host still logs the command";
    ASSERT_TRUE(presenter->NoticeShown());
    EXPECT_TRUE(presenter->notice->ActiveInHierarchy());
    EXPECT_EQ(presenter->noticeText->GetText(), "Unlock level failed!");
    EXPECT_EQ(host->NoticeShown(), "Unlock level failed!");
    // Half a second before the end the notice must still be up; the full second after that ends
    // half a second past it. The margins absorb the few frames spent on clicks.
    Seconds(shown - 0.5f);
    EXPECT_TRUE(presenter->NoticeShown()) << "stays for a while";
    Seconds(1.f);
    EXPECT_FALSE(presenter->NoticeShown()) << "and goes by itself";
    EXPECT_EQ(host->NoticeShown(), "");

    // A reward's alert, then a newer one before it has gone: the newer replaces it and has its own time.
    host->Settings().videoSeconds = 0.3f;
    unlock->unLockBtn->Press();
    Seconds(1.f);
    ASSERT_TRUE(presenter->NoticeShown());
    const std::string reward = presenter->noticeText->GetText();
    EXPECT_FALSE(reward.empty());
    // Takes the Chinese text first and the English second; the run is in English here, so the
    // notice reads "Second".
    AdShow::AdAlert("第二条", "Second");
    Frames(1);
    EXPECT_EQ(presenter->noticeText->GetText(), "Second");
    // This wait tells a fresh time from an inherited one. The reward's notice came after the 0.3 s
    // video and was roughly 0.7 s old when replaced, so on its old time it would be gone by now:
    // 0.7 + shown - 0.5 is more than shown.
    Seconds(shown - 0.5f);
    EXPECT_TRUE(presenter->NoticeShown());
    Seconds(1.f);
    EXPECT_FALSE(presenter->NoticeShown());
    // The notice takes no clicks: nothing under it is blocked while it shows.
    EXPECT_FALSE(presenter->notice->GetComponent<engine::UIBox>()->GetRaycastTarget());
}

TEST_F(PanelFlowTest, WinUnlocksOnlyFromTheHighestLevelAndOffersTheNextOne) {
    BrawnManager& b = BrawnManager::Instance();
    // Two levels are open and the third is being played, so the win raises the count by one, to 3,
    // and the next level, 4, remains locked.
    b.SetLevels(2);
    b.tempLevelId = 3;  // e.g. reached through --level
    WinPanel* win = ui.ShowPanel<WinPanel>();
    Seconds(1.2f);
    EXPECT_EQ(b.Levels(), 3);
    const auto sent = TakeSent();
    EXPECT_TRUE(Contains(sent, "TestADShowNative(103)"));
    EXPECT_TRUE(Contains(sent, "onReqOperate(3)"));
    EXPECT_FALSE(win->nextBtn->GetGameObject().ActiveSelf()) << "level 4 is not unlocked";
    // The first panel has to be gone before the second win is shown, so that the new panel works
    // out its state afresh.
    ui.HidePanel<WinPanel>();
    Seconds(1.f);

    // Level 1 lies below the three open levels: winning it leaves the count alone, and level 2 can
    // be offered as the next one.
    b.tempLevelId = 1;
    win = ui.ShowPanel<WinPanel>();
    Seconds(1.2f);
    EXPECT_EQ(b.Levels(), 3) << "replaying an earlier level unlocks nothing";
    ASSERT_TRUE(win->nextBtn->GetGameObject().ActiveSelf());
    Click(*win->nextBtn);
    // The next button moves the chosen level on from 1 to 2.
    EXPECT_EQ(b.tempLevelId, 2);
    Frames(3);
    // Level 2, counted from 0 in the record.
    EXPECT_EQ(ShellRules::StageRecord()->SelectedStageId(), 1);
}

TEST_F(PanelFlowTest, RestartWithoutStaminaOpensTheStaminaPanelAndChangesNothingElse) {
    BrawnManager& b = BrawnManager::Instance();
    b.SetBrawns(0);
    engine::GameObject* stage = engine::GameObject::Create("Stage");
    // The test takes the pause a lost stage would hold; while the token is held the time scale
    // reads 0.
    engine::PauseToken pause = engine::PauseService::Request(stage, "stage lost");
    // Set while paused, so it does not show yet. If the refused restart let go of the pause, the
    // scale would stop reading 0 in the checks below.
    engine::Time::SetTimeScale(0.5f);
    LostPanel* lost = ui.ShowPanel<LostPanel>();
    Seconds(1.2f);
    Click(*lost->restartBtn);
    EXPECT_TRUE(ui.IsRegistered<BrawnPanel>());
    EXPECT_EQ(engine::Time::GetTimeScale(), 0.f);
    Frames(3);
    // No loading scene: the refused restart opened the stamina panel and went no further.
    EXPECT_NE(ActiveScene(), kLoadSceneName);
    EXPECT_EQ(engine::Time::GetTimeScale(), 0.f) << "still paused";

    // With stamina: pay, reset the record for a fresh run and load.
    b.SetBrawns(2);
    // A time of 80 and a stopped run are put in the record so that the reset can be told from a
    // record that was fresh already.
    auto record = ShellRules::StageRecord();
    record->SetTime(80);
    record->SetIsPlaying(false);
    b.tempLevelId = 1;
    // Called directly because the stamina panel opened earlier is still up and could take a click
    // meant for this button.
    lost->Restart();
    EXPECT_EQ(b.Brawns(), 1);
    Frames(3);
    EXPECT_EQ(ActiveScene(), kLoadSceneName);
    // The record is reset by the loading scene and not by Restart() itself, hence the extra frames
    // before it is read.
    Frames(2);
    EXPECT_EQ(record->Time(), 0) << "reset once the loading scene runs";
    EXPECT_TRUE(record->IsPlaying());
    // Given back at the end so that the pause does not outlast the test.
    engine::PauseService::Release(pause);
}

TEST_F(PanelFlowTest, ReviveWaitsPausedForTheVideoAndRevivesOnlyWhenWatched) {
    int revived = 0;
    FakeStageRun* stage = MakeStage(revived);
    // FakeStageRun pauses nothing by itself, so the test asks for the pause. It is held to the
    // end, which means the panel and the video must make progress while the time scale is 0.
    engine::PauseToken pause = engine::PauseService::Request(&stage->GetGameObject(), "stage lost");
    host->Settings().videoSucceeds = false;
    // Passing false chooses the lost panel and hands it the stage that a watched video revives.
    GameSceneShell::ShowResult(false, stage);
    LostPanel* lost = ui.FindPanel<LostPanel>();
    ASSERT_NE(lost, nullptr);
    Seconds(1.2f);
    EXPECT_TRUE(Contains(TakeSent(), "TestADShowNative(104)"));
    Click(*lost->reviveBtn);
    EXPECT_TRUE(lost->WaitingForVideo());
    EXPECT_EQ(engine::Time::GetTimeScale(), 0.f) << "paused while the video runs";
    Seconds(1.f);
    // The video has ended by now, but it failed, so Resurrect() must not have been called.
    EXPECT_EQ(revived, 0);
    EXPECT_TRUE(Contains(TakeSent(), "ADShowAlert(Failed to revive!)"));
    EXPECT_TRUE(ui.IsRegistered<LostPanel>()) << "the panel stays for another try";

    host->Settings().videoSucceeds = true;
    // A second try on the same panel, which works because the failure left it open and no longer
    // waiting.
    lost->Revive();
    Seconds(1.f);
    EXPECT_EQ(revived, 1);
    // The revive comes first and the panel closes after it, so its removal is checked a second
    // later.
    Seconds(1.f);
    EXPECT_FALSE(ui.IsRegistered<LostPanel>());
    engine::PauseService::Release(pause);
}

TEST_F(PanelFlowTest, AReviveAnswerAfterGoingHomeIsDropped) {
    int revived = 0;
    GameSceneShell::ShowResult(false, MakeStage(revived));
    // Long enough for the player to leave while the video is still running.
    host->Settings().videoSeconds = 1;
    LostPanel* lost = ui.FindPanel<LostPanel>();
    ASSERT_NE(lost, nullptr);
    Seconds(1.2f);
    lost->Revive();
    Frames(2);
    lost->GoHome();
    // Outlasts the one second video, so its answer has arrived by the time the count is read.
    Seconds(3.f);
    EXPECT_EQ(revived, 0);
    EXPECT_EQ(ActiveScene(), kMainSceneName);
}

// The result panels live on the run-wide canvas and outlive the stage scene: a video watched after the
// stage has gone revives nobody (the stage is not reached through a dangling reference) and the panel
// still closes.
TEST_F(PanelFlowTest, AReviveAnswerAfterTheStageIsGoneRevivesNobody) {
    int revived = 0;
    FakeStageRun* stage = MakeStage(revived);
    host->Settings().videoSeconds = 1;
    GameSceneShell::ShowResult(false, stage);
    LostPanel* lost = ui.FindPanel<LostPanel>();
    ASSERT_NE(lost, nullptr);
    Seconds(1.2f);
    lost->Revive();
    Frames(2);
    // The stage goes while the panel is waiting and the video is running. The counter belongs to
    // the test, so reading it afterwards stays valid.
    engine::Destroy(&stage->GetGameObject());
    // Passes the end of the one second video; a call that still reached the stage would show up as
    // a count of 1.
    Seconds(1.5f);
    EXPECT_EQ(revived, 0);
    Seconds(1.f);
    EXPECT_FALSE(ui.IsRegistered<LostPanel>()) << "the watched video still closes the panel";
}

TEST_F(PanelFlowTest, KeyboardReachesEveryControlAndCancelCloses) {
    // Each panel: moves from the first selection reach every visible control; cancel presses its close.
    struct Open {
        const char* name;
        std::function<ShellPanel*()> show;
        // True where cancel is expected to close the panel. The two result panels ask for a
        // choice, so the loop hides them by name.
        bool closes;
    };
    const Open panels[] = {
        {"LevelPanel", [this] { return ui.ShowPanel<LevelPanel>(); }, true},
        {"BrawnPanel", [this] { return ui.ShowPanel<BrawnPanel>(); }, true},
        {"SettingPanel", [this] { return ui.ShowPanel<SettingPanel>(); }, true},
        {"LostPanel", [this] { return ui.ShowPanel<LostPanel>(); }, false},
        {"WinPanel", [this] { return ui.ShowPanel<WinPanel>(); }, false},
    };
    for (const Open& o : panels) {
        ShellPanel* p = o.show();
        Seconds(1.2f);
        ShellNavigator* nav = ShellNavigator::Instance();
        ASSERT_NE(nav, nullptr);
        // The selection moves within the top modal, so the panel under test must be that one
        // before its controls are collected.
        EXPECT_EQ(nav->TopModal(), &p->GetGameObject()) << o.name;
        engine::EventSystem* es = engine::EventSystem::Current();
        std::vector<engine::Selectable*> all = nav->ModalControls();
        ASSERT_FALSE(all.empty()) << o.name;
        // Breadth-first over the neighbours the navigator linked.
        std::vector<engine::Selectable*> seenList{all.front()}, queue{all.front()};
        while (!queue.empty()) {
            // Controls are taken from the back of the list. That affects the order of the visits,
            // not the set of controls reached in the end.
            engine::Selectable* s = queue.back();
            queue.pop_back();
            for (engine::Selectable* n : {s->FindSelectableOnUp(), s->FindSelectableOnDown(), s->FindSelectableOnLeft(),
                                          s->FindSelectableOnRight()})
                if (n && std::find(seenList.begin(), seenList.end(), n) == seenList.end()) {
                    seenList.push_back(n);
                    queue.push_back(n);
                }
        }
        // No control is entered twice in seenList, so equal sizes mean the links cover the panel;
        // a link leading out of it would make the count too high.
        EXPECT_EQ(seenList.size(), all.size()) << o.name << ": some control cannot be reached";
        for (engine::Selectable* s : all) EXPECT_TRUE(s->GetGameObject().ActiveInHierarchy());
        ASSERT_NE(es->GetCurrentSelectedGameObject(), nullptr) << o.name;
        if (o.closes) {
            // The panel is destroyed once it has closed: hold it by a checked reference from here on.
            const engine::WeakRef<engine::GameObject> panelObject(&p->GetGameObject());
            es->Cancel();
            Seconds(1.f);
            // Either outcome counts as closed: the object has been destroyed and the reference
            // gives null, or it still exists but is no longer the top modal.
            EXPECT_TRUE(!panelObject.Get() || nav->TopModal() != panelObject.Get()) << o.name << " closes on cancel";
        } else {
            ui.HidePanelNamed(o.name);
            Seconds(1.f);
        }
    }
}

}  // namespace

namespace {
// The last level is reached on its page by each device: arrows or the pad's cross move the selection to the
// page arrow and press it until the last page shows, then to the last level's card, which starts it; a
// finger taps the same controls.
TEST_F(PanelFlowTest, TheLastLevelIsReachedByKeyboardGamepadAndTouch) {
    enum class Device { Keyboard, Gamepad, Touch };
    // the stage itself is not under test: an empty scene stands for it
    if (!engine::SceneManager::IsRegistered(kStageSceneName))
        engine::SceneManager::Register(kStageSceneName, 90, [](engine::Scene&) {});
    engine::InputSystem& in = engine::InputSystem::Get();
    // The returned id names this pad in the button calls below.
    const int pad = in.InjectGamepadConnected();
    Frames(1);
    for (Device device : {Device::Keyboard, Device::Gamepad, Device::Touch}) {
        SCOPED_TRACE(testing::Message() << "device " << static_cast<int>(device));
        BrawnManager& b = BrawnManager::Instance();
        // Opens every level, so the last card can be started, while 5 brawns leave 4 after the
        // start is paid.
        b.SetLevels(ShellRules::LevelCount());
        b.SetBrawns(5);
        // Put back for each device, so that the 8 expected at the end cannot be left over from the
        // round before.
        b.tempLevelId = 1;
        LevelPanel* level = ui.ShowPanel<LevelPanel>();
        ASSERT_NE(level, nullptr);
        Seconds(1.2f);
        const size_t last = level->levelButtons.size() - 1;
        ASSERT_EQ(last + 1, 8u);
        engine::EventSystem* es = engine::EventSystem::Current();
        // The moves from the selection to a control, over the neighbours the navigator linked.
        auto pathTo = [es](engine::Selectable* target) {
            // Each entry holds a control and the moves that lead to it: 0 up, 1 down, 2 left, 3
            // right. Down and then right is {1, 3}.
            std::vector<std::pair<engine::Selectable*, std::vector<int>>> queue;
            std::vector<engine::Selectable*> seen;
            engine::GameObject* cur = es->GetCurrentSelectedGameObject();
            engine::Selectable* from = cur ? cur->GetComponent<engine::Selectable>() : nullptr;
            // A lone -1 means there is no path; an empty list means the target is already
            // selected.
            if (!from) return std::vector<int>{-1};
            queue.push_back({from, {}});
            seen.push_back(from);
            // Walked by index without removing entries, since the loop appends to the vector it is
            // reading. First in, first out makes the path found a shortest one.
            for (size_t i = 0; i < queue.size(); ++i) {
                // Copied, not referenced: the push_back below may move the vector's storage, and
                // moves is still needed after it.
                auto [s, moves] = queue[i];
                if (s == target) return moves;
                engine::Selectable* next[] = {s->FindSelectableOnUp(), s->FindSelectableOnDown(),
                                              s->FindSelectableOnLeft(), s->FindSelectableOnRight()};
                for (int d = 0; d < 4; ++d)
                    if (next[d] && std::find(seen.begin(), seen.end(), next[d]) == seen.end()) {
                        seen.push_back(next[d]);
                        std::vector<int> m = moves;
                        m.push_back(d);
                        queue.push_back({next[d], m});
                    }
            }
            return std::vector<int>{-1};
        };
        // A failed ASSERT leaves just this lambda, so the callers check HasFatalFailure() after
        // each call.
        auto go = [&](engine::Selectable* target) {
            if (device == Device::Touch) {
                const glm::vec2 at = Centre(*target);
                // The finger's id must be the same for down and up, or the two would not form one
                // tap.
                in.InjectTouchDown(7, at);
                Frames(1);
                in.InjectTouchUp(7, at);
                Frames(2);
                return;
            }
            const std::vector<int> moves = pathTo(target);
            ASSERT_TRUE(moves.empty() || moves.front() >= 0) << "cannot be reached from the selection";
            // In the same order as the directions in pathTo(), because a move is used as the index
            // into both arrays.
            const engine::Key keys[] = {engine::Key::UpArrow, engine::Key::DownArrow, engine::Key::LeftArrow,
                                        engine::Key::RightArrow};
            const engine::GamepadButton cross[] = {engine::GamepadButton::DpadUp, engine::GamepadButton::DpadDown,
                                                   engine::GamepadButton::DpadLeft, engine::GamepadButton::DpadRight};
            auto tap = [&](engine::Key key, engine::GamepadButton button) {
                if (device == Device::Keyboard) {
                    in.InjectKey(key, true);
                    // Press and release fall on different frames, so the input system sees the key
                    // go down before it comes up.
                    Frames(1);
                    in.InjectKey(key, false);
                } else {
                    in.InjectGamepadButton(pad, button, true);
                    Frames(1);
                    in.InjectGamepadButton(pad, button, false);
                }
                Frames(2);
            };
            for (int d : moves) tap(keys[d], cross[d]);
            // Checked before confirming, since the confirming key acts on whatever is selected at
            // that moment.
            ASSERT_EQ(es->GetCurrentSelectedGameObject(), &target->GetGameObject());
            tap(engine::Key::Enter, engine::GamepadButton::South);
        };
        while (level->pageIndex != static_cast<int>(level->pages.size()) - 1) {
            const int before = level->pageIndex;
            go(level->nextBtn);
            if (HasFatalFailure()) return;
            // Besides checking the arrow, this ends the loop when a press has no effect; without
            // it the loop would run for ever.
            ASSERT_NE(level->pageIndex, before) << "the page arrow turns the page";
            Seconds(0.5f);
        }
        EXPECT_TRUE(level->pages.back()->ActiveSelf());
        go(level->levelButtons[last]);
        if (HasFatalFailure()) return;
        // Index 7 on the panel is level 8.
        EXPECT_EQ(b.tempLevelId, 8);
        EXPECT_EQ(b.Brawns(), 4) << "the start is paid";
        // Time for the loading scene to run and hand over to the stage scene, which is empty
        // unless it was registered before.
        Seconds(3);
        EXPECT_EQ(ActiveScene(), kStageSceneName);
        // The panel is hidden by name so that the next device starts from a newly opened one on
        // its own page.
        ui.HidePanelNamed(LevelPanel::kPanelName);
        Seconds(1.2f);
    }
}

TEST_F(PanelFlowTest, ATouchTapStartsALevel) {
    LevelPanel* level = ui.ShowPanel<LevelPanel>();
    Seconds(1.2f);
    engine::InputSystem& in = engine::InputSystem::Get();
    const glm::vec2 at = Centre(*level->levelButtons[0]);
    in.InjectTouchDown(42, at);
    Frames(1);
    in.InjectTouchUp(42, at);
    Frames(1);
    // One brawn of the 10 is gone, which shows that the tap reached the button and started the
    // level.
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 9);
}
}  // namespace

namespace {
// The game's own failed-stage screen: the revive is offered once, only with the permanent upgrade.
TEST_F(PanelFlowTest, GameFailedScreenOffersTheReviveOnceWithTheUpgrade) {
    // The screen is put together by hand here, with the parts the component needs: a canvas, two
    // buttons and a stage.
    engine::RectTransform& root = engine::RectTransform::Create("FailedScreen", nullptr);
    root.GetGameObject().AddComponent<engine::Canvas>();
    auto makeButton = [&root](const char* name) {
        engine::RectTransform& r = engine::RectTransform::Create(name, &root);
        r.SetSizeDelta({200, 200});
        auto* img = r.GetGameObject().AddComponent<engine::UIImage>();
        auto* b = r.GetGameObject().AddComponent<engine::Button>();
        b->SetTargetGraphic(img);
        return b;
    };
    auto* screen = root.GetGameObject().AddComponent<StageFailedScreen>();
    screen->reviveButton = makeButton("Revive");
    screen->exitButton = makeButton("Exit");
    // Both buttons are 200 high and start at the same place; moving one down by 300 leaves a gap
    // of 100 between them.
    screen->exitButton->GetTransform().SetLocalPosition({0, -300, 0});
    int revived = 0;
    screen->stage = MakeStage(revived);
    bool owned = false;
    // A static hook that refers to a local variable, so it must be cleared before the test
    // returns.
    StageFailedScreen::reviveOwned = [&owned] { return owned; };

    screen->Show();
    EXPECT_FALSE(screen->reviveButton->GetGameObject().ActiveSelf()) << "no upgrade, no revive";
    EXPECT_TRUE(screen->exitButton->IsSelected());
    // The hook reads the variable when asked, so the next Show() sees the change without being set
    // up again.
    owned = true;
    screen->Show();
    ASSERT_TRUE(screen->reviveButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->reviveButton->IsSelected());
    screen->reviveButton->Press();
    Seconds(0.5f);
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(root.GetGameObject().ActiveSelf());
    // The upgrade is still owned here, so the hidden button can come just from the revive having
    // been used.
    screen->Show();
    EXPECT_FALSE(screen->reviveButton->GetGameObject().ActiveSelf()) << "one revive per stage";
    StageFailedScreen::reviveOwned = nullptr;
}
}  // namespace

namespace {
// Both result panels show the run that ended - the character played, the time, kills and coins - in the
// current language, above the buttons each panel offers.
TEST_F(PanelFlowTest, ResultPanelsShowTheCharacterPlayedAndTheRunInBothLanguages) {
    int revived = 0;
    FakeStageRun* stage = MakeStage(revived);
    // The time of 125.4 s must read "02:05": two full minutes, five seconds, and the fraction
    // dropped.
    stage->run = StageRunSummary{"portraits/witch", "女巫", "Witch", 125.4, 37, 240};
    // Finds a value's label through the layout: the value and an object named "Caption" share one
    // parent cell.
    auto caption = [](engine::UIText* value) {
        engine::Transform* cell = value->GetTransform().GetParent();
        return cell->Find("Caption")->GetGameObject().GetComponent<engine::UIText>()->GetText();
    };
    for (const bool chinese : {false, true}) {
        // The language is chosen once per run: start a run's language manager anew with the choice.
        LanguageManager::ResetForTests();
        // The override has to be in place before the new manager is created below, because that is
        // when the language is chosen.
        LanguageManager::SetOverride(chinese ? Language::Chinese : Language::English);
        engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
        ASSERT_EQ(LanguageManager::IsChinese(), chinese);
        for (const bool won : {true, false}) {
            SCOPED_TRACE(std::string(chinese ? "Chinese " : "English ") + (won ? "win" : "lost"));
            GameSceneShell::ShowResult(won, stage);
            ShellPanel* panel = won ? static_cast<ShellPanel*>(ui.FindPanel<WinPanel>()) : ui.FindPanel<LostPanel>();
            ASSERT_NE(panel, nullptr);
            Seconds(1.2f);
            // Each panel has a run member of its own, not one in the common base, so the panel is
            // cast back to its type to reach it.
            const RunSummaryParts& run = won ? static_cast<WinPanel*>(panel)->run : static_cast<LostPanel*>(panel)->run;
            ASSERT_NE(run.hero, nullptr);
            EXPECT_TRUE(run.hero->GetGameObject().ActiveInHierarchy());
            EXPECT_EQ(run.hero->GetSprite(), engine::Atlas::Find("portraits/witch")) << "the character played";
            EXPECT_EQ(run.heroName->GetText(), chinese ? "女巫" : "Witch");
            EXPECT_EQ(run.timeText->GetText(), "02:05");
            EXPECT_EQ(run.killsText->GetText(), "37");
            EXPECT_EQ(run.coinsText->GetText(), "+240");
            EXPECT_EQ(caption(run.timeText), chinese ? "时间" : "Time");
            EXPECT_EQ(caption(run.killsText), chinese ? "击败" : "Kills");
            EXPECT_EQ(caption(run.coinsText), chinese ? "金币" : "Coins");
            // The next button is left out, since it depends on which levels are unlocked.
            std::vector<engine::Button*> buttons;
            if (won) {
                auto* w = static_cast<WinPanel*>(panel);
                buttons = {w->restartBtn, w->homeBtn};
            } else {
                auto* l = static_cast<LostPanel*>(panel);
                buttons = {l->reviveBtn, l->restartBtn, l->homeBtn};
            }
            for (engine::Button* b : buttons) {
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(b->GetGameObject().ActiveInHierarchy());
                EXPECT_TRUE(b->IsInteractable());
            }
            // Hidden before the next round, so the following ShowResult() builds its texts in the
            // language then in force.
            ui.HidePanelNamed(won ? WinPanel::kPanelName : LostPanel::kPanelName);
            Seconds(1.f);
        }
    }
    // Nothing known of the run (no stage, as in the gallery): no picture rather than a wrong one, and zeros.
    LostPanel* lost = ui.ShowPanel<LostPanel>();
    Seconds(1.2f);
    // The picture's object still exists and is just switched off, so it can be asked for its
    // state.
    EXPECT_FALSE(lost->run.hero->GetGameObject().ActiveSelf());
    EXPECT_EQ(lost->run.timeText->GetText(), "00:00");
    EXPECT_EQ(lost->run.killsText->GetText(), "0");
    EXPECT_EQ(lost->run.coinsText->GetText(), "+0");
    // Clears the language choice made above so that it does not carry over into later tests.
    LanguageManager::ResetForTests();
}
}  // namespace
