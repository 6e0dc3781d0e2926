// The windows that interrupt a stage, on the real in-stage screen: level-up offers one after the other
// (two level-ups before a choice), the cards for touch, keys and gamepads, the weapon choice, chests of
// each tier animating while the game is paused (and one that can grant nothing), skipping, the game's
// own pause window and the shell's pause panel - every one of them pausing and releasing through the
// pause service.
#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "../../content/shell/ModalLayoutCheck.h"
#include "../abilities/AbilityFixture.h"
#include "HudFixture.h"
#include "content/shell/ShellContent.h"
#include "content/ui/SelectionHighlights.h"
#include "content/templates/AbilityTemplates.h"
#include "content/ui/StageWindows.h"
#include "game/abilities/AbilityManager.h"
#include "game/player/CharactersDatabase.h"
#include "game/progression/ExperienceData.h"
#include "game/progression/ExperienceManager.h"
#include "game/services/BKMusic.h"
#include "game/services/IAudioManager.h"
#include "game/shell/AdShow.h"
#include "platform/ui/Graphic.h"
#include "game/services/IVibrationManager.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/panels/PausePanel.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/SmallPanels.h"
#include "game/stage/StageController.h"
#include "game/ui/AbilitiesWindow.h"
#include "game/ui/AbilityCard.h"
#include "game/ui/BackgroundTintUI.h"
#include "game/ui/ChestWindow.h"
#include "game/ui/ChestWindowLine.h"
#include "game/ui/HighlightableButtonUI.h"
#include "game/ui/HighlightsParentBehavior.h"
#include "game/ui/GamePanel.h"
#include "game/ui/PauseWindow.h"
#include "game/ui/WorldSpaceTextManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Selectable.h"

using namespace nf;
using T = AbilityType;

namespace {

// Stands in for the audio manager so that no sound plays: every play call returns null, and the
// volumes are plain fields that the tests read back after a toggle has changed them.
class FakeAudio final : public IAudioManager {
public:
    AudioDatabase* GetAudioDatabase() override { return nullptr; }
    float SoundVolume() const override { return sound; }
    void SetSoundVolume(float v) override { sound = v; }
    float MusicVolume() const override { return music; }
    void SetMusicVolume(float v) override { music = v; }
    engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>&, float, float) override { return nullptr; }
    engine::AudioSource* PlaySound(int, float, float) override { return nullptr; }
    engine::AudioSource* PlaySound(const AudioClipData&, float, float) override { return nullptr; }
    engine::AudioSource* PlayMusic(const AudioClipData&) override { return nullptr; }
    // Sound starts at a partial volume on purpose. It shows that any value above 0 counts as on,
    // and that switching off and on again gives 1 rather than bringing 0.4 back.
    float sound = 0.4f, music = 1;
};

// Vibrate does nothing; only the enabled flag matters here, because the pause window reads and
// writes it through its toggle.
class FakeVibration final : public IVibrationManager {
public:
    void Vibrate(float, float) override {}
    bool IsVibrationEnabled() const override { return enabled; }
    void SetIsVibrationEnabled(bool e) override { enabled = e; }
    bool enabled = true;
};

class StageWindowsTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        RegisterAbilityContent();
        RegisterStageWindows();
        engine::Resources::Put<engine::Template>(
            abilitytest::kProbeTemplate, std::make_shared<engine::Template>("Probe", [](engine::GameObject& root) {
                root.AddComponent<abilitytest::ProbeAbilityBehavior>();
            }));
        GameController::RegisterAudioManager(&audio);
        GameController::RegisterVibrationManager(&vibration);
        record->SetResetStageData(true);
        BrawnManager::Instance().SetCoins(500);
    }
    void TearDown() override {
        engine::Resources::Unregister(abilitytest::kProbeTemplate);
        HudTest::TearDown();
    }

    // The wand (the shipped entry) and probes: two actives, two passives, an evolution of the fireball.
    static std::shared_ptr<AbilitiesDatabase> Database(bool withEndgame = true) {
        auto db = std::make_shared<AbilitiesDatabase>();
        // The wand is the real shared entry, not a copy; the others are probes. It is also the
        // only weapon in this database, which the weapon choice test relies on when it expects a
        // single card.
        db->abilities.push_back(AbilitiesDatabase::LoadShared()->GetAbility(T::WoodenWand));
        db->abilities.push_back(abilitytest::MakeProbe(T::Fireball, 4));
        db->abilities.push_back(abilitytest::MakeProbe(T::Boomerang, 4));
        db->abilities.push_back(abilitytest::MakeProbe(T::Damage, 4, false));
        db->abilities.push_back(abilitytest::MakeProbe(T::Magnet, 4, false));
        if (withEndgame) {
            auto heal = abilitytest::MakeProbe(T::HealEndgame, 1, false);
            heal->isEndgameAbility = true;
            db->abilities.push_back(heal);
        }
        return db;
    }

    // Screen, experience and the ability manager of a fresh run with the wand.
    void StartStage(std::shared_ptr<AbilitiesDatabase> db = nullptr, bool startingAbility = true) {
        parts = BuildScreen();
        xp = engine::GameObject::Create("Experience")
                 ->AddComponent<ExperienceManager>(
                     std::make_shared<ExperienceData>(std::vector<ExperienceDataLevel>{{1.2f, 10}}));
        xp->Init();
        engine::GameObject* go = engine::GameObject::Create("Stage Controller", nullptr, false);
        manager = go->AddComponent<AbilityManager>();
        manager->abilitiesDatabase = db ? db : Database();
        go->SetActive(true);
        progression.manager = manager;  // the stage answers chests and offers with its ability manager
        xp->stage = &progression;
        CharacterData character;
        character.hasStartingAbility = startingAbility;
        character.startingAbility = static_cast<int32_t>(T::WoodenWand);
        manager->Init(nullptr, &character);
        Frames(1);
    }
    AbilitiesWindowBehavior* Window() const { return dynamic_cast<AbilitiesWindowBehavior*>(parts.screen->abilitiesWindow); }
    ChestWindowBehavior* Chest() const { return dynamic_cast<ChestWindowBehavior*>(parts.screen->chestWindow); }
    PauseWindowBehavior* PauseWin() const { return dynamic_cast<PauseWindowBehavior*>(parts.screen->pauseWindow); }
    static engine::GameObject* Selected() {
        engine::EventSystem* es = engine::EventSystem::Current();
        return es ? es->GetCurrentSelectedGameObject() : nullptr;
    }
    static bool Paused() { return engine::PauseService::IsPaused() && engine::Time::GetTimeScale() == 0; }
    // The language chosen at start, as a --lang run chooses it once the stage is already built.
    static void ChooseLanguage(Language l) {
        LanguageManager::ResetForTests();
        LanguageManager::SetOverride(l);
        engine::GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
        LanguageManager::ChangLanguge();
    }

    // Every control and text under `root` lies in the safe area and clear of the banner (when shown),
    // controls are big enough to touch and never overlap one another.
    static void CheckModal(engine::Transform& root, const layoutcheck::Screen& screen, const std::string& at,
                           bool withControls = true) {
        using layoutcheck::Box;
        using layoutcheck::BoxOf;
        const Box safe = layoutcheck::SafeBox(screen);
        Box banner{};
        const bool bannerShown = layoutcheck::BannerBox(banner);
        std::vector<engine::Selectable*> controls;
        layoutcheck::Collect(root, controls);
        EXPECT_EQ(controls.empty(), !withControls) << at;
        for (size_t i = 0; i < controls.size(); ++i) {
            const Box b = BoxOf(*controls[i]);
            const std::string name = controls[i]->GetGameObject().GetName();
            EXPECT_TRUE(b.Inside(safe)) << at << ": control " << name << " leaves the safe area";
            if (bannerShown) {
                EXPECT_LE(b.Overlap(banner), 1.f) << at << ": control " << name << " lies under the banner";
            }
            engine::RectTransform& rt = engine::RectTransform::Of(controls[i]->GetGameObject());
            EXPECT_GE(std::min(rt.GetWidth(), rt.GetHeight()), 120.f - 0.5f)
                << at << ": control " << name << " too small";
            for (size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_LE(b.Overlap(BoxOf(*controls[j])), 1.f)
                    << at << ": " << name << " and " << controls[j]->GetGameObject().GetName() << " overlap";
        }
        std::vector<engine::UIText*> texts;
        layoutcheck::Collect(root, texts);
        for (engine::UIText* t : texts) {
            if (t->GetText().empty()) continue;
            const std::string name = t->GetGameObject().GetName() + " '" + t->GetText() + "'";
            EXPECT_TRUE(BoxOf(*t).Inside(safe)) << at << ": text " << name << " leaves the safe area";
            if (bannerShown) {
                EXPECT_LE(BoxOf(*t).Overlap(banner), 1.f) << at << ": text " << name << " lies under the banner";
            }
        }
    }
    int HeldLevels() const {
        int n = 0;
        for (T t : manager->GetAquiredAbilityTypes()) n += manager->GetAbilityLevel(t) + 1;
        return n;
    }

    FakeAudio audio;
    FakeVibration vibration;
    GameScreenParts parts;
    ExperienceManager* xp = nullptr;
    AbilityManager* manager = nullptr;
    abilitytest::ManagerProgression progression;
};

}  // namespace

TEST_F(StageWindowsTest, TwoLevelUpsBeforeAChoiceAreOfferedOneAfterTheOther) {
    StartStage();
    AbilitiesWindowBehavior* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Paused());

    // The two steps use 22 of the 25 XP and the 3 left over are not enough for a third, so exactly
    // two offers are expected and the level must end at 2.
    xp->AddXP(25);  // 10 for the first level, 12 for the second
    Frames(1);
    EXPECT_EQ(xp->Level(), 1);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(manager->IsOfferOpen());
    EXPECT_TRUE(Paused());
    // The level-up still waiting must not add a request of its own; a second one would keep the
    // game paused after the last choice.
    EXPECT_EQ(engine::PauseService::Count(), 1);
    ASSERT_EQ(window->Cards().size(), 3u);
    Frames(1);
    // The first card is the selection, ready for a tap, Enter or the gamepad's south button.
    EXPECT_EQ(Selected(), &window->Cards()[0]->Selectable()->GetGameObject());
    EXPECT_TRUE(window->Cards()[0]->Selectable()->IsInteractable());

    // The panel slides in on real time while nothing moves in game time.
    const float gameTime = engine::Time::GetTime();
    Frames(30);
    EXPECT_EQ(engine::Time::GetTime(), gameTime);
    EXPECT_EQ(xp->Level(), 1);  // the second level-up waits for the choice
    EXPECT_NEAR(window->panelRect->GetAnchoredPosition().y, window->PanelPosition().y, 0.01f);
    for (IAbilitiesIndicatorsList* l : parts.screen->abilitiesLists)
        EXPECT_TRUE(dynamic_cast<engine::Component*>(l)->GetGameObject().ActiveSelf());
    auto* activeList = dynamic_cast<AbilitiesIndicatorsListBehavior*>(parts.screen->abilitiesLists[0]);
    // The list shows one indicator per slot, empty slots included, so its size follows the
    // capacity and not the number of abilities held.
    ASSERT_EQ(activeList->Indicators().size(), static_cast<size_t>(manager->ActiveAbilitiesCapacity()));
    EXPECT_EQ(activeList->Indicators()[0]->levelText->GetText(), "1");  // the wand at level index 0

    const int before = HeldLevels();
    // Remembered before the tap, because the next offer can put other data on the same card.
    AbilityData* chosen = window->Cards()[0]->Data();
    // A tap at the card's centre goes through the pointer input, so it also proves that nothing
    // covers the card. The second choice below presses the button directly.
    Tap(CentreOf(*window->Cards()[0]->Selectable()));
    EXPECT_EQ(HeldLevels(), before + 1);
    // An index of 0 or more means the ability is held, whether the card offered a new one or an
    // upgrade.
    EXPECT_GE(manager->GetAbilityLevel(chosen->type), 0);
    EXPECT_TRUE(window->IsClosing());
    EXPECT_TRUE(Paused());  // until the panel is out

    Frames(22);
    // The second offer opened once the first window had closed, and pauses again.
    EXPECT_EQ(xp->Level(), 2);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(Paused());
    EXPECT_EQ(engine::PauseService::Count(), 1);
    Frames(2);
    window->Cards()[0]->Selectable()->GetGameObject().GetComponent<engine::Button>()->Press();
    Frames(25);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(manager->IsOfferOpen());
    EXPECT_FALSE(engine::PauseService::IsPaused());
    EXPECT_EQ(engine::Time::GetTimeScale(), 1);
    EXPECT_EQ(HeldLevels(), before + 2);
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(StageWindowsTest, KeysAndGamepadsMoveBetweenTheCardsAndOnlyTheFirstChoiceCounts) {
    StartStage();
    AbilitiesWindowBehavior* window = Window();
    // Reports a level change straight to the manager, without any XP, so exactly one offer opens.
    manager->OnXpLevelChanged(1);
    Frames(2);
    const auto& cards = window->Cards();
    ASSERT_EQ(cards.size(), 3u);
    for (size_t i = 0; i < cards.size(); ++i) {
        const engine::Navigation& nav = cards[i]->Selectable()->navigation;
        EXPECT_EQ(nav.mode, engine::Navigation::Mode::Explicit);
        // The links form a column without wrapping: with three cards, the first has nothing above,
        // the middle one links both ways and the last has nothing below.
        EXPECT_EQ(nav.selectOnUp.Get(), i > 0 ? cards[i - 1]->Selectable() : nullptr);
        EXPECT_EQ(nav.selectOnDown.Get(), i + 1 < cards.size() ? cards[i + 1]->Selectable() : nullptr);
        EXPECT_EQ(nav.selectOnLeft.Get(), nullptr);
        EXPECT_EQ(nav.selectOnRight.Get(), nullptr);
    }
    engine::EventSystem* es = engine::EventSystem::Current();
    es->Move(engine::MoveDirection::Up);  // nothing above the first card
    EXPECT_EQ(Selected(), &cards[0]->Selectable()->GetGameObject());
    es->Move(engine::MoveDirection::Down);
    // Two moves down from card 0 reach card 2.
    es->Move(engine::MoveDirection::Down);
    EXPECT_EQ(Selected(), &cards[2]->Selectable()->GetGameObject());

    // Going back to the touch stick and away again selects the first card.
    es->SetSelectedGameObject(nullptr);
    // The event carries the previous input type and then the new one. The selection was cleared
    // just before, so the window itself has to set it again.
    GameController::InputManager()->onInputChanged.Invoke(InputType::UIJoystick, InputType::Gamepad);
    EXPECT_EQ(Selected(), &cards[0]->Selectable()->GetGameObject());
    // Moves from card 0 to card 1, so that Submit below takes the second card and not the one
    // selected by default.
    es->Move(engine::MoveDirection::Down);

    AbilityData* second = cards[1]->Data();
    const int level = manager->GetAbilityLevel(second->type);
    const int before = HeldLevels();
    es->Submit();
    // Calls the handler directly, past any state of the button, so the refusal has to come from
    // the choice having been made already.
    cards[0]->OnAbilitySelected();  // a second click while the panel slides out
    // Holds for an upgrade (1 to 2) and for a new ability (-1 for not held, to 0).
    EXPECT_EQ(manager->GetAbilityLevel(second->type), level + 1);
    EXPECT_EQ(HeldLevels(), before + 1);
}

TEST_F(StageWindowsTest, ACharacterWithoutAStartingAbilityChoosesAWeapon) {
    StartStage(nullptr, /*startingAbility=*/false);
    AbilitiesWindowBehavior* window = Window();
    EXPECT_TRUE(manager->GetAquiredAbilityTypes().empty());
    // 20 frames at 60 per second are about 0.33 s, just past the delay after which the weapon
    // choice opens.
    Frames(20);  // 0.3 s of game time
    ASSERT_TRUE(window->IsOpen());
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(window->levelUpTextObject->ActiveSelf());
    EXPECT_TRUE(window->weaponSelectTextObject->ActiveSelf());
    ASSERT_EQ(window->Cards().size(), 1u);  // the database's only weapon
    EXPECT_EQ(window->Cards()[0]->Data()->type, T::WoodenWand);
    // The expected label is built by the same call the game uses, so the check does not depend on
    // which of the two languages is active.
    EXPECT_EQ(window->Cards()[0]->levelText->GetText(), AdShow::AdFanYi("新!", "NEW!"));
    Frames(1);
    window->Cards()[0]->Selectable()->GetGameObject().GetComponent<engine::Button>()->Press();
    Frames(25);
    EXPECT_EQ(manager->GetAquiredAbilityTypes(), std::vector<T>{T::WoodenWand});
    EXPECT_EQ(manager->GetAbilityLevel(T::WoodenWand), 0);
    EXPECT_FALSE(engine::PauseService::IsPaused());
}

TEST_F(StageWindowsTest, ChestsOfEachTierAnimateWhilePausedAndPayTheShownCoins) {
    StartStage();
    ChestWindowBehavior* chest = Chest();
    ASSERT_NE(chest, nullptr);
    struct Case {
        float chance5, chance3;
        int tier, lines;
    };
    // Chances of 1 and 0 take the randomness out: the tier 5 chance is decisive when it is 1, then
    // the tier 3 chance, and with both at 0 one line remains. The three chests share one stage, so
    // levels and coins are read afresh in each round.
    for (const Case& c : {Case{1, 1, 2, 5}, Case{0, 1, 1, 3}, Case{0, 0, 0, 1}}) {
        manager->chestChanceTier5 = c.chance5;
        manager->chestChanceTier3 = c.chance3;
        const int levels = HeldLevels();
        const int coins = BrawnManager::Instance().Coins();
        manager->ShowChest();  // what a chest pick-up calls
        EXPECT_EQ(HeldLevels(), levels + c.lines) << "granted at once, tier " << c.tier;
        ASSERT_TRUE(chest->IsOpen());
        EXPECT_TRUE(Paused());
        EXPECT_EQ(engine::PauseService::Count(), 1);  // the window's own request; the manager's is gone
        EXPECT_EQ(chest->TierId(), c.tier);
        // The reward is random within a band that moves up 50 per tier: 100 to 149 for tier 0, 150
        // to 199 for tier 1 and 200 to 249 for tier 2. The bands do not overlap, so a wrong tier
        // shows up here.
        EXPECT_GE(chest->CoinsReward(), 100 + 50 * c.tier);
        EXPECT_LE(chest->CoinsReward(), 149 + 50 * c.tier);
        int active = 0;
        for (ChestLineBehavior* l : chest->lines) active += l->GetGameObject().ActiveSelf();
        EXPECT_EQ(active, c.lines);
        EXPECT_EQ(Selected(), &chest->backgroundButton->GetGameObject());

        // The chest plays on real time at time scale 0: slide, "Open", shaking, opened.
        Frames(20);
        EXPECT_TRUE(chest->chestAnimator->IsInState("Shaking"));
        Frames(60);
        EXPECT_TRUE(chest->chestAnimator->IsInState("Opened"));
        EXPECT_TRUE(chest->lines[0]->IsScrolling());
        EXPECT_GT(chest->lines[0]->ImagesOnShow(), 0);
        Frames(120);  // 3.3 s in: counting
        EXPECT_GT(chest->ShownCoins(), 0);
        EXPECT_LT(chest->ShownCoins(), chest->CoinsReward());
        EXPECT_TRUE(chest->IsAnimationPlaying());
        EXPECT_EQ(engine::Time::GetTimeScale(), 0);
        // Runs to the end of the animation with a second to spare. The sum in brackets is its
        // length in seconds, times 60 for frames; 200 frames (20 + 60 + 120) have already run, and
        // 60 are added as margin. The length depends on the number of lines.
        Frames(static_cast<int>((chest->CountUpTime(c.lines) + 0.8f + 0.3f) * 60) - 200 + 60);
        EXPECT_FALSE(chest->IsAnimationPlaying());
        EXPECT_EQ(chest->ShownCoins(), chest->CoinsReward());
        for (int i = 0; i < c.lines; ++i) EXPECT_TRUE(chest->lines[static_cast<size_t>(i)]->IsStopped());
        ASSERT_TRUE(chest->takeButton->IsInteractable());
        EXPECT_EQ(Selected(), &chest->takeButton->GetGameObject());

        Tap(CentreOf(*chest->takeButton));
        // The window is still open and sliding at this point, so the reward must be guarded by the
        // first take and not by the window being closed.
        chest->TakeButton();  // a second take while it slides out pays nothing
        EXPECT_EQ(BrawnManager::Instance().Coins(), coins + chest->CoinsReward());
        EXPECT_TRUE(Paused());
        Frames(20);
        EXPECT_FALSE(chest->IsOpen());
        EXPECT_FALSE(engine::PauseService::IsPaused());
        EXPECT_FALSE(chest->backgroundButton->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(StageWindowsTest, SkippingShowsEverythingAtOnce) {
    StartStage();
    ChestWindowBehavior* chest = Chest();
    // Closed: out of sight below the screen.
    EXPECT_EQ(chest->windowRect->GetAnchoredPosition(), chest->closedPosition);
    glm::vec2 corners[4];
    chest->windowRect->GetScreenCorners(corners);
    // Corner 1 is the top left one and y grows upwards, so a negative value puts even the top edge
    // below the screen.
    EXPECT_LT(corners[1].y, 0.f);
    // Forces five lines, so the loop below can expect every line to show its ability.
    manager->chestChanceTier5 = 1;
    manager->ShowChest();
    // Only two frames in, the chest is still at the start of its animation, so whatever the checks
    // below find was put there by the skip.
    Frames(2);
    chest->backgroundButton->Press();
    EXPECT_FALSE(chest->IsAnimationPlaying());
    EXPECT_EQ(chest->ShownCoins(), chest->CoinsReward());
    for (ChestLineBehavior* l : chest->lines) {
        EXPECT_TRUE(l->IsStopped());
        EXPECT_EQ(l->ImagesOnShow(), 0);
        EXPECT_TRUE(l->abilityPreview->GetGameObject().ActiveSelf());
    }
    EXPECT_TRUE(chest->takeButton->IsInteractable());
    EXPECT_EQ(Selected(), &chest->takeButton->GetGameObject());
    // The animator changes state when it is updated, so the forced opening shows one frame after
    // the press.
    Frames(1);
    EXPECT_TRUE(chest->chestAnimator->IsInState("Opened"));  // "Force Open"
    const int coins = BrawnManager::Instance().Coins();
    chest->takeButton->Press();
    EXPECT_EQ(BrawnManager::Instance().Coins(), coins + chest->CoinsReward());
    Frames(20);
    EXPECT_FALSE(engine::PauseService::IsPaused());
}

TEST_F(StageWindowsTest, AChestThatCanGrantNothingPaysCoinsAndReleasesThePause) {
    auto db = std::make_shared<AbilitiesDatabase>();
    db->abilities.push_back(AbilitiesDatabase::LoadShared()->GetAbility(T::WoodenWand));
    StartStage(db);
    // Upgrades the wand to its last level index, LevelsCount() - 1. A refused upgrade ends the
    // loop too, so it cannot run forever; the assertion below then confirms that nothing is left
    // to grant.
    while (manager->UpgradeAbility(T::WoodenWand) &&
           manager->GetAbilityLevel(T::WoodenWand) < db->abilities[0]->LevelsCount() - 1) {
    }
    ASSERT_FALSE(manager->HasAvailableAbilities());
    ChestWindowBehavior* chest = Chest();
    const int levels = HeldLevels();
    const int coins = BrawnManager::Instance().Coins();
    manager->ShowChest();
    EXPECT_EQ(HeldLevels(), levels);
    ASSERT_TRUE(chest->IsOpen());
    for (ChestLineBehavior* l : chest->lines) EXPECT_FALSE(l->GetGameObject().ActiveSelf());
    EXPECT_EQ(chest->TierId(), 0);
    // Pressed in the order a player would: the first press skips the animation and makes the take
    // button usable, the second pays and closes.
    chest->backgroundButton->Press();
    chest->takeButton->Press();
    EXPECT_EQ(BrawnManager::Instance().Coins(), coins + chest->CoinsReward());
    Frames(20);
    EXPECT_FALSE(engine::PauseService::IsPaused());
    EXPECT_EQ(engine::Time::GetTimeScale(), 1);
}

TEST_F(StageWindowsTest, ThePauseWindowPausesSwitchesSettingsAndReleases) {
    StartStage();
    PauseWindowBehavior* window = PauseWin();
    ASSERT_NE(window, nullptr);
    parts.screen->PauseButtonClick();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(Paused());
    // The settings are detached while the window is open and must be attached again once it has
    // closed, as the last line checks.
    EXPECT_FALSE(parts.screen->SettingsAttached());
    Frames(1);
    EXPECT_EQ(Selected(), &window->soundToggle->GetGameObject());
    EXPECT_TRUE(window->soundToggle->GetIsOn());       // 0.4 is not off
    EXPECT_TRUE(window->vibrationToggle->GetIsOn());
    auto* list = dynamic_cast<AbilitiesIndicatorsListBehavior*>(window->pauseAbilitiesLists[0]);
    ASSERT_FALSE(list->Indicators().empty());
    EXPECT_EQ(list->Indicators()[0]->levelText->GetText(), "1");

    window->soundToggle->SetIsOn(false);
    EXPECT_EQ(audio.sound, 0);
    window->soundToggle->SetIsOn(true);
    EXPECT_EQ(audio.sound, 1);  // on means full, whatever it was
    window->musicToggle->SetIsOn(false);
    EXPECT_EQ(audio.music, 0);
    window->vibrationToggle->SetIsOn(false);
    EXPECT_FALSE(vibration.enabled);

    int started = 0, closed = 0;
    // The two counters tell the start of the slide apart from its end: the first event fires with
    // the press, the second only when the window is out, and the pause lasts until then.
    window->onStartedClosing.Subscribe([&] { ++started; });
    window->onClosed.Subscribe([&] { ++closed; });
    window->continueButton->Press();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(Paused());
    Frames(20);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(window->GetGameObject().ActiveSelf());
    EXPECT_FALSE(engine::PauseService::IsPaused());
    EXPECT_TRUE(parts.screen->SettingsAttached());
}

TEST_F(StageWindowsTest, NoPauseOpensOverALevelUpAChestOrAnotherPause) {
    StartStage();
    PauseWindowBehavior* pause = PauseWin();
    UIManager& ui = UIManager::Instance();
    // Both ways to the pause: the in-stage screen's (Escape, the gamepad's start) and the game panel's button.
    auto tryToPause = [&] {
        parts.screen->PauseButtonClick();
        Panel()->PauseButtonPressed();
        Frames(1);
    };
    struct Holder {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
        bool pauseWindowOpen;  // the holder is the pause window itself
        bool pausePanelOpen;   // the holder is the shell's pause panel
    };
    const Holder holders[] = {
        {"level-up", [&] { xp->AddXP(10); },
         [&] { Window()->Cards()[0]->Selectable()->GetGameObject().GetComponent<engine::Button>()->Press(); }, false,
         false},
        {"chest", [&] { manager->ShowChest(); },
         [&] {
             Chest()->backgroundButton->Press();  // skip the animation
             Chest()->takeButton->Press();
         },
         false, false},
        {"pause window", [&] { parts.screen->PauseButtonClick(); }, [&] { pause->continueButton->Press(); }, true,
         false},
        {"pause panel", [&] { Panel()->PauseButtonPressed(); },
         [&] { ui.GetPanel<PausePanel>()->resumeBtn->Press(); }, false, true},
    };
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.name);
        h.open();
        Frames(2);
        ASSERT_TRUE(Paused());
        const int held = engine::PauseService::Count();
        tryToPause();
        tryToPause();
        EXPECT_EQ(pause->IsOpen(), h.pauseWindowOpen);
        EXPECT_EQ(ui.IsRegistered<PausePanel>(), h.pausePanelOpen);
        EXPECT_EQ(engine::PauseService::Count(), held) << "no pause request was added";
        h.close();
        Frames(40);
        ASSERT_FALSE(engine::PauseService::IsPaused()) << "the holder let go";
    }
    // Nothing held: the pause opens as usual.
    parts.screen->PauseButtonClick();
    EXPECT_TRUE(pause->IsOpen());
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(StageWindowsTest, TheShellPausePanelPausesAndRestartsOnlyWithStamina) {
    StartStage();
    Panel()->PauseButtonPressed();  // the game panel's pause button
    ASSERT_TRUE(UIManager::Instance().IsRegistered<PausePanel>());
    PausePanel* panel = UIManager::Instance().GetPanel<PausePanel>();
    EXPECT_TRUE(panel->HoldsPause());
    EXPECT_TRUE(Paused());
    Frames(1);

    // Resume hides (and destroys) the panel and lets the stage run on.
    panel->resumeBtn->Press();
    EXPECT_FALSE(engine::PauseService::IsPaused());
    Frames(40);
    EXPECT_FALSE(UIManager::Instance().IsRegistered<PausePanel>());

    // Restart without stamina: the stamina panel is offered and the stage stays paused behind it.
    BrawnManager::Instance().SetBrawns(0);
    RegisterSmallPanelTemplates();  // the stamina panel
    Panel()->PauseButtonPressed();
    panel = UIManager::Instance().GetPanel<PausePanel>();
    Frames(1);
    record->SetTime(93);
    record->SetXPLEVEL(4);
    record->SetResetStageData(false);
    panel->restartBtn->Press();
    EXPECT_TRUE(UIManager::Instance().IsRegistered<BrawnPanel>()) << "the stamina panel is offered";
    EXPECT_TRUE(Paused());
    EXPECT_EQ(record->Time(), 93);

    // With stamina: one is taken, the pause ends, the loading scene loads, and a new run is asked for -
    // applied once the old stage is gone, so the old stage cannot write its run back over it.
    engine::SceneManager::Register(PausePanel::kLoadScene, 50, [](engine::Scene&) {});
    BrawnManager::Instance().SetBrawns(3);
    panel->restartBtn->Press();
    EXPECT_TRUE(engine::SceneManager::HasPendingOperations());
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 2);
    EXPECT_FALSE(engine::PauseService::IsPaused());
    EXPECT_EQ(record->XPLEVEL(), 4) << "not reset while the old stage still runs";
    ShellRules::ApplyPendingFreshRun();
    EXPECT_EQ(record->Time(), 0);
    EXPECT_EQ(record->XPLEVEL(), 0);
    EXPECT_TRUE(record->ResetStageData());
    EXPECT_TRUE(record->IsPlaying());
}

TEST_F(StageWindowsTest, EveryWindowLiesInTheSafeAreaClearOfTheBannerOnEveryScreen) {
    // Abilities with levels enough for three cards at every one of the offers below.
    auto db = std::make_shared<AbilitiesDatabase>();
    db->abilities.push_back(AbilitiesDatabase::LoadShared()->GetAbility(T::WoodenWand));
    for (T t : {T::Fireball, T::Boomerang}) db->abilities.push_back(abilitytest::MakeProbe(t, 30));
    for (T t : {T::Damage, T::Magnet}) db->abilities.push_back(abilitytest::MakeProbe(t, 30, false));
    StartStage(db);
    BuildAdCanvas();  // the host's native banner along the bottom of the screen
    AbilitiesWindowBehavior* window = Window();
    ChestWindowBehavior* chest = Chest();
    PauseWindowBehavior* pause = PauseWin();
    manager->chestChanceTier5 = 1;
    for (Language lang : {Language::Chinese, Language::English}) {
        ChooseLanguage(lang);
        for (const layoutcheck::Screen& screen : layoutcheck::kScreens) {
            layoutcheck::Use(screen);
            for (bool banner : {false, true}) {
                layoutcheck::ShowBanner(banner);
                const std::string at = fmt::format("on {} ({}){}", screen.name, lang == Language::Chinese ? "zh" : "en",
                                                   banner ? " with the banner" : "");

                // The level-up window: its three cards and the held abilities above them.
                manager->OnXpLevelChanged(1);
                Frames(30);
                ASSERT_TRUE(window->IsOpen()) << at;
                ASSERT_EQ(window->Cards().size(), 3u) << at;
                CheckModal(window->GetTransform(), screen, "level-up window " + at);
                for (IAbilitiesIndicatorsList* l : parts.screen->abilitiesLists)
                    CheckModal(dynamic_cast<engine::Component*>(l)->GetTransform(), screen, "held abilities " + at,
                               false);
                window->Cards()[0]->Selectable()->GetGameObject().GetComponent<engine::Button>()->Press();
                Frames(30);
                ASSERT_FALSE(window->IsOpen()) << at;

                // The chest window once its reels have stopped: the take button shows.
                manager->ShowChest();
                Frames(2);
                chest->backgroundButton->Press();
                Frames(30);
                ASSERT_TRUE(chest->takeButton->GetGameObject().ActiveInHierarchy()) << at;
                CheckModal(chest->windowRect->GetTransform(), screen, "chest window " + at);
                chest->takeButton->Press();
                Frames(30);
                ASSERT_FALSE(chest->IsOpen()) << at;

                // The game's pause window, then the shell's pause panel.
                parts.screen->PauseButtonClick();
                Frames(30);
                CheckModal(pause->GetTransform(), screen, "pause window " + at);
                pause->continueButton->Press();
                Frames(30);
                Panel()->PauseButtonPressed();
                Frames(70);
                PausePanel* panel = UIManager::Instance().GetPanel<PausePanel>();
                CheckModal(panel->GetTransform(), screen, "pause panel " + at);
                panel->resumeBtn->Press();
                Frames(40);
                ASSERT_FALSE(engine::PauseService::IsPaused()) << at;
            }
        }
    }
    layoutcheck::ShowBanner(false);
    LanguageManager::ResetForTests();
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(StageWindowsTest, WindowTextsFollowTheLanguageChosenAfterTheStageIsBuilt) {
    // A --level run builds the stage before the language is chosen: every window's own words still
    // come in the chosen language once it is.
    StartStage();
    ChooseLanguage(Language::Chinese);
    auto hasLatin = [](const std::string& s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    };
    auto expectChinese = [&](engine::Transform& root, const char* what) {
        std::vector<engine::UIText*> texts;
        layoutcheck::Collect(root, texts);
        int words = 0;
        for (engine::UIText* t : texts) {
            if (!t->GetGameObject().GetComponent<LanguageTextComponent>()) continue;  // ability names come from data
            ++words;
            EXPECT_FALSE(hasLatin(t->GetText()))
                << what << ": " << t->GetGameObject().GetName() << " '" << t->GetText() << "'";
        }
        EXPECT_GT(words, 0) << what;
    };
    manager->OnXpLevelChanged(1);
    Frames(30);
    expectChinese(Window()->GetTransform(), "level-up window");
    EXPECT_EQ(Window()->levelUpTextObject->GetComponent<engine::UIText>()->GetText(), "升级!");
    Window()->Cards()[0]->Selectable()->GetGameObject().GetComponent<engine::Button>()->Press();
    Frames(30);

    manager->ShowChest();
    Frames(2);
    Chest()->backgroundButton->Press();
    Frames(2);
    expectChinese(Chest()->takeButton->GetTransform(), "chest window");
    Chest()->takeButton->Press();
    Frames(30);

    parts.screen->PauseButtonClick();
    Frames(30);
    expectChinese(PauseWin()->GetTransform(), "pause window");
    PauseWin()->continueButton->Press();
    Frames(30);
    Panel()->PauseButtonPressed();
    Frames(5);
    expectChinese(UIManager::Instance().GetPanel<PausePanel>()->GetTransform(), "pause panel");
    LanguageManager::ResetForTests();
}

TEST_F(StageWindowsTest, TheSelectionArrowsFollowTheFocusForKeysAndPadsAndHideForTouch) {
    StartStage();
    HighlightsParentBehavior* highlights = BuildSelectionHighlights();
    ASSERT_EQ(GameController::InputManager()->Highlights(), highlights);
    system.InjectKey(engine::Key::LeftShift, true);  // a key: the keyboard takes over
    Frames(2);
    system.InjectKey(engine::Key::LeftShift, false);
    ASSERT_EQ(GameController::InputManager()->ActiveInput(), InputType::Keyboard);

    // The arrows' tips sit on the middle of the focused control's left and right edges, pointing at it.
    auto expectArrowsBeside = [&](engine::Selectable& control, const char* what) {
        ASSERT_EQ(highlights->HighlightedButton(), control.GetGameObject().GetComponent<HighlightableButtonUI>())
            << what;
        // The control's edges at rest (the focused control breathes about its centre).
        const layoutcheck::Box pulsing = layoutcheck::BoxOf(control);
        const glm::vec2 centre = (pulsing.min + pulsing.max) * 0.5f;
        const glm::vec2 half = (pulsing.max - pulsing.min) * 0.5f / control.GetTransform().GetLocalScale().x;
        const layoutcheck::Box box{centre - half, centre + half};
        const float midY = centre.y;
        engine::RectTransform* l = highlights->LeftArrow();
        engine::RectTransform* r = highlights->RightArrow();
        ASSERT_TRUE(l && r) << what;
        EXPECT_TRUE(l->GetGameObject().ActiveInHierarchy() && r->GetGameObject().ActiveInHierarchy()) << what;
        const glm::vec2 lt = l->LocalToScreenPoint({0, 0}), rt = r->LocalToScreenPoint({0, 0});
        EXPECT_NEAR(lt.x, box.min.x, 2.f) << what;
        EXPECT_NEAR(rt.x, box.max.x, 2.f) << what;
        EXPECT_NEAR(lt.y, midY, 2.f) << what;
        EXPECT_NEAR(rt.y, midY, 2.f) << what;
        EXPECT_GT(l->GetTransform().GetLocalScale().y, 0.f) << what << ": shown";
        EXPECT_LT(r->GetTransform().GetLocalScale().x, 0.f) << what << ": the right one mirrored";
        // Outside the control, so they never cover its face.
        EXPECT_LT(layoutcheck::BoxOf(*l).min.x, box.min.x) << what;
        EXPECT_GT(layoutcheck::BoxOf(*r).max.x, box.max.x) << what;
    };

    engine::EventSystem* es = engine::EventSystem::Current();
    // On screens where the windows are scaled to fit (and on a small window), the arrows still meet the
    // cards' edges.
    const layoutcheck::Screen small{"540x960", {540, 960}, {0, 0, 0, 0}};
    for (const layoutcheck::Screen& screen :
         {layoutcheck::kScreens[0], layoutcheck::kScreens[1], layoutcheck::kScreens[2], small}) {
        layoutcheck::Use(screen);
        Frames(2);
        manager->OnXpLevelChanged(1);
        Frames(30);  // the panel has slid in; the arrows followed it
        const auto& cards = Window()->Cards();
        ASSERT_EQ(cards.size(), 3u);
        expectArrowsBeside(*cards[0]->Selectable(), (std::string("first card on ") + screen.name).c_str());
        es->Move(engine::MoveDirection::Down);
        Frames(1);
        expectArrowsBeside(*cards[1]->Selectable(), (std::string("second card on ") + screen.name).c_str());
        es->Move(engine::MoveDirection::Down);
        Frames(1);
        expectArrowsBeside(*cards[2]->Selectable(), (std::string("third card on ") + screen.name).c_str());
        EXPECT_FALSE(cards[0]->Selectable()->GetGameObject().GetComponent<HighlightableButtonUI>()->IsHighlighted());
        if (screen.name != small.name) {
            cards[2]->Selectable()->GetGameObject().GetComponent<engine::Button>()->Press();
            Frames(30);
        }
    }

    // A touch: the arrows hide (touch players see none), and come back with the keys.
    system.InjectTouchDown(3, {5, 5});
    Frames(1);
    system.InjectTouchUp(3, {5, 5});
    Frames(1);
    ASSERT_EQ(GameController::InputManager()->ActiveInput(), InputType::UIJoystick);
    if (engine::RectTransform* l = highlights->LeftArrow()) {
        EXPECT_EQ(l->GetTransform().GetLocalScale().y, 0.f);
    }
    Window()->Cards()[0]->Selectable()->GetGameObject().GetComponent<engine::Button>()->Press();
    Frames(30);

    // The chest's take button and the pause window's controls carry the arrows too.
    system.InjectKey(engine::Key::LeftShift, true);
    Frames(2);
    system.InjectKey(engine::Key::LeftShift, false);
    manager->ShowChest();
    Frames(2);
    Chest()->backgroundButton->Press();
    Frames(30);
    expectArrowsBeside(*Chest()->takeButton, "take button");
    Chest()->takeButton->Press();
    Frames(30);
    EXPECT_EQ(highlights->HighlightedButton(), nullptr) << "a closed window leaves no arrows behind";
    parts.screen->PauseButtonClick();
    Frames(30);
    expectArrowsBeside(*PauseWin()->soundToggle, "sound switch");
    es->Move(engine::MoveDirection::Right);
    Frames(1);
    expectArrowsBeside(*PauseWin()->musicToggle, "music switch");
}

// The shell's pause panel covers the field: opening it from the in-stage panel's pause button clears the
// stage's damage numbers at once (the stage's opener does it, content/ui/StageWindows.cpp).
TEST_F(StageWindowsTest, OpeningThePausePanelClearsTheStagesDamageNumbers) {
    StartStage();
    engine::GameObject* stageObject = engine::GameObject::Create("Stage");
    StageController* controller = stageObject->AddComponent<StageController>();
    controller->SetEnabled(false);  // the references only; its start-up is not under test
    controller->worldSpaceTextManager = parts.damageNumbers;
    parts.damageNumbers->SpawnText({0, 0}, "5");
    ASSERT_FALSE(parts.damageNumbers->Indicators().empty());

    GamePanel* panel = UIManager::Instance().FindPanel<GamePanel>();
    ASSERT_NE(panel, nullptr);
    panel->PauseButtonPressed();
    EXPECT_TRUE(UIManager::Instance().IsRegistered<PausePanel>());
    EXPECT_TRUE(parts.damageNumbers->Indicators().empty());
}

// A long run at the enemy cap can leave the audio device without a voice to give. The chest's sounds then
// go unheard, but the window must still count up, pay, close and let the game go on - also when a second
// chest is picked up while the first slides out.
TEST_F(StageWindowsTest, TheChestWindowClosesAfterItsRewardWhenNoSoundCanBePlayed) {
    engine::AudioSystem::EnsureInit();
    std::vector<engine::VoiceId> taken;
    while (engine::AudioDevice::RefusedVoices() == 0 && taken.size() < 100000)
        taken.push_back(engine::AudioDevice::CreateVoice());
    BKMusic* music = engine::GameObject::Create("BKMusic")->AddComponent<BKMusic>();
    StartStage();
    ChestWindowBehavior* chest = Chest();
    for (bool secondWhileClosing : {false, true}) {
        SCOPED_TRACE(secondWhileClosing ? "a second chest while the first slides out" : "one chest");
        const int coins = BrawnManager::Instance().Coins();
        manager->ShowChest();
        ASSERT_TRUE(chest->IsOpen());
        int frames = 0;
        while (chest->IsAnimationPlaying() && frames < 1200) Frames(1), ++frames;
        ASSERT_FALSE(chest->IsAnimationPlaying()) << "the count-up never ended";
        Frames(30);
        ASSERT_TRUE(chest->takeButton->IsInteractable());
        Tap(CentreOf(*chest->takeButton));
        EXPECT_EQ(BrawnManager::Instance().Coins(), coins + chest->CoinsReward());
        int paid = chest->CoinsReward();
        if (secondWhileClosing) {
            Frames(5);
            manager->ShowChest();
            ASSERT_TRUE(chest->IsOpen());
            chest->backgroundButton->Press();
            Frames(30);  // slid in again
            ASSERT_TRUE(chest->takeButton->IsInteractable());
            Tap(CentreOf(*chest->takeButton));
            paid += chest->CoinsReward();
        }
        EXPECT_EQ(BrawnManager::Instance().Coins(), coins + paid);
        Frames(30);
        EXPECT_FALSE(chest->IsOpen());
        EXPECT_FALSE(engine::PauseService::IsPaused()) << "held by " << engine::PauseService::Count();
        EXPECT_EQ(engine::Time::GetTimeScale(), 1);
    }
    EXPECT_GT(engine::AudioDevice::RefusedVoices(), 0) << "no voice was free the whole time";
    EXPECT_EQ(music->PlayingOneShots(), 0);
    for (engine::VoiceId v : taken) engine::AudioDevice::DestroyVoice(v);
    engine::Destroy(&music->GetGameObject());
    Frames(1);
    engine::AudioSystem::Shutdown();
}
