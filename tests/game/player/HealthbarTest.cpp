// The health bar's HP rules and fades, and the character's hit flash, on the real player template.
#include <gtest/gtest.h>

#include "game/player/ActorFixture.h"
#include "game/player/CharacterBehavior.h"
#include "game/player/HealthbarBehavior.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

using namespace nf;
using actortest::ActorTest;

namespace {
class HealthbarTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        player = SpawnPlayer();
        bar = player->Healthbar();
        // The cases count in hundredths of the bar, whatever the character's own maximum is.
        bar->ChangeMaxHP(100, false);
        Frames(1);
    }
    // The tests take the mask's x scale as the drawn fraction of the maximum: 50 of 100 reads 0.5,
    // and 100 of 400 reads 0.25.
    float FillScale() const { return bar->maskTransform->GetLocalScale().x; }
    PlayerBehavior* player = nullptr;
    HealthbarBehavior* bar = nullptr;
};
}  // namespace

TEST_F(HealthbarTest, AddingUpToTheMaximumKeepsTheBarAndOvershootingHidesIt) {
    bar->Subtract(50);
    RunSeconds(0.4f);
    ASSERT_TRUE(bar->IsShown());
    EXPECT_FLOAT_EQ(FillScale(), 0.5f);
    // The mask also slides left by the missing part of the bar; with half the HP gone that is 0.5
    // times maskMaxPosition.
    EXPECT_NEAR(bar->maskTransform->GetLocalPosition().x, -0.5f * bar->maskMaxPosition, 1e-6f);

    bar->AddHP(50);  // lands exactly on the maximum
    RunSeconds(0.4f);
    EXPECT_TRUE(bar->IsShown());
    EXPECT_FLOAT_EQ(bar->Alpha(), 1);
    EXPECT_FLOAT_EQ(FillScale(), 1);

    bar->Subtract(10);
    // 90 + 25 is 115, past the maximum of 100, whereas the 50 + 50 above landed on it and left the
    // bar shown.
    bar->AddHP(25);  // overshoots: clamped and hidden
    EXPECT_FLOAT_EQ(bar->HP(), 100);
    // IsShown() changes within the call, while the alpha needs frames to follow; the 0.4 s below
    // covers the whole fade.
    EXPECT_FALSE(bar->IsShown());
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(bar->Alpha(), 0);

    bar->AddHP(-30);  // a negative add subtracts (and shows the bar)
    EXPECT_FLOAT_EQ(bar->HP(), 70);
    EXPECT_TRUE(bar->IsShown());
}

TEST_F(HealthbarTest, ReachingZeroHidesWithoutRedrawingAndResetRefillsOverASecond) {
    bar->Subtract(60);
    RunSeconds(0.4f);
    // Only 40 is left, so taking 100 clamps at 0 instead of going negative.
    bar->Subtract(100);
    EXPECT_FLOAT_EQ(bar->HP(), 0);
    EXPECT_TRUE(bar->IsZero());
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FLOAT_EQ(FillScale(), 0.4f) << "the fill fades out as it was last drawn";

    RunSeconds(0.4f);
    bar->ResetHP(1);
    EXPECT_TRUE(bar->IsShown()) << "shown even though it was hidden";
    RunSeconds(0.5f);
    EXPECT_GT(bar->HP(), 30);
    EXPECT_LT(bar->HP(), 70);
    // 0.5 s and 0.6 s make 1.1 s, just past the one-second refill.
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(bar->HP(), 100);
    EXPECT_FLOAT_EQ(FillScale(), 1);

    bar->ResetHP(0);
    EXPECT_FLOAT_EQ(bar->HP(), 100);
}

TEST_F(HealthbarTest, ChangingTheMaximumScalesHPOnlyWhenAsked) {
    bar->Subtract(25);
    // Scaling keeps the fraction, so 75 of 100 becomes 150 of 200.
    bar->ChangeMaxHP(200, true);
    EXPECT_FLOAT_EQ(bar->HP(), 150);
    bar->ChangeMaxHP(100, false);
    EXPECT_FLOAT_EQ(bar->HP(), 100) << "not scaled, but never above the new maximum";
    // Raising the maximum unscaled leaves 100 HP, now a quarter of 400, and the fill shows it with
    // no frame in between.
    bar->ChangeMaxHP(400, false);
    EXPECT_FLOAT_EQ(bar->HP(), 100);
    EXPECT_FLOAT_EQ(FillScale(), 0.25f);
}

TEST_F(HealthbarTest, TwoHitsInQuickSuccessionMakeOneFlash) {
    CharacterBehavior* character = player->Character();
    const int overlay = engine::MaterialProperties::OverlayId();
    // The two callbacks add different amounts, so the total tells which of them ran: 1 means the
    // first alone, 101 would mean both.
    int finished = 0;
    character->FlashHit([&] { ++finished; });
    Frames(2);
    character->FlashHit([&] { finished += 100; });  // while the first one runs: ignored
    // Fetched after the flash has started, because the renderer holds its private material by then
    // and the overlay colour must be read from that one.
    const auto& material = character->playerSpriteRenderer->GetSharedMaterial();
    EXPECT_TRUE(character->playerSpriteRenderer->HasPrivateMaterial());
    EXPECT_GT(material->GetColor(overlay).a, 0.2f);
    RunSeconds(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(material->GetColor(overlay).a, 0) << "back to transparent";
    EXPECT_FALSE(character->IsFlashing());
}
