// Particles: bursts and rate emission, lifetimes, play/stop/clear/is-playing, game vs real time, and
// pooled effects starting fresh.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/core/Pause.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;
using rendertest::RenderTest;

TEST(ParticleSimulation, BurstsAndRateEmitTheirCountsOverACycle) {
    ParticleSimulation sim;
    sim.settings.looping = false;
    sim.settings.duration = 1.f;
    sim.settings.lifetime = {5.f, 5.f};
    sim.settings.rateOverTime = 20.f;
    sim.settings.bursts = {{0.f, 7}, {0.5f, 3}};
    sim.Play();
    sim.Update(0.1f, {0, 0}, 0);
    // After 0.1 s the first burst has given 7 and the rate 20 * 0.1 = 2. The burst at 0.5 s is not
    // due yet.
    EXPECT_EQ(sim.AliveCount(), 7 + 2);
    for (int i = 0; i < 20; ++i) sim.Update(0.1f, {0, 0}, 0);  // well past the cycle
    // The updates add up to 2.1 s, but emission ends with the 1 s cycle: both bursts plus 20 * 1.
    // The 5 s lifetime keeps any particle from dying before the count.
    EXPECT_EQ(sim.AliveCount(), 7 + 3 + 20);
    EXPECT_FALSE(sim.IsEmitting());
    EXPECT_TRUE(sim.IsPlaying());  // particles still alive
}

TEST(ParticleSimulation, ParticlesAgeMoveUnderGravityAndDie) {
    ParticleSimulation sim;
    sim.settings.looping = false;
    sim.settings.rateOverTime = 0.f;
    sim.settings.bursts = {{0.f, 1}};
    sim.settings.lifetime = {1.f, 1.f};
    sim.settings.speed = {0.f, 0.f};
    sim.settings.gravity = {0.f, -10.f};
    sim.settings.shape = ParticleShape::Point;
    sim.Play();
    sim.Update(0.01f, {3, 4}, 0);
    ASSERT_EQ(sim.AliveCount(), 1);
    EXPECT_FLOAT_EQ(sim.Particles()[0].position.x, 3.f);
    for (int i = 0; i < 50; ++i) sim.Update(0.01f, {3, 4}, 0);
    ASSERT_EQ(sim.AliveCount(), 1);
    // Free fall gives 0.5 * 10 * 0.5 * 0.5 = 1.25 units. The loose bounds here and on the velocity
    // leave room for the error of stepping in 0.01 s slices.
    EXPECT_LT(sim.Particles()[0].position.y, 4.f - 1.f);   // fell about 1.3 units after 0.5 s
    EXPECT_LT(sim.Particles()[0].velocity.y, -4.9f);
    for (int i = 0; i < 60; ++i) sim.Update(0.01f, {3, 4}, 0);  // past its 1 s life
    EXPECT_EQ(sim.AliveCount(), 0);
    EXPECT_FALSE(sim.IsPlaying());  // a finished one-shot is no longer playing
}

TEST(ParticleSimulation, StopClearsByDefaultAndStopEmittingLetsThemLive) {
    ParticleSimulation sim;
    sim.settings.bursts = {{0.f, 10}};
    sim.settings.lifetime = {3.f, 3.f};
    sim.Play();
    sim.Update(0.1f, {0, 0}, 0);
    EXPECT_GE(sim.AliveCount(), 10);
    sim.Stop(ParticleStopBehavior::StopEmitting);
    // Unlike a cycle that ran out, an explicit stop ends playing at once, even while particles are
    // still alive.
    EXPECT_FALSE(sim.IsPlaying());
    const int alive = sim.AliveCount();
    sim.Update(0.1f, {0, 0}, 0);
    EXPECT_EQ(sim.AliveCount(), alive);  // no new ones, old ones live on
    sim.Clear();
    EXPECT_EQ(sim.AliveCount(), 0);
    sim.Play();
    sim.Update(0.1f, {0, 0}, 0);
    EXPECT_GE(sim.AliveCount(), 10);
    // Called without an argument, Stop also removes the living particles, in contrast to
    // StopEmitting above.
    sim.Stop();
    EXPECT_EQ(sim.AliveCount(), 0);
    EXPECT_EQ(sim.settings.maxParticles, 500);
}

TEST_F(RenderTest, ParticlesStopWithGameTimeUnlessUnscaledAndStartFreshFromThePool) {
    GameObject* go = GameObject::Create("Fx");
    auto* game = go->AddComponent<ParticleSystem>();
    game->Settings().rateOverTime = 60.f;
    game->Settings().lifetime = {10.f, 10.f};
    GameObject* ui = GameObject::Create("UiFx");
    auto* real = ui->AddComponent<ParticleSystem>();
    real->Settings().rateOverTime = 60.f;
    // The lifetime of 10 s far exceeds the time simulated, so the counts below measure emission
    // alone.
    real->Settings().lifetime = {10.f, 10.f};
    real->Settings().useUnscaledTime = true;
    EXPECT_TRUE(game->IsPlaying());  // plays on activation
    Frames(30);
    const int before = game->ParticleCount(), beforeReal = real->ParticleCount();
    // Thirty frames are expected to cover about half a second, and 60 * 0.5 = 30. The tolerance of
    // 2 absorbs rounding at the edges.
    EXPECT_NEAR(before, 30, 2);
    PauseToken pause = PauseService::Request(go, "test");
    Frames(30);
    EXPECT_EQ(game->ParticleCount(), before);
    // The unscaled system keeps emitting through the pause, while the count of the one on game
    // time must not change at all.
    EXPECT_NEAR(real->ParticleCount(), beforeReal + 30, 2);
    PauseService::Release(pause);
    // Returning to the pool clears it; taking it out again plays from the start.
    go->SetActive(false);
    EXPECT_FALSE(game->IsPlaying());
    // No frame runs between deactivation and this check, so the clearing has to happen within
    // SetActive itself.
    EXPECT_EQ(game->ParticleCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(game->IsPlaying());
    // Activation starts playing but emits nothing until the next update, so the count is still
    // zero.
    EXPECT_EQ(game->ParticleCount(), 0);
}
