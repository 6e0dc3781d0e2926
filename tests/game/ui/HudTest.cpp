// The in-stage HUD: the timer and the stage record, the counters on the game panel (also after a
// continued run), the bars, the damage numbers and their pool, the icon-and-number layout, the move bar
// steering the player from injected touches, and the pause button.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/enemy/EnemiesSpawner.h"
#include "game/input/InputManager.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/BossfightHealthbarBehavior.h"
#include "game/ui/ExperienceUI.h"
#include "game/ui/HudData.h"
#include "game/ui/JoystickBehavior.h"
#include "game/ui/ScalingLabelBehavior.h"
#include "game/ui/UITimer.h"
#include "game/ui/VariableJoystick.h"
#include "game/ui/WorldSpaceTextManager.h"
#include "platform/render/Camera.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/Selectable.h"
#include "HudFixture.h"

using namespace nf;

namespace {

// Adds nothing to the fixture. The tests call BuildScreen themselves, because several must set the
// record, the coins or the player first.
class HudScreenTest : public hudtest::HudTest {};

// A missing text gives a marker string, so the comparison fails with a readable message instead of
// reading through null.
std::string TextOf(engine::UIText* t) { return t ? t->GetText() : std::string("<none>"); }

}  // namespace

TEST_F(HudScreenTest, TimerShowsWrappedMinutesAndKeepsTheStageRecordsTime) {
    GameScreenParts parts = BuildScreen();
    UITimer* timer = parts.timer;
    ASSERT_NE(timer, nullptr);
    // Seconds are cut, not rounded, and minutes wrap at 60: 75.5 s is 1 min 15 s, 3599.9 s stays
    // at 59:59, and 3725 s is 62 min 5 s, shown as 02:05.
    const struct {
        double t;
        const char* shown;
    } cases[] = {{0, "00:00"}, {75.5, "01:15"}, {3599.9, "59:59"}, {3600, "00:00"}, {3725, "02:05"}};
    for (const auto& c : cases) {
        timer->Refresh(c.t);
        EXPECT_EQ(timer->timerText->GetText(), c.shown) << c.t;
        // The record keeps the full time in seconds, without the wrap used for display.
        EXPECT_FLOAT_EQ(record->Time(), static_cast<float>(c.t)) << c.t;
    }

    // Frame by frame from the timeline player, also while the game is paused (the time does not move).
    auto* director = engine::GameObject::Create("Timeline")->AddComponent<engine::PlayableDirector>();
    // Once a director is set, the timer reads its time each frame; the director does not have to
    // be playing.
    timer->director = director;
    director->SetTime(42.25);
    Frames(1);
    EXPECT_EQ(timer->timerText->GetText(), "00:42");
    EXPECT_FLOAT_EQ(record->Time(), 42.25f);
    engine::PauseToken pause = engine::PauseService::Request(&director->GetGameObject(), "test");
    // Zeroed so that the write of the next frame can be seen. The director's time has not moved,
    // so an unchanged record would prove nothing.
    record->SetTime(0);
    Frames(1);
    EXPECT_FLOAT_EQ(record->Time(), 42.25f) << "written while paused too";
    engine::PauseService::Release(pause);

    timer->Hide();
    // Hide starts a fade, and the object is switched off when that ends, so the check needs time
    // to pass.
    RunSeconds(0.4f);
    EXPECT_FALSE(timer->GetGameObject().ActiveSelf()) << "faded out, then put away";
    timer->Show();
    RunSeconds(0.4f);
    EXPECT_TRUE(timer->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(timer->timerText->GetColor().a, 1);
}

// Two orders have to work: a screen that exists before the spawner is initialised, and one built
// when the count is already running.
TEST_F(HudScreenTest, KillCounterFollowsTheSpawnerAndIsRestoredOnContinue) {
    record->SetEnemiesKilled(37);
    // With the reset flag off, initialising the spawner keeps the saved 37 instead of starting
    // again from zero.
    record->SetResetStageData(false);  // a continued run
    BuildScreen();                     // the screen starts before the stage initialises its spawner
    GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->enemyText, nullptr);

    auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<EnemiesSpawner>();
    // The spawner needs its enemy database before Init and before anything is spawned.
    spawner->database = engine::Resources::Load<EnemiesDatabase>(EnemiesDatabase::kResourcePath);
    Frames(1);
    // Following a spawner found in the scene takes the screen's start step; rebuild it now that one exists.
    engine::Destroy(&engine::FindObjectOfType<GameScreenBehavior>()->GetGameObject());
    // Lets the old screen go before the new one is built.
    Frames(1);
    BuildScreen();
    // Init comes after the new screen's start step, so the label has to pick the count up from the
    // spawner and not from its own start.
    spawner->Init(nullptr);
    // Panel() is asked again because the screen was rebuilt; the pointer taken earlier may belong
    // to the old panel.
    EXPECT_EQ(TextOf(Panel()->enemyText), "37") << "the saved count of the continued run";

    EnemyBehavior* bat = spawner->Spawn(EnemyType::Bat, glm::vec2(3, 0));
    ASSERT_NE(bat, nullptr);
    // Far more damage than the bat can take, so one hit is one kill.
    bat->TakeDamage(1e6f);
    Frames(1);
    EXPECT_EQ(TextOf(Panel()->enemyText), "38");
    // The kill goes to the saved record as well as the label, so a later continue would start from
    // 38.
    EXPECT_EQ(record->EnemiesKilled(), 38);

    // A screen made after the spawner started shows the count at once.
    engine::Destroy(&engine::FindObjectOfType<GameScreenBehavior>()->GetGameObject());
    RunSeconds(1);  // the panel hides with the screen and is destroyed
    EXPECT_FALSE(UIManager::Instance().IsRegistered<GamePanel>());
    BuildScreen();
    EXPECT_EQ(TextOf(Panel()->enemyText), "38");
}

// Both bars show progress by insetting a mask, so the inset is (1 - progress) x width. Values
// outside 0..1 are clamped, and a NaN counts as empty.
TEST_F(HudScreenTest, BarsClampTheirProgress) {
    BuildScreen();
    GamePanel* panel = Panel();
    ASSERT_NE(panel->expUI, nullptr);
    ASSERT_NE(panel->bossHealthbar, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float progress;
        float insetShare;  // of the mask's width
    } cases[] = {{0.25f, 0.75f}, {1, 0}, {1.5f, 0}, {0, 1}, {-0.5f, 1}, {nan, 1}};
    for (const auto& c : cases) {
        panel->expUI->SetProgress(c.progress);
        const float w = engine::RectTransform::Of(panel->expUI->rectMask->GetGameObject()).GetWidth();
        // With a width of zero the expected insets would be zero too, and the checks would pass
        // without testing anything.
        ASSERT_GT(w, 0);
        EXPECT_NEAR(panel->expUI->rectMask->GetPadding().z, c.insetShare * w, 1e-3f) << c.progress;
        panel->bossHealthbar->SetProgress(c.progress);
        const float bw = engine::RectTransform::Of(panel->bossHealthbar->rectMask->GetGameObject()).GetWidth();
        EXPECT_NEAR(panel->bossHealthbar->rectMask->GetPadding().z, c.insetShare * bw, 1e-3f) << c.progress;
    }

    // An overkill hit on the boss: the bar stays empty instead of spilling.
    GameScreenBehavior* screen = engine::FindObjectOfType<GameScreenBehavior>();
    screen->ShowBossHealthBar("Bell", "铃铛");
    // Any enemy can be linked to the bar; a bat stands in for the boss here.
    EnemyBehavior* boss = SpawnEnemy(EnemyType::Bat, {4, 0, 0});
    screen->LinkBossToHealthbar(boss);
    boss->TakeDamage(1e6f);
    // The damage goes far below zero health, and the progress must stop at 0.
    EXPECT_FLOAT_EQ(panel->bossHealthbar->Progress(), 0);
    // The bar must let go of the enemy when it dies, because it would otherwise keep a pointer to
    // an enemy that is no longer in the fight.
    EXPECT_EQ(panel->bossHealthbar->Boss(), nullptr) << "its death unfollows it";
    EXPECT_EQ(TextOf(panel->bossName), "Bell");
    screen->HideBossHealthbar();
    RunSeconds(0.4f);
    EXPECT_FALSE(panel->bossHealthbar->GetGameObject().ActiveSelf());
}

TEST_F(HudScreenTest, BossWarningFadesInAndOutWithTheTopBar) {
    GameScreenParts parts = BuildScreen();
    GamePanel* panel = Panel();
    parts.screen->ShowBossfightWarning();
    EXPECT_TRUE(panel->bossWarn->GetGameObject().ActiveSelf());
    // Switched on at alpha 0 first, so the warning fades in and does not flash at full strength.
    EXPECT_FLOAT_EQ(panel->bossWarn->GetAlpha(), 0);
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(panel->bossWarn->GetAlpha(), 1);
    parts.screen->HideBossFightWarning();
    RunSeconds(0.35f);
    EXPECT_FALSE(panel->bossWarn->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(parts.screen->topUI->GetAlpha(), 0) << "the fight hides the top bar";
    // Ending the fight is what brings the top bar back, even though no health bar was shown. Code
    // that hides the warning has to call this later, or the top bar stays invisible.
    parts.screen->HideBossHealthbar();
    RunSeconds(0.35f);
    EXPECT_FLOAT_EQ(parts.screen->topUI->GetAlpha(), 1);
}

TEST_F(HudScreenTest, DamageNumbersExpireInOrderFollowTheirCurvesAndReuseThePool) {
    GameScreenParts parts = BuildScreen();
    WorldSpaceTextManager* m = parts.damageNumbers;
    ASSERT_NE(m->Pool(), nullptr);
    EXPECT_EQ(m->Pool()->Count(), m->prepared) << "prepared before the first frame";
    m->duration = 0.5f;
    m->maxY = 100;
    m->maxScale = 2;
    m->positionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    m->scaleCurve = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);

    m->SpawnText({0, 0}, "12");
    const WorldSpaceTextManager::IndicatorRecord first = m->Indicators().front();
    m->Tick(first.spawnTime + 0.25f);
    EXPECT_NEAR(first.indicator->rectTransform->GetAnchoredPosition().y, 50, 1e-3f);
    EXPECT_NEAR(first.indicator->GetTransform().GetLocalScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(first.indicator->textComponent->GetText(), "12");
    // Exactly the duration old: still shown for one more frame; a moment later gone.
    m->Tick(first.spawnTime + 0.5f);
    EXPECT_EQ(m->Indicators().size(), 1u);
    m->Tick(first.spawnTime + 0.5001f);
    EXPECT_TRUE(m->Indicators().empty());
    EXPECT_FALSE(first.indicator->GetGameObject().ActiveSelf());

    // The oldest free indicator is reused; the pool grows only when every copy is in use (the numbers far
    // apart, so that each has room).
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5);
    const int size = m->Pool()->Count();
    m->SpawnText({1, 0}, "3");
    EXPECT_EQ(m->Indicators().back().indicator, first.indicator);
    for (int i = 0; i < size; ++i) EXPECT_TRUE(m->SpawnText({0, 20.f * static_cast<float>(i + 1)}, "1"));
    EXPECT_EQ(m->Pool()->Count(), size + 1);
}

TEST_F(HudScreenTest, DamageNumbersAreLargeAndTwoNeverOverlap) {
    // The authored numbers stay at least 36 px tall on the 1080-wide reference through their whole life.
    const DamageNumbersData& d = HudData::Get()->damageNumbers;
    for (int i = 0; i <= 200; ++i) {
        const float k = static_cast<float>(i) / 200.f;
        EXPECT_GE(d.scaleCurve.Evaluate(k) * d.maxScale * d.fontSize, 36.f) << "at " << k;
    }

    // A crowd hit again and again: five enemies standing close, each hit every frame for a second, with
    // one- and two-digit numbers. On screen, the text of no two numbers ever meets.
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5);
    GameScreenParts parts = BuildScreen();
    WorldSpaceTextManager* m = parts.damageNumbers;
    int shown = 0, refused = 0, mostAtOnce = 0;
    struct Box {
        glm::vec2 centre, half;
        std::string text;
    };
    std::vector<Box> boxes;
    for (int frame = 0; frame < 60; ++frame) {
        for (int e = 0; e < 5; ++e) {
            const glm::vec2 at{0.15f * static_cast<float>(e), 0.05f * static_cast<float>(e % 2)};
            (m->SpawnText(at, e % 2 ? "1" : "12") ? shown : refused)++;
        }
        Frames(1);
        boxes.clear();
        for (const WorldSpaceTextManager::IndicatorRecord& r : m->Indicators()) {
            engine::UIText* t = r.indicator->textComponent;
            const float scale = r.indicator->GetTransform().GetLocalScale().x;
            boxes.push_back({CentreOf(*r.indicator), glm::vec2(t->GetPreferredWidth(), t->GetFontSize()) * scale * 0.5f,
                             t->GetText()});
        }
        mostAtOnce = std::max(mostAtOnce, static_cast<int>(boxes.size()));
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const glm::vec2 gap = glm::abs(boxes[i].centre - boxes[j].centre) - boxes[i].half - boxes[j].half;
                EXPECT_TRUE(gap.x >= 0 || gap.y >= 0)
                    << "frame " << frame << ": \"" << boxes[i].text << "\" and \"" << boxes[j].text << "\" overlap";
            }
    }
    EXPECT_GE(mostAtOnce, 12) << "the numbers spread out around the crowd";
    EXPECT_GT(shown, 20);
    EXPECT_GT(refused, 0) << "a crowd this busy cannot show every number";
}

// Numbers placed through the footprint index keep every rule of the plain scan: far from the world's
// origin (large canvas coordinates), across zooms (the index is rebuilt for the new scale), through
// expiry and a clear, each number that is shown meets no other showing one at the scale it was placed
// at, numbers spread into the ring around a crowd, and a number with room around it is always shown.
TEST_F(HudScreenTest, DamageNumbersPlacedThroughTheIndexNeverMeetAShowingOne) {
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    const glm::vec2 centre{3000.f, -2000.f};
    camObject->GetTransform().SetPosition({centre.x, centre.y, -10});
    engine::Camera* cam = camObject->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(5);
    GameScreenParts parts = BuildScreen();
    WorldSpaceTextManager* m = parts.damageNumbers;
    m->duration = 0.25f;
    m->maxY = 60;
    m->maxScale = 1;
    m->positionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);  // the rise sweeps 0..maxY
    m->scaleCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    const float sweep = m->maxY;

    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-4.f, 4.f);
    int shown = 0, refused = 0, offCentre = 0;
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 30) cam->SetOrthographicSize(8);
        if (frame == 60) cam->SetOrthographicSize(3);
        if (frame == 45) m->ClearText();
        const engine::OrthoView view = cam->View();
        const glm::vec2 perUnit = glm::vec2(m->canvasRect->GetWidth(), m->canvasRect->GetHeight()) /
                                  glm::vec2(2 * view.HalfWidth(), 2 * view.HalfHeight());
        for (int i = 0; i < 12; ++i) {
            // Half the numbers land in one tight crowd, the rest anywhere on screen.
            const glm::vec2 at = centre + (i % 2 ? glm::vec2(spread(random), spread(random)) * 0.05f
                                                 : glm::vec2(spread(random), spread(random)));
            if (!m->SpawnText(at, i % 3 ? "7" : "123")) {
                ++refused;
                continue;
            }
            ++shown;
            const WorldSpaceTextManager::IndicatorRecord& added = m->Indicators().back();
            if (added.startPosition != glm::vec2(0)) ++offCentre;
            for (size_t k = 0; k + 1 < m->Indicators().size(); ++k) {
                const WorldSpaceTextManager::IndicatorRecord& r = m->Indicators()[k];
                const glm::vec2 d =
                    glm::abs((added.worldPosition - r.worldPosition) * perUnit + added.startPosition - r.startPosition);
                ASSERT_TRUE(d.x >= added.halfSize.x + r.halfSize.x || d.y >= added.halfSize.y + r.halfSize.y + sweep)
                    << "frame " << frame << ": a number shown over another";
            }
        }
        // Room all around: always shown, on its own point.
        ASSERT_TRUE(m->SpawnText(centre + glm::vec2(400.f + static_cast<float>(frame) * 50.f, 0), "9")) << "frame " << frame;
        EXPECT_EQ(m->Indicators().back().startPosition, glm::vec2(0));
        Frames(1);
    }
    EXPECT_GT(shown, 150);
    EXPECT_GT(refused, 0);
    EXPECT_GT(offCentre, 30) << "the crowd's numbers move to the spots around it";
}

// Clearing has to drop the expiry records together with the objects; a record left behind would
// later switch off a copy that shows a newer number.
TEST_F(HudScreenTest, ClearTextAlsoForgetsTheQueue) {
    GameScreenParts parts = BuildScreen();
    WorldSpaceTextManager* m = parts.damageNumbers;
    m->duration = 0.5f;
    m->SpawnText({0, 0}, "5");
    m->SpawnText({0, 0}, "6");
    const float t0 = m->Indicators().front().spawnTime;
    // Kept to recognise the same copy when the pool hands it out again.
    TextIndicatorBehavior* a = m->Indicators().front().indicator;
    m->ClearText();
    EXPECT_TRUE(m->Indicators().empty());
    EXPECT_FALSE(a->GetGameObject().ActiveSelf());
    // A new number reuses the cleared copy; the old record must not switch it off when it would have expired.
    RunSeconds(0.3f);
    // Spawned about 0.3 s after the first number, so it lives until about 0.8 s, while the old
    // record would have expired at 0.5 s.
    m->SpawnText({0, 0}, "7");
    TextIndicatorBehavior* reused = m->Indicators().back().indicator;
    EXPECT_EQ(reused, a);
    RunSeconds(0.3f);
    // Makes sure the old expiry time has really passed; before it, the checks below would hold
    // even with a stale record.
    ASSERT_GT(engine::Time::GetTime(), t0 + 0.5f);
    EXPECT_TRUE(reused->GetGameObject().ActiveSelf());
    EXPECT_EQ(reused->textComponent->GetText(), "7");
    EXPECT_EQ(m->Indicators().size(), 1u);
}

TEST_F(HudScreenTest, EnemyDamageAccumulatesIntoNumbersThatFollowTheCamera) {
    GameScreenParts parts = BuildScreen();
    WorldSpaceTextManager* m = parts.damageNumbers;
    // The stage sends its enemies' damage texts to its damage-number layer (StageContext); so does the test's.
    testStage.damageText = [m](glm::vec3 p, int value) { m->SpawnText({p.x, p.y}, std::to_string(value)); };
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->SetOrthographicSize(5);
    EnemyBehavior* enemy = SpawnEnemy(EnemyType::Plant, {1, 0, 0});
    enemy->GetTransform().SetLocalScale(glm::vec3(1));
    RunSeconds(0.5f);

    enemy->TakeDamage(0.4f);  // below one: kept for the next number
    EXPECT_TRUE(m->Indicators().empty());
    enemy->TakeDamage(0.7f);
    ASSERT_EQ(m->Indicators().size(), 1u);
    EXPECT_EQ(m->Indicators().back().indicator->textComponent->GetText(), "1");
    enemy->TakeDamage(1.5f);  // within 0.2 s of the last number: accumulated
    EXPECT_EQ(m->Indicators().size(), 1u);
    RunSeconds(0.25f);
    enemy->TakeDamage(1.0f);
    ASSERT_TRUE(enemy->IsAlive());
    ASSERT_EQ(m->Indicators().size(), 2u);
    EXPECT_EQ(m->Indicators().back().indicator->textComponent->GetText(), "2") << "2.5 rounds half to even";

    // The number stays on the enemy when the camera moves.
    TextIndicatorBehavior* n = m->Indicators().back().indicator;
    const float x0 = n->rectTransform->GetAnchorMin().x;
    cam->GetTransform().SetPosition({2, 0, -10});
    Frames(1);
    EXPECT_LT(n->rectTransform->GetAnchorMin().x, x0);
    EXPECT_EQ(n->rectTransform->GetAnchorMin(), n->rectTransform->GetAnchorMax());
}

// The row is a 40 wide icon, a gap of 10 and a label of 100, so 150 in all. Left starts it at 0,
// with the label's centre at 50 + 50 = 100. Center starts it at -75, with the icon at -55 and the
// label at 25. Right ends it at 0, with the label at -50 and the icon at -130.
TEST_F(HudScreenTest, ScalingLabelKeepsIconAndNumberTogether) {
    const struct {
        AligmentType alignment;
        float labelX, iconX;
    } cases[] = {{AligmentType::Left, 100, 20}, {AligmentType::Center, 25, -55}, {AligmentType::Right, -50, -130}};
    for (const auto& c : cases) {
        engine::RectTransform& root = engine::RectTransform::Create("Label", nullptr);
        engine::GameObject& go = root.GetGameObject();
        // Kept inactive while it is wired up, so the label's start code finds the icon, the text
        // and the alignment already set.
        go.SetActive(false);
        engine::RectTransform& icon = engine::RectTransform::Create("Icon", &root);
        icon.SetSizeDelta({40, 40});
        icon.SetAnchoredPosition({20, 0});
        engine::RectTransform& text = engine::RectTransform::Create("Text", &root);
        text.SetSizeDelta({40, 40});
        text.SetAnchoredPosition({70, 0});  // left edge 50: 10 right of the icon
        auto* label = go.AddComponent<ScalingLabelBehavior>();
        label->icon = icon.GetGameObject().AddComponent<engine::UIImage>();
        label->label = text.GetGameObject().AddComponent<engine::UIText>();
        label->aligment = c.alignment;
        go.SetActive(true);
        // Measured from the positions before any recalculation: the text's left edge at 50 minus
        // the icon's right edge at 40.
        EXPECT_FLOAT_EQ(label->Spacing(), 10);
        label->RecalculatePositions(100);
        EXPECT_FLOAT_EQ(text.GetAnchoredPosition().x, c.labelX) << int(c.alignment);
        EXPECT_FLOAT_EQ(icon.GetAnchoredPosition().x, c.iconX) << int(c.alignment);
        EXPECT_FLOAT_EQ(text.GetWidth(), 100);
        engine::Destroy(&go);
    }
}

TEST_F(HudScreenTest, CoinsAndLevelLabelInBothLanguages) {
    BrawnManager::Instance().SetCoins(1250);
    BuildScreen();
    GamePanel* panel = Panel();
    EXPECT_EQ(TextOf(panel->conisText), "1250");
    BrawnManager::Instance().AddCoins(5);
    // The stage's coin label is the registered in-stage panel (StageContext).
    ASSERT_EQ(UIManager::Instance().FindPanel<GamePanel>(), panel) << "coin pick-ups refresh the panel";
    static_cast<ICoinLabel*>(panel)->ChangeCoins();
    EXPECT_EQ(TextOf(panel->conisText), "1255");
    panel->expUI->SetLevelText(3);
    EXPECT_EQ(TextOf(panel->expUI->levelText), LanguageManager::IsChinese() ? "等级 3" : "LVL 3");
}

TEST_F(HudScreenTest, InjectedTouchesOnTheMoveBarSteerThePlayer) {
    PlayerBehavior* player = SpawnPlayer();
    BuildScreen();
    GamePanel* panel = Panel();
    ASSERT_NE(panel->moveBar, nullptr);
    // A stage steers its player with its screen's move bar (StageContext); the test's stage does the same.
    testStage.moveBar = [] {
        GamePanel* p = GameScreenBehavior::Panel();
        return p ? static_cast<IJoystick*>(p->moveBar) : nullptr;
    };
    ASSERT_EQ(player->Stage().MoveBar(), panel->moveBar) << "the player steers with the panel's move bar";
    EXPECT_NE(GameController::InputManager()->Joystick(), nullptr) << "the game's joystick registered";
    EXPECT_TRUE(panel->moveBar->IsShown());

    engine::OnScreenJoystick* stick = panel->moveBar->Stick();
    const glm::vec2 ring = CentreOf(*stick->GetBackground());
    system.InjectTouchDown(1, ring);
    Frames(1);
    ASSERT_TRUE(stick->IsPressed());
    system.InjectTouchMove(1, ring + glm::vec2(400, 0));
    Frames(1);
    EXPECT_NEAR(panel->moveBar->Horizontal(), 1, 1e-4f);
    const float x0 = player->GetTransform().GetPosition().x;
    RunSeconds(1);
    EXPECT_NEAR(player->GetTransform().GetPosition().x - x0, player->Speed(), 0.1f);
    system.InjectTouchUp(1, ring + glm::vec2(400, 0));
    Frames(1);
    const float x1 = player->GetTransform().GetPosition().x;
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(player->GetTransform().GetPosition().x, x1) << "released: stands still";

    // Keys hide the move bar; going back to touch shows it again, so the player can still steer.
    system.InjectKey(engine::Key::A, true);
    Frames(1);
    EXPECT_FALSE(panel->moveBar->IsShown());
    system.InjectKey(engine::Key::A, false);
    system.InjectTouchDown(2, {540, 300});
    Frames(1);
    system.InjectTouchUp(2, {540, 300});
    Frames(1);
    EXPECT_EQ(GameController::InputManager()->ActiveInput(), InputType::UIJoystick);
    EXPECT_TRUE(panel->moveBar->IsShown());
}

TEST_F(HudScreenTest, PauseButtonPausesUntilPressedAgainAndClearsNumbers) {
    GameScreenParts parts = BuildScreen();
    GamePanel* panel = Panel();
    // Gives the press a number to clear.
    parts.damageNumbers->SpawnText({0, 0}, "9");
    const glm::vec2 pause = CentreOf(*panel->pauseBtn);
    system.InjectTouchDown(3, pause);
    Frames(1);
    EXPECT_TRUE(engine::PauseService::IsPaused()) << "on the press, not the release";
    EXPECT_TRUE(parts.damageNumbers->Indicators().empty());
    system.InjectTouchUp(3, pause);
    Frames(1);
    // This second press ends the pause, which also shows that the earlier release did not act as a
    // press of its own.
    Tap(pause);
    EXPECT_FALSE(engine::PauseService::IsPaused());

    // With the shell's pause panel the press opens it instead.
    int opened = 0;
    // The opener holds a reference to a local of this test; the fixture's TearDown clears it.
    GamePanel::SetPausePanelOpener([&] { ++opened; });
    Tap(pause);
    EXPECT_EQ(opened, 1);
    // With an opener set, the button leaves the pausing to the panel it opens, so a count of one
    // goes with a game still running.
    EXPECT_FALSE(engine::PauseService::IsPaused());
}
