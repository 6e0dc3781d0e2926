#pragma once
// Time: the clocks the game reads, advanced once per frame by the engine loop.
//
// - UnscaledDeltaTime: real frame time, capped at 1/3 s (an app resumed after minutes does not dump
//   minutes of catch-up at once). Headless runs use a fixed, simulated frame time (1/60 s) for both
//   clocks, so real-time waits and fades are as deterministic as game time.
// - DeltaTime: UnscaledDeltaTime x GetTimeScale(); inside a fixed step it is FixedDeltaTime.
// - GetTimeScale: 0 while any pause request is held (Pause.h), else the base scale set by SetTimeScale.
// - Fixed steps: 0.02 s of scaled time each, 0..n per frame (at most 16; surplus time is dropped), none
//   while the time scale is 0.
// - GetTime (scaled) and UnscaledTime (sum of unscaled frame times) start at 0 at Engine::Init.
//   RealtimeSinceStartup is wall-clock time since Init in windowed runs and equals UnscaledTime headless.
// Main thread only.
#include <cstdint>

namespace engine {

struct Time {
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GetTime();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static float FixedDeltaTime();  // 0.02
    static float GetTimeScale();    // effective
    static float GetBaseTimeScale();
    static void SetTimeScale(float scale);  // base scale; negative values are clamped to 0
    static int FrameCount();        // frames begun since Init (the first frame is 1)
    static bool InFixedStep();
    static int64_t FixedStepCount();  // physics steps completed since Init

    // Double-precision clocks for schedulers that compare against them.
    static double TimeAsDouble();
    static double UnscaledTimeAsDouble();
};

namespace detail {
void ResetTime(bool headless, float fixedFrameTime);
void BeginFrameTime(double measuredRealSeconds);  // measured is ignored when headless
int TakeFixedSteps();                              // how many fixed steps this frame
void SetInFixedStep(bool in);
void CompletePhysicsStep();  // after the physics callbacks of each fixed step
}  // namespace detail

}  // namespace engine
