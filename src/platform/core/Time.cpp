/*
 * Keeps the frame clocks and turns scaled frame time into a count of fixed steps. BeginFrameTime
 * moves the clocks and fills an accumulator, TakeFixedSteps then drains it, and the getters read
 * the same shared TimeState. ResetTime starts everything afresh.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Pause.h"

namespace engine {

namespace {

constexpr double kFixedStep = 0.02;
constexpr double kMaxFrame = 1.0 / 3.0;
constexpr int kMaxStepsPerFrame = 16;

struct TimeState {
    bool headless = true;
    double frameTime = 1.0 / 60.0;
    double time = 0, unscaledTime = 0, accumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, baseScale = 1;
    int frame = 0;
    int64_t fixedSteps = 0;
    bool inFixedStep = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

TimeState& T() {
    static TimeState t;
    return t;
}

}  // namespace

float Time::DeltaTime() { return T().inFixedStep ? static_cast<float>(kFixedStep) : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::GetTime() { return static_cast<float>(T().time); }
float Time::UnscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::TimeAsDouble() { return T().time; }
double Time::UnscaledTimeAsDouble() { return T().unscaledTime; }
float Time::FixedDeltaTime() { return static_cast<float>(kFixedStep); }
float Time::GetTimeScale() { return PauseService::IsPaused() ? 0.0f : T().baseScale; }
float Time::GetBaseTimeScale() { return T().baseScale; }
// The comparison also sends NaN to 0.
void Time::SetTimeScale(float scale) { T().baseScale = scale > 0 ? scale : 0.0f; }
int Time::FrameCount() { return T().frame; }
bool Time::InFixedStep() { return T().inFixedStep; }
int64_t Time::FixedStepCount() { return T().fixedSteps; }

float Time::RealtimeSinceStartup() {
    const TimeState& t = T();
    if (t.headless) return static_cast<float>(t.unscaledTime);
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - t.start).count();
}

void detail::ResetTime(bool headless, float fixedFrameTime) {
    // A fresh TimeState also takes a new start instant, so windowed real time counts from here
    // again.
    T() = TimeState{};
    T().headless = headless;
    T().frameTime = fixedFrameTime > 0 ? fixedFrameTime : 1.0 / 60.0;
}

void detail::BeginFrameTime(double measured) {
    TimeState& t = T();
    ++t.frame;
    double real = t.headless ? t.frameTime : measured;
    // Negative measurements become 0, so the clocks never run backwards.
    real = std::clamp(real, 0.0, kMaxFrame);
    t.unscaledDeltaTime = static_cast<float>(real);
    // The scale is read once per frame, so a pause or scale change made later in the frame affects
    // deltaTime only from the next one.
    const double scaled = real * Time::GetTimeScale();
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;
    t.unscaledTime += real;
    t.accumulator += scaled;
}

int detail::TakeFixedSteps() {
    TimeState& t = T();
    int n = 0;
    // The small tolerance keeps 1/60 s frames from losing a step to rounding (6 frames = 5 steps).
    while (t.accumulator >= kFixedStep - 1e-9) {
        t.accumulator -= kFixedStep;
        if (++n == kMaxStepsPerFrame) {
            // The whole remainder goes, even less than one step: from an empty accumulator, a 1/3
            // s frame at scale 1 gives 16 steps and discards about 0.0133 s.
            t.accumulator = 0;
            break;
        }
    }
    // The tolerance above can take a step slightly early and leave a tiny negative rest, which is
    // not carried into the next frame.
    if (t.accumulator < 0) t.accumulator = 0;
    return n;
}

void detail::SetInFixedStep(bool in) { T().inFixedStep = in; }
void detail::CompletePhysicsStep() { ++T().fixedSteps; }

}  // namespace engine
