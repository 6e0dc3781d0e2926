#pragma once
// AnimatorPlayer: the state machine of one animator - parameters, current state, clip time, events and
// transitions - without any scene object. The Animator component drives it and applies its pose.
//
// One Update(dt):
//   1. the current state's time advances by dt x state speed (x its speed parameter);
//   2. events whose clip time was passed fire, in time order (a state just entered also fires its
//      events at time 0; a looping clip fires each pass, at most kMaxLoopsPerUpdate passes per update;
//      a clip that does not loop stops at its end and fires its end events once);
//   3. the first transition whose conditions hold (any-state ones first, then the state's own, in file
//      order) is taken: the triggers it tests are consumed and the target state starts at time 0.
//      At most one transition per update.
// Triggers latch: a set trigger stays set until a transition consumes it or ResetTrigger clears it.
// If an event handler resets or replays the player (its object was deactivated, say), the rest of
// that update is dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace engine {

class IAnimatorEventSink {
public:
    virtual ~IAnimatorEventSink() = default;
    virtual void OnAnimationEvent(const AnimEventDef& event) = 0;
};

class AnimatorPlayer {
public:
    static constexpr int kMaxLoopsPerUpdate = 8;

    void SetController(std::shared_ptr<const AnimatorController> controller);  // then Reset()
    const AnimatorController* Controller() const { return controller.get(); }

    // Default state at time 0, default parameter values, no latched triggers.
    void Reset();

    // Parameters by id (TextHash of the name). False when the controller has no such parameter of
    // that type (nothing changes).
    bool SetTrigger(int32_t id);
    bool ResetTrigger(int32_t id);
    bool IsTriggerSet(int32_t id) const;
    bool SetFlag(int32_t id, bool value);
    bool GetFlag(int32_t id) const;
    bool SetNumber(int32_t id, float value);
    float GetNumber(int32_t id) const;

    // Enters the state at once (restarts it when it is the current one) at the given normalised time.
    void Play(int state, float normalizedTime = 0);

    void Update(float dt, IAnimatorEventSink* sink);
    // The two halves of Update, for a caller that writes the pose in between (so the last pose of a
    // state that is left is still shown): AdvanceTime is steps 1-2 and returns false when an event
    // handler reset or replayed the player; TakeTransition is step 3 and returns whether one was taken.
    bool AdvanceTime(float dt, IAnimatorEventSink* sink);
    bool TakeTransition();

    int CurrentState() const { return current; }
    const AnimState* CurrentStateDef() const;
    double StateTime() const { return time; }  // seconds since the state was entered (times speed)
    float ClipTime() const;                     // wrapped into the clip (looping) or clamped at its end
    float NormalizedTime() const;               // StateTime / clip length; 1 for an empty clip
    // Changes whenever a state is entered or the player is reset: the pose must be applied anew.
    uint32_t Epoch() const { return epoch; }

private:
    int ParamIndex(int32_t id, AnimParameterType type) const;
    bool Holds(const AnimTransition& t) const;
    void Take(const AnimTransition& t);
    void Enter(int state, double startTime);
    void FireEvents(double from, double to, bool includeFrom, IAnimatorEventSink* sink);

    std::shared_ptr<const AnimatorController> controller;
    std::vector<float> numbers;   // per parameter (flags and triggers as 0/1)
    int current = 0;
    double time = 0;
    bool fresh = true;  // entered since the last update: events at the start time fire too
    uint32_t epoch = 0;
};

}  // namespace engine
