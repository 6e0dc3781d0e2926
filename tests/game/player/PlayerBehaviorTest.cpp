// The player in a running engine: the chosen character, contact damage and its interval, contacts during
// revive invincibility, death and revive, steering from the active input, per-axis field checks, stats.
#include <gtest/gtest.h>

#include <limits>

#include "game/enemy/SimpleEnemyProjectileBehavior.h"
#include "game/input/IJoystick.h"
#include "game/input/InputManager.h"
#include "game/player/CharacterBehavior.h"
#include "game/player/HealthbarBehavior.h"
#include "game/player/ActorFixture.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputFrame.h"
#include "platform/render/SpriteRenderer.h"

using namespace nf;
using actortest::ActorTest;

namespace {

class PlayerTest : public ActorTest {};

// With the game's input service on an injected input system (the path the player's devices take).
class SteeringTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        // The one injected system goes both to the engine's input frame and to the InputManager,
        // so a key or stick set by a test is seen by the whole input path. The service is then
        // registered with GameController, where the tests look it up too.
        engine::InputFrame::Install(engine::Engine::Get(), false, system);
        auto* input = engine::GameObject::Create("Input")->AddComponent<InputManager>(nullptr, &system);
        GameController::RegisterInputManager(&input->Service());  // as the run services do
    }
    void TearDown() override {
        ActorTest::TearDown();  // the input service goes with the engine's scenes first
        // The system is a member of the fixture and is destroyed after TearDown, so it is still
        // alive while its users are taken down here.
        engine::InputFrame::Uninstall(engine::Engine::Get());
    }
    engine::InputSystem system;
};

// Returns whatever the test last wrote to value. Hide() and Disable() do nothing, so the stick
// keeps reporting its value even when the game has put it away, which lets a test notice a player
// that still listens to it.
class FakeJoystick final : public IJoystick {
public:
    glm::vec2 value{0, 0};
    glm::vec2 Value() const override { return value; }
    void Enable() override {}
    void Disable() override {}
    void Show() override {}
    void Hide() override {}
};

}  // namespace

TEST_F(PlayerTest, BuildsTheStoredCharacterAndTheFirstOneForAStoredIndexOutsideTheList) {
    struct Case {
        int stored;
        const char* name;
        float hp;
        // Whether building the player must raise the engine's error count, as a stored index that
        // names no character does.
        bool error;
    };
    // Three characters: 0 Hunter, 1 Witch, 2 Knight. Any index that names none plays the Hunter.
    for (const Case& c : {Case{0, "Hunter", 150, false}, Case{1, "Witch", 80, false}, Case{2, "Knight", 140, false},
                          Case{3, "Hunter", 150, true}, Case{7, "Hunter", 150, true}, Case{-1, "Hunter", 150, true},
                          Case{-3, "Hunter", 150, true}, Case{std::numeric_limits<int>::max(), "Hunter", 150, true},
                          Case{std::numeric_limits<int>::min(), "Hunter", 150, true}}) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetInt(PlayerBehavior::kSkinPref, c.stored);
        // The count is a running total, so it is compared with its value from just before the
        // spawn.
        const int64_t errors = engine::Log::ErrorCount();
        PlayerBehavior* player = SpawnPlayer();
        ASSERT_EQ(PlayerBehavior::Player(), player);
        ASSERT_NE(player->Data(), nullptr);
        EXPECT_EQ(player->Data()->Name().en, c.name);
        EXPECT_EQ(engine::Log::ErrorCount() > errors, c.error);
        ASSERT_NE(player->Character(), nullptr);
        EXPECT_EQ(player->Character()->GetTransform().GetParent(), &player->GetTransform());
        EXPECT_FLOAT_EQ(player->HP(), c.hp);
        EXPECT_FLOAT_EQ(player->MaxHP(), c.hp);
        EXPECT_FLOAT_EQ(player->Healthbar()->Alpha(), 0) << "a full bar starts hidden";
        EXPECT_EQ(player->LookDirection(), glm::vec2(1, 0));
        // The radius is kept squared: 0.75 units give 0.5625.
        EXPECT_FLOAT_EQ(player->MagnetRadiusSqr(), 0.75f * 0.75f);
        // The object has to be gone before the next case spawns its own player, and the frame
        // below lets the destruction go through and clear the class-wide reference.
        engine::Destroy(&player->GetGameObject());
        Frames(1);
        EXPECT_EQ(PlayerBehavior::Player(), nullptr) << "the class-wide reference dies with its object";
    }
}

TEST_F(PlayerTest, ATouchingEnemyHitsOnContactAndAgainOnlyAfterTheInterval) {
    PlayerBehavior* player = SpawnPlayer();
    Frames(1);
    EnemyBehavior* enemy = SpawnEnemy(EnemyType::Pumpkin, {0, 0, 0});  // contact damage 3, the hunter's 150 HP
    // Three frames are enough for the contact to be noticed and the first hit to land: 150 - 3 =
    // 147.
    Frames(3);
    ASSERT_TRUE(player->IsEnemyInside(enemy));
    EXPECT_FLOAT_EQ(player->HP(), 147);
    EXPECT_GT(player->Healthbar()->Alpha(), 0) << "damage shows the hidden bar";
    // With the three frames above this comes to about 1.95 s, just short of the two-second
    // interval; the 0.2 s that follows crosses it.
    RunSeconds(1.9f);
    EXPECT_FLOAT_EQ(player->HP(), 147) << "not again within the interval";
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(player->HP(), 144);
    // One more interval passes, but not two, so a single hit of 3 is due.
    RunSeconds(2.1f);
    EXPECT_FLOAT_EQ(player->HP(), 141);

    // An enemy that dies while touching leaves the list at once and hurts no more.
    enemy->Kill();
    EXPECT_FALSE(player->IsEnemyInside(enemy));
    // Longer than one interval, so an enemy still on the list would have hit again by the end.
    RunSeconds(3);
    EXPECT_FLOAT_EQ(player->HP(), 141);
}

// Contacts are tracked during the revive's invincibility too; only the damage is skipped.
TEST_F(PlayerTest, ContactsDuringInvincibilityAreTrackedAndOnlyTheDamageIsSkipped) {
    PlayerBehavior* player = SpawnPlayer();
    Frames(1);
    EnemyBehavior* leaving = SpawnEnemy(EnemyType::Pumpkin, {0, 0, 0});
    Frames(3);
    ASSERT_TRUE(player->IsEnemyInside(leaving));
    // The pumpkin's first hit has already landed, leaving 147. Reviving refills the bar, which is
    // why the later checks count down from 150.
    player->Revive();
    leaving->GetTransform().SetPosition({12, 0, 0});  // walks away while the player cannot be hurt
    Frames(3);
    EXPECT_FALSE(player->IsEnemyInside(leaving)) << "the end of a contact is heard while invincible";

    EnemyBehavior* arriving = SpawnEnemy(EnemyType::Vampire, {0, 0, 0});  // contact damage 6
    // The vampire arrives about 0.05 s into the invincibility and is noted within these frames,
    // though its 6 points are held back.
    Frames(3);
    EXPECT_TRUE(player->IsEnemyInside(arriving)) << "a contact begun while invincible is kept";
    // With the six frames since Revive() this is about 2.8 s, still inside the three seconds of
    // invincibility; the 0.4 s below goes past the end.
    RunSeconds(2.7f);
    EXPECT_TRUE(player->IsInvincible());
    EXPECT_FLOAT_EQ(player->HP(), 150) << "no damage while invincible";
    RunSeconds(0.4f);
    EXPECT_FALSE(player->IsInvincible());
    EXPECT_FLOAT_EQ(player->HP(), 144) << "the enemy still touching hurts as soon as invincibility ends";
    // The vampire's hit fell at about 3 s, so its next is due at about 5 s and the one after that
    // at about 7 s. This run ends near 5.7 s and catches exactly one: 144 - 6 = 138. A pumpkin
    // left on the list would have taken 3 more.
    RunSeconds(2.5f);
    EXPECT_FLOAT_EQ(player->HP(), 138) << "...and keeps its interval; the one that left deals nothing";
}

TEST_F(PlayerTest, DeathIsReportedOnceAfterHalfASecondOfRealTimeAndReviveRunsItsSequence) {
    PlayerBehavior* player = SpawnPlayer();
    Frames(1);
    int died = 0;
    player->onPlayerDied.Subscribe([&] { ++died; });
    player->TakeDamage(40);
    EXPECT_FLOAT_EQ(player->HP(), 110);
    // Far more than the 110 HP left; the bar stops at 0, and this is the hit that starts the death
    // sequence.
    player->TakeDamage(500);
    EXPECT_FLOAT_EQ(player->HP(), 0);
    engine::Time::SetTimeScale(0);  // the stage pauses on death; the report still comes in real time
    player->TakeDamage(10);  // ignored once dead
    CharacterBehavior* character = player->Character();
    // The character is moved to its death sorting order at once, before any frame runs, and both
    // revive sprites are switched on in the same call.
    EXPECT_EQ(character->GetSortingOrder(), PlayerBehavior::kDeathSortingOrder);
    EXPECT_TRUE(player->reviveBackgroundSpriteRenderer->GetGameObject().ActiveSelf());
    EXPECT_TRUE(player->reviveBottomSpriteRenderer->GetGameObject().ActiveSelf());
    // 28 frames at 60 a second are 0.47 s, before the half-second report; three more make 0.52 s,
    // after it.
    Frames(28);
    EXPECT_EQ(died, 0);
    Frames(3);
    EXPECT_EQ(died, 1);
    // The time scale is still 0 here, so reaching the target alphas below shows that the two fades
    // run on real time as well.
    RunSeconds(2);
    EXPECT_EQ(died, 1) << "once per death";
    EXPECT_NEAR(player->reviveBackgroundSpriteRenderer->GetColor().a, player->reviveBackgroundAlpha, 1e-4f);
    EXPECT_NEAR(player->reviveBottomSpriteRenderer->GetColor().a, player->reviveBottomAlpha, 1e-4f);
    // Game time runs again for one frame before the animator is asked for its state, since it
    // stood still during the pause.
    engine::Time::SetTimeScale(1);
    Frames(1);
    EXPECT_TRUE(character->GetComponent<engine::Animator>()->IsInState("Defeat"));

    player->Revive();
    EXPECT_TRUE(player->IsInvincible());
    EXPECT_FALSE(player->IsMovingAlowed());
    // Half of the one-second refill. The wide bounds around 75 ask for a refill under way without
    // fixing its curve.
    RunSeconds(0.5f);
    EXPECT_GT(player->HP(), 30);
    EXPECT_LT(player->HP(), 120) << "HP rises over one second";
    EXPECT_TRUE(player->Healthbar()->IsShown());
    player->TakeDamage(30);
    EXPECT_GT(player->HP(), 20) << "no damage while reviving";
    // 1.1 s after Revive(): the refill is over, the player may move again, the character is back
    // at sorting order 0 and the revive sprites are inactive. Invincibility outlasts all of this.
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(player->HP(), 150);
    EXPECT_TRUE(player->IsMovingAlowed());
    EXPECT_EQ(character->GetSortingOrder(), 0);
    EXPECT_FALSE(player->reviveBackgroundSpriteRenderer->GetGameObject().ActiveSelf()) << "faded out, then put away";
    EXPECT_FALSE(player->reviveBottomSpriteRenderer->GetGameObject().ActiveSelf());
    // 0.5 + 0.6 + 1.8 is 2.9 s, still within the three seconds; the next 0.2 s ends them.
    RunSeconds(1.8f);
    EXPECT_TRUE(player->IsInvincible());
    RunSeconds(0.2f);
    EXPECT_FALSE(player->IsInvincible());

    // A death after a revive must go through the same report again, and 0.6 s covers its
    // half-second delay.
    player->TakeDamage(1000);
    RunSeconds(0.6f);
    EXPECT_EQ(died, 2) << "a second death is reported again";
}

TEST_F(SteeringTest, SteersFromTheActiveInputAndSlidesAlongARefusedAxis) {
    FakeJoystick moveBar;
    testStage.moveBar = [&] { return &moveBar; };
    PlayerBehavior* player = SpawnPlayer();
    Frames(1);
    ASSERT_EQ(GameController::InputManager()->ActiveInput(), InputType::UIJoystick);
    auto at = [&] { return player->GetTransform().GetPosition(); };

    // On-screen joystick active: the move bar steers.
    moveBar.value = {-1, 0};
    // One second at 2.3 units a second. The tolerance of 0.05 is a little more than one frame's
    // step of 0.038, so a frame gained or lost does not matter.
    RunSeconds(1);
    EXPECT_NEAR(at().x, -2.3f, 0.05f);  // the player walks 2.3 units a second
    EXPECT_EQ(player->LookDirection(), glm::vec2(-1, 0));
    // The sign of the character's x scale is its facing: -1 is left, 1 is right.
    EXPECT_FLOAT_EQ(player->Character()->GetTransform().GetLocalScale().x, -1);

    // Keys take over: the player follows them, not the (hidden) joystick.
    moveBar.value = {0, 1};
    // The joystick is left pointing up on purpose. Movement along x with y unchanged shows that
    // its value is no longer read.
    system.InjectKey(engine::Key::D, true);
    Frames(1);
    ASSERT_EQ(GameController::InputManager()->ActiveInput(), InputType::Keyboard);
    // Taken after the frame in which the input switched, so the distance below covers steering by
    // keys alone.
    const glm::vec3 keyStart = at();
    RunSeconds(1);
    EXPECT_NEAR(at().x - keyStart.x, 2.3f, 0.05f);
    EXPECT_NEAR(at().y, keyStart.y, 1e-4f);
    EXPECT_FLOAT_EQ(player->Character()->GetTransform().GetLocalScale().x, 1);
    system.InjectKey(engine::Key::D, false);

    // A gamepad pushed straight up: moves up, faces left.
    const int pad = system.InjectGamepadConnected();
    // The button press is what makes the gamepad the active input. It is released again before the
    // stick moves, leaving the stick as the one control held.
    system.InjectGamepadButton(pad, engine::GamepadButton::South, true);
    Frames(1);
    system.InjectGamepadButton(pad, engine::GamepadButton::South, false);
    ASSERT_EQ(GameController::InputManager()->ActiveInput(), InputType::Gamepad);
    system.InjectGamepadAxis(pad, engine::GamepadAxis::LeftY, 1);
    const glm::vec3 padStart = at();
    RunSeconds(1);
    EXPECT_NEAR(at().y - padStart.y, 2.3f, 0.05f);
    EXPECT_NEAR(at().x, padStart.x, 1e-4f);
    EXPECT_EQ(player->LookDirection(), glm::vec2(0, 1));
    // A direction with x of 0 counts as left, so the character turns round from the right it faced
    // under the D key.
    EXPECT_FLOAT_EQ(player->Character()->GetTransform().GetLocalScale().x, -1) << "straight up faces left";
    system.InjectGamepadAxis(pad, engine::GamepadAxis::LeftY, 0);
    Frames(1);
    EXPECT_EQ(player->LookDirection(), glm::vec2(0, 1)) << "a released stick keeps the last direction";

    // The field refuses x beyond 1: pushing diagonally into that wall slides along it.
    testStage.validator = [](glm::vec2 p, glm::vec2, bool withFence) { return withFence && p.x <= 1; };
    // The validator gets a candidate position and accepts it when x is at most 1, and only if the
    // fence is asked for as well. The two axes are tried separately, so a refused x step still
    // leaves the y step.
    system.InjectGamepadAxis(pad, engine::GamepadAxis::LeftX, 1);
    system.InjectGamepadAxis(pad, engine::GamepadAxis::LeftY, 1);
    const glm::vec3 slideStart = at();
    // At a normalized diagonal each axis gets about 1.63 units a second. From near x = 0 the wall
    // is reached in well under a second, and two seconds give about 3.25 units of y, above the 2.5
    // asked for.
    RunSeconds(2);
    EXPECT_LE(at().x, 1);
    // The player stops at the last accepted step, so x ends a little short of the wall, less than
    // one frame's movement away.
    EXPECT_GT(at().x, 0.9f);
    EXPECT_GT(at().y - slideStart.y, 2.5f);

    // Frozen while movement is not allowed; nothing moves while paused.
    player->SetMovingAlowed(false);
    // The stick is still held diagonally through both checks, so it is the lock, and then the zero
    // time scale, that keeps the player in place.
    const glm::vec3 frozen = at();
    RunSeconds(0.5f);
    EXPECT_EQ(at(), frozen);
    player->SetMovingAlowed(true);
    engine::Time::SetTimeScale(0);
    RunSeconds(0.5f);
    EXPECT_EQ(at(), frozen);
    // The time scale is engine-wide, so it is put back before the test ends.
    engine::Time::SetTimeScale(1);
}

TEST_F(PlayerTest, StatsComeFromTheCharacterTheUpgradesAndTheLatestMultiplier) {
    struct Case {
        const char* label;
        float damageValue, armorValue, healthValue, healingValue;
        bool owned;
        // The expected results. damage and reduction are multipliers, where 1 means no change;
        // maxHP is the character's own 150 plus the health upgrade.
        float damage, reduction, maxHP, healedTo;  // healed: from 50 % with Heal(10)
    };
    // In the last row 150 + 20 gives a maximum of 170. Half of that is 85, and healing adds 10
    // plus the upgrade's 5, which makes 100. Without upgrades the same steps give 75 + 10 = 85.
    const Case cases[] = {
        {"nothing bought", 0, 0, 0, 0, false, 1, 1, 150, 85},
        {"owned at value 0 counts as no upgrade", 0, 0, 0, 0, true, 1, 1, 150, 85},
        {"bought levels", 1.5f, 0.8f, 20, 5, true, 1.5f, 0.8f, 170, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both stage answers are in place before the spawn, because the player's stats are already
        // expected to include the upgrades right after it.
        testStage.upgradeValue = [c](UpgradeType t) {
            switch (t) {
                case UpgradeType::Damage: return c.damageValue;
                case UpgradeType::Armor: return c.armorValue;
                case UpgradeType::Health: return c.healthValue;
                case UpgradeType::Healing: return c.healingValue;
                default: return 0.0f;
            }
        };
        testStage.upgradeOwned = [c](UpgradeType) { return c.owned; };
        PlayerBehavior* player = SpawnPlayerInStage();
        EXPECT_FLOAT_EQ(player->Damage(), c.damage);
        EXPECT_FLOAT_EQ(player->DamageReductionMultiplier(), c.reduction);
        EXPECT_FLOAT_EQ(player->MaxHP(), c.maxHP);
        EXPECT_FLOAT_EQ(player->HP(), c.maxHP);

        // Dividing by the reduction cancels it out, so exactly half the maximum is lost: 170 / 2 /
        // 0.8 is 106.25, and 106.25 * 0.8 is 85.
        player->TakeDamage(c.maxHP / 2 / c.reduction);
        EXPECT_NEAR(player->HP(), c.maxHP / 2, 1e-3f);
        player->Heal(10);
        EXPECT_NEAR(player->HP(), c.healedTo, 1e-3f);

        // The multiplier applies to base and upgrade together, so 170 becomes 340, and the current
        // HP grows in proportion: 100 of 170 becomes 200 of 340.
        player->RecalculateMaxHP(2);
        EXPECT_NEAR(player->MaxHP(), 2 * c.maxHP, 1e-3f);
        EXPECT_NEAR(player->HP() / player->MaxHP(), c.healedTo / c.maxHP, 1e-5f) << "the HP fraction is kept";
        player->RecalculateMaxHP(2);
        EXPECT_NEAR(player->MaxHP(), 2 * c.maxHP, 1e-3f) << "a recalculation replaces, never accumulates";

        // Called twice on purpose: each call starts from the character's and upgrade's damage, so
        // the result is doubled once, not four times.
        player->RecalculateDamage(2);
        player->RecalculateDamage(2);
        EXPECT_FLOAT_EQ(player->Damage(), 2 * c.damage);
        player->RecalculateMoveSpeed(1.5f);
        EXPECT_FLOAT_EQ(player->Speed(), 1.5f * 2.3f);
        // The argument is a percentage taken off, on top of the armor upgrade: 0.75 * 0.8 leaves
        // 0.6 of the damage in the last row.
        player->RecalculateDamageReduction(25);
        EXPECT_FLOAT_EQ(player->DamageReductionMultiplier(), 0.75f * c.reduction);
        // The multiplier acts on the radius before squaring: 0.75 * 2 is 1.5, so the squared value
        // is 2.25.
        player->RecalculateMagnetRadius(2);
        EXPECT_FLOAT_EQ(player->MagnetRadiusSqr(), 1.5f * 1.5f);
        // In the first row the player stands at 170 of 300 here. A hundred plain points would end
        // at 270, so reaching the maximum shows that the amount is not counted in points.
        player->RestoreHP(100);
        EXPECT_FLOAT_EQ(player->HP(), player->MaxHP()) << "healing stops at the maximum";
        engine::Destroy(&player->GetGameObject());
        Frames(1);
    }
}

TEST_F(PlayerTest, EnemyShotsHurtOnEachNewContact) {
    PlayerBehavior* player = SpawnPlayer();
    Frames(1);
    auto t = engine::Resources::Load<engine::Template>("Enemies/Shot");
    struct Case {
        bool hideOnHit;
        // Starting from 100 at 7 a hit: a shot that hides on its first hit leaves 93, while one
        // that flies on and is sent through again leaves 86.
        float hpAfterTwoPasses;
    };
    for (const Case& c : {Case{true, 93}, Case{false, 86}}) {
        SCOPED_TRACE(c.hideOnHit);
        // Both cases share one player, so the bar is set back to a full 100 before each.
        player->Healthbar()->Init(100);
        auto* shot = engine::Instantiate(*t)->GetComponent<SimpleEnemyProjectileBehavior>();
        shot->hideOnHit = c.hideOnHit;
        shot->Damage = 7;
        // Starts 1.5 units left of the player and moves right; 1.2 s at 3 units a second cover 3.6
        // units and end near x = 2.1, well clear of the player.
        shot->Init({-1.5f, 0.35f}, {1, 0});
        RunSeconds(1.2f);  // 3 units/s: passes through the player
        EXPECT_FLOAT_EQ(player->HP(), 93);
        EXPECT_EQ(shot->GetGameObject().ActiveSelf(), !c.hideOnHit);
        if (!c.hideOnHit) {
            EXPECT_GT(shot->GetTransform().GetPosition().x, 1) << "flies on through the player";
            // The same shot is launched again from the start. It has left the player in between,
            // so this pass is a new contact and hurts again.
            shot->Init({-1.5f, 0.35f}, {1, 0});
            RunSeconds(1.2f);
        }
        EXPECT_FLOAT_EQ(player->HP(), c.hpAfterTwoPasses);
    }
}

namespace {
// Levels bought in the shell's upgrades panel, written to the preference file and read back as after a
// restart, reach the player as it is made for the next stage (through the run's stage answers), with
// the character chosen in the shop.
TEST_F(PlayerTest, LevelsBoughtInTheShellReachThePlayerAtStageStart) {
    UpgradesDatabase db;
    std::string error;
    ASSERT_TRUE(UpgradesDatabase::Load(UpgradesDatabase::DefaultPath(), db, error)) << error;
    // Levels count from 1 and the table from 0, so level 2 reads levels[1]. Level 0 means not
    // bought and must not be passed in, since the index would wrap round to a huge value; the
    // callers below test for it first.
    auto value = [&db](UpgradeType t, int level) { return db.GetUpgrade(t)->levels[static_cast<size_t>(level - 1)].value; };
    struct Case {
        const char* label;
        int skin, armor, health, healing, damage;
        float baseHP, baseDamage;
    };
    const Case cases[] = {
        {"nothing bought, the hunter", 0, 0, 0, 0, 0, 150, 1},
        {"the witch with health 2 and damage 1", 1, 0, 2, 0, 1, 80, 1.2f},
        {"the knight with every upgrade", 2, 3, 5, 1, 4, 140, 0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Prefs::SetInt("CurrentSkinNum", c.skin);
        // The digit in the key selects the upgrade: 0 armor, 1 health, 2 healing, 3 damage. A
        // level of 0 stands for one that was not bought.
        engine::Prefs::SetInt("ItemUpgrade0", c.armor);
        engine::Prefs::SetInt("ItemUpgrade1", c.health);
        engine::Prefs::SetInt("ItemUpgrade2", c.healing);
        engine::Prefs::SetInt("ItemUpgrade3", c.damage);
        // Saving and then reloading makes the player read the values from the file, not from what
        // is still in memory.
        ASSERT_TRUE(engine::Prefs::Save());
        engine::Prefs::Reload();
        PlayerBehavior* player = SpawnPlayerInStage();
        // Health is added to the character's own maximum, while damage and armor multiply. A
        // missing level therefore counts as 0 here and as 1 in the two products below.
        const float maxHP = c.baseHP + (c.health ? value(UpgradeType::Health, c.health) : 0.f);
        EXPECT_FLOAT_EQ(player->MaxHP(), maxHP);
        EXPECT_FLOAT_EQ(player->HP(), maxHP);
        EXPECT_FLOAT_EQ(player->Damage(), c.baseDamage * (c.damage ? value(UpgradeType::Damage, c.damage) : 1.f));
        EXPECT_FLOAT_EQ(player->DamageReductionMultiplier(), c.armor ? value(UpgradeType::Armor, c.armor) : 1.f);
        // Dividing by the reduction makes the loss exactly 40 HP whatever the armor level. The
        // heal that follows gives 5 plus the healing upgrade's value.
        player->TakeDamage(40 / player->DamageReductionMultiplier());
        player->Heal(5);
        EXPECT_NEAR(player->HP(), maxHP - 40 + 5 + (c.healing ? value(UpgradeType::Healing, c.healing) : 0.f), 1e-3f);
        engine::Destroy(&player->GetGameObject());
        Frames(1);
    }
    EXPECT_EQ(NewErrors(), 0);
}
}  // namespace
