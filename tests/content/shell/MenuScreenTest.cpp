// The game's own menu screen: the lobby's stage choice and locks, its play and continue, the windows
// reached from it (one open at a time), buying characters and upgrade levels with gold, the two-column
// navigation, the toggles and the screen fitting.
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "game/flow/StageSave.h"
#include "game/flow/StagesDatabase.h"
#include "game/player/CharactersDatabase.h"
#include "game/player/CharactersSave.h"
#include "game/save/CurrencySave.h"
#include "game/save/ISaveManager.h"
#include "game/save/UpgradesManager.h"
#include "game/services/IAudioManager.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/ui/MenuWindows.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"

namespace {

using namespace nf;

// Each test fills the save objects, builds the whole menu and drives it through its buttons and
// handlers, then checks both the widgets and the saves behind them. The stage record and the gold
// held by the fixture are the shared objects from the save manager, so a purchase or stage change
// made by the menu shows up in them without a reload. What the first display should depend on has
// to be in the record before Build runs, while gold may be deposited later because the open
// windows react to it.
class MenuScreenTest : public paneltest::PanelTest {
protected:
    // The base fixture goes first, then the content, and only then are the saves fetched. A failed
    // ASSERT here keeps googletest from running the test body, so the tests use both pointers
    // unchecked.
    void SetUp() override {
        PanelTest::SetUp();
        RegisterGameContent();
        record = ShellRules::StageRecord();
        ASSERT_NE(record, nullptr);
        gold = GameController::SaveManager()->GetSave<CurrencySave>("gold");
        ASSERT_NE(gold, nullptr);
    }
    // Runs three frames after building so that the tests read a menu that has already been
    // updated.
    MainMenuScreenBehavior* Build() {
        MainMenuScreenBehavior* m = BuildMenuScreen();
        Frames(3);
        return m;
    }
    // Reads the object's own active flag, not its parents', so a button inside a closed window can
    // still count as open. A null component counts as closed.
    static bool Open(engine::Component* c) { return c && c->GetGameObject().ActiveSelf(); }
    std::shared_ptr<StageSave> record;
    std::shared_ptr<CurrencySave> gold;
};

TEST_F(MenuScreenTest, TheLobbyShowsTheReachedStageLocksThoseBeyondAndHidesTheArrowsAtTheEnds) {
    // Stage ids start at 0, so reaching id 1 leaves stages 0 and 1 playable and makes id 2 the
    // first locked one.
    record->SetMaxReachedStageId(1);
    MainMenuScreenBehavior* menu = Build();
    LobbyWindowBehavior* lobby = menu->lobbyWindow;
    EXPECT_EQ(record->SelectedStageId(), 1) << "the highest reached stage is shown";
    EXPECT_TRUE(lobby->playButton->GetInteractable());
    EXPECT_FALSE(lobby->lockImage->ActiveSelf());
    EXPECT_TRUE(Open(lobby->leftButton));
    Click(*lobby->rightButton);
    EXPECT_EQ(record->SelectedStageId(), 2);
    EXPECT_TRUE(lobby->lockImage->ActiveSelf()) << "past the highest reached: locked";
    EXPECT_FALSE(lobby->playButton->GetInteractable());
    while (Open(lobby->rightButton)) lobby->OnRight();
    // The loop above ends only when the right arrow hides, which has to happen on the last id, one
    // below the count.
    EXPECT_EQ(record->SelectedStageId(), lobby->stagesDatabase->StagesCount() - 1);
    while (Open(lobby->leftButton)) lobby->OnLeft();
    EXPECT_EQ(record->SelectedStageId(), 0);
    EXPECT_FALSE(Open(lobby->leftButton));
    // The label counts from 1, so id 0 is shown as stage 1.
    EXPECT_EQ(lobby->stageNumberLabel->GetText(), TrFormat("lobby.stage"_txt, 1));
}

TEST_F(MenuScreenTest, PlayStartsAFreshRunOfTheShownStage) {
    record->SetMaxReachedStageId(1);
    // Leftovers of an earlier run: if play kept them, the time and level checks below would read
    // 77 and 5 instead of 0.
    record->SetTime(77);
    record->SetXPLEVEL(5);
    MainMenuScreenBehavior* menu = Build();
    Click(*menu->lobbyWindow->playButton);
    EXPECT_TRUE(record->IsPlaying());
    EXPECT_TRUE(record->ResetStageData());
    EXPECT_EQ(record->Time(), 0.f);
    EXPECT_EQ(record->XPLEVEL(), 0);
    // The level id counts from 1 while the record counts from 0, so selected stage 1 becomes level
    // 2.
    EXPECT_EQ(BrawnManager::Instance().tempLevelId, 2) << "the lobby's own stage is played";
    // The scene change is not expected at once; the game runs for a second before the active scene
    // is read.
    Seconds(1.f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->GetName(), "GameScene");
}

TEST_F(MenuScreenTest, AnInterruptedStageIsOfferedAtTheFirstMenuAndContinuesOrIsDiscarded) {
    // The playing flag must be set before Build, since the offer to continue is decided when the
    // menu first appears.
    record->SetIsPlaying(true);
    record->SetSelectedStageId(0);
    record->SetTime(31);
    MainMenuScreenBehavior* menu = Build();
    LobbyWindowBehavior* lobby = menu->lobbyWindow;
    ASSERT_TRUE(lobby->ContinueShown());
    Click(*lobby->cancelButton);
    // Leaves the popup time to close before its state is read.
    Seconds(0.5f);
    EXPECT_FALSE(lobby->ContinueShown());
    EXPECT_FALSE(record->IsPlaying());
    EXPECT_FALSE(Open(lobby->contituePopupRect));
}

TEST_F(MenuScreenTest, OneWindowAtATimeAndBackReturnsToTheLobby) {
    MainMenuScreenBehavior* menu = Build();
    // The bools add up as integers, so a sum of 1 means exactly one of the four windows is open.
    auto openCount = [menu] {
        return Open(menu->lobbyWindow) + Open(menu->charactersWindow) + Open(menu->upgradesWindow) +
               Open(menu->settingsWindow);
    };
    EXPECT_EQ(openCount(), 1);
    struct Step {
        // A pointer to member, applied to the lobby at each step, lets one loop press a different
        // lobby button each time.
        engine::Button* LobbyWindowBehavior::*button;
        engine::Component* window;
        engine::Button* back;
    };
    const Step steps[] = {{&LobbyWindowBehavior::charactersButton, menu->charactersWindow, menu->charactersWindow->backButton},
                          {&LobbyWindowBehavior::upgradesButton, menu->upgradesWindow, menu->upgradesWindow->backButton},
                          {&LobbyWindowBehavior::settingsButton, menu->settingsWindow, menu->settingsWindow->backButton}};
    // Each pass must end in the lobby, because the next one starts by clicking a lobby button.
    for (const Step& s : steps) {
        Click(*(menu->lobbyWindow->*s.button));
        Frames(2);
        EXPECT_TRUE(Open(s.window));
        EXPECT_FALSE(Open(menu->lobbyWindow));
        EXPECT_EQ(openCount(), 1);
        Click(*s.back);
        Frames(2);
        EXPECT_TRUE(Open(menu->lobbyWindow));
        EXPECT_EQ(openCount(), 1);
    }
    // The settings window is closed by now, but Open looks only at the button's own flag, so the
    // button itself must be switched off for this to hold.
    EXPECT_FALSE(Open(menu->settingsWindow->exitButton)) << "the exit button is hidden";
}

TEST_F(MenuScreenTest, ACharacterIsBoughtOnceThenOnlySelectedAndNavigationEndsOnBack) {
    MainMenuScreenBehavior* menu = Build();
    CharactersWindowBehavior* w = menu->charactersWindow;
    menu->lobbyWindow->charactersButton->Press();
    Frames(3);
    ASSERT_GE(w->items.size(), 2u);
    CharacterItemBehavior* second = w->items[1];
    const int cost = second->Data()->Cost();
    ASSERT_GT(cost, 0);
    EXPECT_FALSE(second->upgradeButton->GetInteractable()) << "no gold, no purchase";
    // The 10 left over after the price is what the later checks look for: any further charge would
    // change it.
    gold->Deposit(cost + 10);
    EXPECT_TRUE(second->upgradeButton->GetInteractable()) << "a gold change redraws the items";
    second->upgradeButton->Press();
    EXPECT_EQ(gold->Amount(), 10);
    auto characters = GameController::SaveManager()->GetSave<CharactersSave>("Characters");
    EXPECT_TRUE(characters->HasCharacterBeenBought(1));
    EXPECT_EQ(characters->SelectedCharacterId(), 1);
    EXPECT_FALSE(second->upgradeButton->GetInteractable()) << "selected";
    // Choosing the first character moves the selection away, so the click on the second is a real
    // change of selection on one already bought.
    w->items[0]->upgradeButton->Press();
    second->OnClick();
    EXPECT_EQ(gold->Amount(), 10) << "the second click only selects";

    // Down from the last item leads to the back button and up from there returns to that item, so
    // keyboard and gamepad players can leave the list and come back.
    const std::vector<engine::Button*> buttons = w->ItemButtons();
    EXPECT_EQ(buttons.back()->navigation.selectOnDown.Get(), w->backButton);
    EXPECT_EQ(w->backButton->navigation.selectOnUp.Get(), buttons.back());
    EXPECT_EQ(buttons[0]->navigation.selectOnRight.Get(), buttons[1]);
}

TEST_F(MenuScreenTest, AnUpgradeShowsItsLevelsAndPriceAndBuyingDisablesWhatIsNoLongerAffordable) {
    MainMenuScreenBehavior* menu = Build();
    UpgradesWindowBehavior* w = menu->upgradesWindow;
    menu->lobbyWindow->upgradesButton->Press();
    Frames(3);
    ASSERT_FALSE(w->items.empty()) << "the upgrades catalogue";
    UpgradeItemBehavior* item = w->items[0];
    const UpgradeData* data = item->Data();
    const int n = data->LevelsCount();
    ASSERT_GE(n, 2);
    // With nothing bought the label already reads level 1, and the price shown is that of level
    // index 0.
    EXPECT_EQ(item->levelLabel->GetText(), TrFormat("lobby.level"_txt, 1));
    EXPECT_EQ(item->costLabel->GetText(), std::to_string(data->GetLevel(0)->Cost()));
    // The sum of all level prices is deposited, so the purchases below end at exactly zero gold.
    int total = 0;
    for (int i = 0; i < n; ++i) total += data->GetLevel(i)->Cost();
    gold->Deposit(total);
    // Buys all but the last level: with 3 levels, two presses take indexes 0 and 1 and leave index
    // 2 on offer.
    for (int i = 0; i < n - 1; ++i) item->upgradeButton->Press();
    EXPECT_EQ(item->levelLabel->GetText(), Tr("lobby.max_level"_txt)) << "already while the last level is offered";
    EXPECT_EQ(item->costLabel->GetText(), std::to_string(data->GetLevel(n - 1)->Cost()));
    // The gold left equals the price, so having exactly enough must count as affordable.
    EXPECT_TRUE(item->upgradeButton->GetInteractable());
    // What is left pays exactly the last level: every other item becomes unaffordable at once.
    item->upgradeButton->Press();
    EXPECT_EQ(gold->Amount(), 0);
    EXPECT_FALSE(item->upgradeButton->GetInteractable());
    EXPECT_TRUE(item->upgradedLabel->ActiveSelf());
    for (UpgradeItemBehavior* other : w->items) EXPECT_FALSE(other->upgradeButton->GetInteractable());
    // The stored level is an index from 0, so n purchases end at n - 1.
    EXPECT_EQ(UpgradesManager::Instance()->GetUpgradeLevel(data->GetUpgradeType()), n - 1);
}

TEST_F(MenuScreenTest, TogglesApplyTheirValueAndTheScreenIsFitted) {
    MainMenuScreenBehavior* menu = Build();
    SettingsWindowBehavior* s = menu->settingsWindow;
    IAudioManager* audio = GameController::AudioManager();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(s->soundToggle->IsOn(), audio->SoundVolume() != 0);
    s->soundToggle->toggleButton->Press();
    EXPECT_EQ(audio->SoundVolume() != 0, s->soundToggle->IsOn());
    // Setting the toggle directly must also reach the audio manager, giving full volume whichever
    // state the press left behind.
    s->soundToggle->SetToggle(true);
    EXPECT_EQ(audio->SoundVolume(), 1.f);

    struct Case {
        glm::vec2 screen;
        bool wide;
    };
    // Width over height decides these cases: 1080 / 2160 = 0.5 is not wide, 1080 / 1920 = 0.5625
    // is, so the limit lies between them.
    for (const Case c : {Case{{1080, 2160}, false}, Case{{1080, 1920}, true}, Case{{1920, 1080}, true},
                         Case{{1080, 2400}, false}}) {
        engine::UIScreen::SetSizeOverride(c.screen);
        EXPECT_EQ(ScalerHelper::IsWideScreen(), c.wide) << c.screen.x << "x" << c.screen.y;
    }
    engine::UIScreen::SetSizeOverride({1080, 2400});
    // Given as x, y, width, height: 40 pixels are cut from each side and 100 from both bottom and
    // top, as 100 + 2200 = 2300 of 2400.
    engine::UIScreen::SetSafeAreaOverride({40, 100, 1000, 2200});
    auto* area = engine::GameObject::Create("Area")->AddComponent<SafeAreaManager>();
    engine::RectTransform& r = engine::RectTransform::Of(*engine::GameObject::Create("R"));
    // The null entry checks that Apply drops it from the list instead of using it, leaving one
    // screen.
    area->screens = {&r, nullptr};
    area->Apply();
    EXPECT_EQ(area->screens.size(), 1u);
    // The side insets are ignored, otherwise this would be 40 / 1080, about 0.037; only the
    // vertical anchors follow the safe area.
    EXPECT_NEAR(r.GetAnchorMin().x, 0.f, 1e-5f) << "widened to the full width";
    EXPECT_NEAR(r.GetAnchorMax().x, 1.f, 1e-5f);
    EXPECT_NEAR(r.GetAnchorMin().y, 100.f / 2400.f, 1e-5f);
    EXPECT_NEAR(r.GetAnchorMax().y, 2300.f / 2400.f, 1e-5f);
}

}  // namespace
