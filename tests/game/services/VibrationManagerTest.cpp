/*
 * Drives the vibration manager with two recording fakes, a gamepad motor and a phone vibrator, and
 * checks which one a request reaches and with what strength and length. An active pad takes the
 * request and has to be stopped by the manager later, while the vibrator gets the duration along
 * with the call. The enabled flag lives in a save record shared with the test, so changes show on
 * both sides. Time advances by whole frames, 60 to the second.
 */
#include "game/services/VibrationManager.h"

#include "platform/audio/AudioFixture.h"
#include "platform/core/GameObject.h"

using namespace engine;
using nf::VibrationManager;
using nf::VibrationSave;

namespace {

struct FakeRumble : nf::IGamepadRumble {
    bool gamepad = true;
    float low = 0, high = 0;
    int calls = 0;
    bool IsGamepadActive() const override { return gamepad; }
    void SetMotorSpeeds(float l, float h) override { low = l; high = h; ++calls; }
};

struct FakeVibrator : nf::IVibrationHandler {
    int calls = 0;
    float duration = 0, intensity = 0;
    bool Vibrate(float d, float i) override { ++calls; duration = d; intensity = i; return true; }
};

class VibrationManagerTest : public nftest::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        manager = GameObject::Create("Vibration Manager")->AddComponent<VibrationManager>();
        auto v = std::make_unique<FakeVibrator>();
        // The raw pointer is taken before the move, since the manager owns the fake afterwards. It
        // is valid as long as the manager keeps this handler.
        vibrator = v.get();
        manager->SetHandler(std::move(v));
    }
    VibrationManager* manager = nullptr;
    FakeVibrator* vibrator = nullptr;
};

}  // namespace

TEST(VibrationAmplitude, ClampsIntoOneTo255) {
    struct Case { float intensity; int amplitude; };
    // The scale is 255 with rounding: 0.5 gives 127.5 and becomes 128. Zero and negative strengths
    // end at 1, not 0.
    for (Case c : {Case{0, 1}, Case{0.5f, 128}, Case{1, 255}, Case{2, 255}, Case{-1, 1}}) {
        SCOPED_TRACE(c.intensity);
        EXPECT_EQ(nf::VibrationAmplitude(c.intensity), c.amplitude);
    }
    // 0.08f lies slightly below 0.08, so cutting off the exact product would give 79; the result
    // has to be rounded.
    EXPECT_EQ(nf::VibrationMilliseconds(0.08f), 80);
    EXPECT_EQ(nf::VibrationMilliseconds(0.15f), 150);
    EXPECT_EQ(nf::VibrationMilliseconds(-1), 0);
}

TEST_F(VibrationManagerTest, ThePresetsReachTheHandlerOnlyWhenEnabled) {
    manager->MediumVibration();
    EXPECT_EQ(vibrator->calls, 1);
    EXPECT_FLOAT_EQ(vibrator->duration, 0.1f);
    EXPECT_FLOAT_EQ(vibrator->intensity, 0.6f);
    manager->Vibrate(0, 1);
    EXPECT_EQ(vibrator->calls, 1) << "no length, no vibration";

    // The stored setting is honoured (not switched back on at start).
    auto record = std::make_shared<VibrationSave>();
    record->isVibrationEnabled = false;
    manager->SetSave(record);
    Frames(1);
    EXPECT_FALSE(manager->IsVibrationEnabled());
    manager->StrongVibration();
    EXPECT_EQ(vibrator->calls, 1);
    manager->SetIsVibrationEnabled(true);
    EXPECT_TRUE(record->isVibrationEnabled) << "the live record changes";
}

TEST_F(VibrationManagerTest, AGamepadRumblesUntilTheLatestDurationHasPassedInGameTime) {
    FakeRumble pad;
    manager->SetRumble(&pad);
    manager->Vibrate(0.2f, 0.5f);  // 12 frames
    EXPECT_FLOAT_EQ(pad.low, 0.5f);
    EXPECT_FLOAT_EQ(pad.high, 0.5f);
    EXPECT_EQ(vibrator->calls, 0) << "the pad, not the phone";
    Frames(6);
    // The first stop was due at frame 12, and this call moves it to 6 + 18 = 24. The check at
    // frame 18 lies between the two, and the one at frame 25 lies past both.
    manager->Vibrate(0.3f, 1);  // 18 more frames from here
    Frames(12);
    EXPECT_FLOAT_EQ(pad.low, 1) << "the first call's stop was replaced";
    Frames(7);
    EXPECT_FLOAT_EQ(pad.low, 0);
    EXPECT_FLOAT_EQ(pad.high, 0);
    EXPECT_FALSE(manager->IsRumbling());

    pad.gamepad = false;  // back on the joystick: the handler again
    manager->LightVibration();
    EXPECT_EQ(vibrator->calls, 1);
    // The pad is a local that dies before the manager does, so the manager must let go of its
    // pointer here.
    manager->SetRumble(nullptr);
}
