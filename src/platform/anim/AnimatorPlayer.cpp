/*
 * Runs one instance of a shared, read-only controller: it holds the parameter values, the current
 * state and the time spent in it. AdvanceTime moves the time and fires the events passed, then
 * TakeTransition looks for a way out of the state. Every change of state or reset goes through
 * Enter, which raises epoch; comparing epoch before and after an event handler runs shows whether
 * the handler moved the player. The values in numbers line up one to one with the controller's
 * parameters, so a new controller must always be followed by Reset.
 */
#include "platform/anim/AnimatorPlayer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AnimatorPlayer::SetController(std::shared_ptr<const AnimatorController> c) {
    controller = std::move(c);
    Reset();
}

// Rebuilds numbers at exactly the size of the parameter list, because conditions and speeds index
// it without a range check. Without a controller it is empty, and CurrentStateDef then returns
// null, which stops updates early.
void AnimatorPlayer::Reset() {
    numbers.clear();
    if (controller) {
        numbers.reserve(controller->parameters.size());
        for (const AnimParameterDef& p : controller->parameters)
            numbers.push_back(p.type == AnimParameterType::Number ? p.defaultNumber
                              : p.type == AnimParameterType::Flag ? (p.defaultFlag ? 1.0f : 0.0f)
                                                                   : 0.0f);
    }
    Enter(controller ? controller->defaultState : 0, 0.0);
}

// Checks the type as well as the id, so a number cannot be written into a flag or trigger, whose
// slots hold just 0 or 1.
int AnimatorPlayer::ParamIndex(int32_t id, AnimParameterType type) const {
    if (!controller) return -1;
    int i = controller->FindParameter(id);
    if (i < 0 || controller->parameters[static_cast<size_t>(i)].type != type) return -1;
    return i;
}

bool AnimatorPlayer::SetTrigger(int32_t id) {
    int i = ParamIndex(id, AnimParameterType::Trigger);
    if (i < 0) return false;
    numbers[static_cast<size_t>(i)] = 1.0f;
    return true;
}

bool AnimatorPlayer::ResetTrigger(int32_t id) {
    int i = ParamIndex(id, AnimParameterType::Trigger);
    if (i < 0) return false;
    numbers[static_cast<size_t>(i)] = 0.0f;
    return true;
}

bool AnimatorPlayer::IsTriggerSet(int32_t id) const {
    int i = ParamIndex(id, AnimParameterType::Trigger);
    return i >= 0 && numbers[static_cast<size_t>(i)] != 0.0f;
}

bool AnimatorPlayer::SetFlag(int32_t id, bool value) {
    int i = ParamIndex(id, AnimParameterType::Flag);
    if (i < 0) return false;
    numbers[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
    return true;
}

bool AnimatorPlayer::GetFlag(int32_t id) const {
    int i = ParamIndex(id, AnimParameterType::Flag);
    return i >= 0 && numbers[static_cast<size_t>(i)] != 0.0f;
}

bool AnimatorPlayer::SetNumber(int32_t id, float value) {
    int i = ParamIndex(id, AnimParameterType::Number);
    if (i < 0) return false;
    numbers[static_cast<size_t>(i)] = value;
    return true;
}

float AnimatorPlayer::GetNumber(int32_t id) const {
    int i = ParamIndex(id, AnimParameterType::Number);
    return i >= 0 ? numbers[static_cast<size_t>(i)] : 0.0f;
}

const AnimState* AnimatorPlayer::CurrentStateDef() const {
    if (!controller || current < 0 || current >= static_cast<int>(controller->states.size())) return nullptr;
    return &controller->states[static_cast<size_t>(current)];
}

float AnimatorPlayer::ClipTime() const {
    const AnimState* s = CurrentStateDef();
    if (!s) return 0;
    const AnimationClip& c = s->clip;
    if (c.length <= 0) return 0;
    // time keeps growing over all passes, so it is wrapped here: 5 seconds into a 2 second loop is
    // clip time 1.
    if (c.loop) return static_cast<float>(std::fmod(time, static_cast<double>(c.length)));
    return static_cast<float>(std::min(time, static_cast<double>(c.length)));
}

float AnimatorPlayer::NormalizedTime() const {
    const AnimState* s = CurrentStateDef();
    if (!s || s->clip.length <= 0) return 1.0f;
    // Not wrapped, so it also counts passes: 5 seconds into a 2 second loop gives 2.5, and an exit
    // time of 1.5 there means 3 seconds.
    return static_cast<float>(time / s->clip.length);
}

// Ignores a state index out of range and raises a negative start to 0; 0.5 in a 4 second clip
// starts at 2 seconds. Parameters and set triggers are kept, unlike in Reset.
void AnimatorPlayer::Play(int state, float normalizedTime) {
    if (!controller || state < 0 || state >= static_cast<int>(controller->states.size())) return;
    const float len = controller->states[static_cast<size_t>(state)].clip.length;
    Enter(state, static_cast<double>(std::max(0.0f, normalizedTime)) * len);
}

// Raises epoch even when the same state is entered again, so a restart is noticed as well as a
// change.
void AnimatorPlayer::Enter(int state, double startTime) {
    current = state;
    time = startTime;
    fresh = true;
    ++epoch;
}

// Only tests and changes nothing, so a trigger stays set when another condition of the same
// transition fails.
bool AnimatorPlayer::Holds(const AnimTransition& t) const {
    if (t.exitTime && NormalizedTime() < *t.exitTime) return false;
    for (const AnimCondition& c : t.conditions) {
        const float v = numbers[static_cast<size_t>(c.parameter)];
        switch (c.mode) {
            case AnimConditionMode::If: if (v == 0.0f) return false; break;
            case AnimConditionMode::IfNot: if (v != 0.0f) return false; break;
            // Both comparisons are strict, so a value equal to the threshold meets neither, and
            // the negated form makes NaN fail too.
            case AnimConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case AnimConditionMode::Less: if (!(v < c.threshold)) return false; break;
        }
    }
    return true;
}

// Clears just the triggers this transition tested; others stay set for later transitions.
void AnimatorPlayer::Take(const AnimTransition& t) {
    for (const AnimCondition& c : t.conditions)
        if (controller->parameters[static_cast<size_t>(c.parameter)].type == AnimParameterType::Trigger)
            numbers[static_cast<size_t>(c.parameter)] = 0.0f;
    Enter(t.target, 0.0);
}

// Covers times after from up to and including to, so back-to-back updates neither repeat nor miss
// an event on their border. includeFrom adds the start itself for a state just entered.
void AnimatorPlayer::FireEvents(double from, double to, bool includeFrom, IAnimatorEventSink* sink) {
    const AnimState* s = CurrentStateDef();
    if (!s || !sink || s->clip.events.empty()) return;
    const AnimationClip& clip = s->clip;
    const uint32_t startEpoch = epoch;
    auto inRange = [&](double t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    if (!clip.loop) {
        // Once time has run past the end nothing is left to fire, so end events do not repeat.
        if (from > clip.length) return;
        to = std::min(to, static_cast<double>(clip.length));
        for (const AnimEventDef& e : clip.events) {
            if (!inRange(e.time)) continue;
            sink->OnAnimationEvent(e);
            // The handler may have replaced the controller that clip belongs to, so this check
            // comes before clip is used again.
            if (epoch != startEpoch) return;
        }
        return;
    }
    const double len = clip.length;
    // Passes are counted from the time the state began. With a length of 0.5, going from 0 to 10
    // spans passes 0 to 20, and the limit of 8 moves the first one to 13.
    long firstPass = static_cast<long>(std::floor(from / len));
    const long lastPass = static_cast<long>(std::floor(to / len));
    // A huge step through a short loop fires only the last passes, not thousands of them.
    if (lastPass - firstPass >= kMaxLoopsPerUpdate) firstPass = lastPass - kMaxLoopsPerUpdate + 1;
    for (long pass = firstPass; pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * len;
        for (const AnimEventDef& e : clip.events) {
            if (!inRange(base + e.time)) continue;
            sink->OnAnimationEvent(e);
            if (epoch != startEpoch) return;
        }
    }
}

void AnimatorPlayer::Update(float dt, IAnimatorEventSink* sink) {
    if (AdvanceTime(dt, sink)) TakeTransition();
}

bool AnimatorPlayer::AdvanceTime(float dt, IAnimatorEventSink* sink) {
    const AnimState* s = CurrentStateDef();
    if (!s) return false;
    float speed = s->speed;
    if (s->speedParameter >= 0) speed *= numbers[static_cast<size_t>(s->speedParameter)];
    // Playing backwards is not supported: a negative speed holds the state still.
    const double step = std::isfinite(speed) && speed > 0 && dt > 0 ? static_cast<double>(dt) * speed : 0.0;
    const double from = time;
    const bool includeFrom = fresh;
    // Time and fresh are updated before the events fire, so that a handler calling Play or Reset
    // has the last word on both. A step of 0 still fires the start events of a fresh state.
    time += step;
    fresh = false;
    const uint32_t startEpoch = epoch;
    FireEvents(from, time, includeFrom, sink);
    return epoch == startEpoch;
}

bool AnimatorPlayer::TakeTransition() {
    const AnimState* s = CurrentStateDef();
    if (!s) return false;
    for (const AnimTransition& t : controller->anyState) {
        // Without this skip, an any-state transition whose flag stays true would restart its own
        // target on every update.
        if (t.target == current && !t.canTransitionToSelf) continue;
        if (Holds(t)) {
            Take(t);
            return true;
        }
    }
    // A state's own transition may lead back to itself without any special permission; that
    // restarts it at time 0.
    for (const AnimTransition& t : s->transitions) {
        if (Holds(t)) {
            Take(t);
            return true;
        }
    }
    return false;
}

}  // namespace engine
