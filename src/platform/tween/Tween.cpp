/*
 * Runs time-based value changes over a shared pool of nodes that callers reach through small
 * index-and-generation handles. A factory takes a slot from the pool, the chained setters fill it
 * in, and from then on Step moves each independent node forward: delay first, then Goto, which
 * turns elapsed seconds into loop progress and either applies an eased value or evaluates a
 * sequence's children. Finished nodes go through Complete, which runs the callbacks and releases
 * the slot for reuse. User callbacks can kill or create tweens at many points along this path, so
 * nodes are looked up or checked again after such calls.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine::tween {

// [SECTION] Easing curves (textbook forms)

float Evaluate(Ease ease, float t) {
    // The overshoot constants are tied together: c3 = c1 + 1 makes InBack end exactly at 1 (c3 -
    // c1), and c2 is the larger overshoot used by the two-sided version. c4 and c5 set the elastic
    // wave length: with t * 10 and c4 one wave takes 0.3 of the run, with t * 20 and c5 it takes
    // 0.225.
    constexpr float kPi = 3.14159265f;
    constexpr float c1 = 1.70158f;
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = (2.0f * kPi) / 3.0f;
    constexpr float c5 = (2.0f * kPi) / 4.5f;
    // Four parabolas of equal steepness, each shifted so that neighbours meet at 1. At x = 1/2.75
    // the first gives 7.5625 / 7.5625 = 1, and the second gives 0.25 + 0.75 = 1. Changing one
    // offset without its partner makes the value jump.
    auto outBounce = [](float x) {
        constexpr float n1 = 7.5625f, d1 = 2.75f;
        if (x < 1 / d1) return n1 * x * x;
        if (x < 2 / d1) { x -= 1.5f / d1; return n1 * x * x + 0.75f; }
        if (x < 2.5f / d1) { x -= 2.25f / d1; return n1 * x * x + 0.9375f; }
        x -= 2.625f / d1;
        return n1 * x * x + 0.984375f;
    };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The InOut forms join two halves at t = 0.5, where both sides must give 0.5. Here 2 *
        // 0.25 = 0.5 meets 1 - 1/2 = 0.5, and t = 0.75 gives 1 - 0.25/2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        // The power alone never reaches the end value: at t = 0 it is 2^-10, about 0.001. The
        // tests at the ends of the exponential and elastic curves pin them to exactly 0 and 1, so
        // a tween starts and lands on its real values.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        // The fmax keeps a t slightly beyond 1 from giving sqrt a negative argument, which would
        // produce NaN and pass it on to the setter.
        case Ease::InCirc: return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
        case Ease::OutCirc: return std::sqrt(std::fmax(0.0f, 1 - (t - 1) * (t - 1)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(std::fmax(0.0f, 1 - 4 * t * t))) / 2
                            : (std::sqrt(std::fmax(0.0f, 1 - std::pow(-2 * t + 2, 2.0f))) + 1) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        // The Back and Elastic curves leave the 0 to 1 range on purpose. At t = 0.5 this one gives
        // 1 - 0.338 + 0.425, about 1.088, so setters must accept values past the end value.
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        // InBounce is OutBounce mirrored in time and value, and InOutBounce squeezes the mirrored
        // and the plain curve into one half each, so all three follow changes to the lambda.
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    return t;
}

// Exact, case-sensitive match by linear search. On failure out is left untouched, so a caller can
// preset a fallback. A new Ease value needs a row here as well as a case in Evaluate.
bool ParseEase(std::string_view name, Ease& out) {
    static constexpr std::pair<std::string_view, Ease> kNames[] = {
        {"Linear", Ease::Linear}, {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo}, {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc},
        {"InOutCirc", Ease::InOutCirc}, {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack}, {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
        {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    };
    for (auto& [n, e] : kNames)
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

// [SECTION] Tween storage

struct SequenceItem {
    // Seconds from the start of the sequence. Items stay in the order they were added, which need
    // not be time order.
    float at = 0;
    uint32_t child = 0;  // node index + 1; 0 = callback item
    std::function<void()> callback;
    // Set just before the callback runs, so the same item does not fire again while its own
    // callback is still running.
    bool fired = false;
};

// One pool slot, used either for a value tween (begin and apply set) or for a sequence (items
// set). Allocate resets every field to the defaults here except generation.
struct TweenNode {
    // Goes up each time the slot is released; a handle made before that no longer matches and
    // becomes inert.
    uint32_t generation = 1;
    bool alive = false;
    bool isSequence = false;
    // Set once a sequence has taken this tween. Step, KillAll, ActiveCount and Kill by target then
    // pass over it, because the sequence drives it and releases it.
    bool ownedBySequence = false;
    bool started = false;
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    // Kept apart from the weak reference so that a tween that was never bound can be told from one
    // whose target has been destroyed.
    bool hasTarget = false;
    // Length of one loop in seconds, without delay. For a sequence it grows as items and intervals
    // are added.
    float duration = 0;
    float delay = 0;
    float delayElapsed = 0;
    float elapsed = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    WeakRef<GameObject> target;
    // Runs once, on the first Goto, to read the start value and work out the end value.
    std::function<void(bool relative)> begin;
    std::function<void(float factor)> apply;
    std::function<void()> onUpdate, onComplete, onKill;
    std::vector<SequenceItem> items;
    // Starts below 0 so that a callback placed at time 0 counts as newly reached on the first
    // evaluation.
    float sequenceLocal = -1;  // last local time a sequence was evaluated at
    // A value tween's getter, setter and endpoints, borrowed from a free list and given back at release.
    void* state = nullptr;
    // The node type does not know the animated type, so the typed clean-up function is stored
    // beside the untyped pointer.
    void (*releaseState)(void*) = nullptr;
};

// The single friend of Tween, and so the place where handles are turned into nodes and back. Nodes
// and the free list are function-local statics, created on first use.
struct TweenAccess {
    static std::deque<TweenNode>& Nodes() {
        static std::deque<TweenNode> nodes;  // deque: references stay valid while callbacks create tweens
        return nodes;
    }
    static std::vector<uint32_t>& Free() {
        static std::vector<uint32_t> free;
        return free;
    }
    static TweenNode* Get(const Tween& t) {
        auto& nodes = Nodes();
        // Handles store the slot index plus one, so a default-constructed handle has index 0 and
        // resolves to nothing.
        if (t.index_ == 0 || t.index_ > nodes.size()) return nullptr;
        TweenNode& n = nodes[t.index_ - 1];
        return (n.alive && n.generation == t.generation_) ? &n : nullptr;
    }
    static Tween Make(uint32_t index) {
        Tween t;
        t.index_ = index + 1;
        t.generation_ = Nodes()[index].generation;
        return t;
    }
    static uint32_t IndexOf(const Tween& t) { return t.index_ - 1; }
};

namespace {

// Advances every tween once per frame in the tween phase.
class TweenSystem : public ISystem {
public:
    void Tick(FramePhase) override { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); }
};

// The first tween ever allocated registers the system with the engine, once. The system is static
// because the engine is given its address.
void EnsureSystem() {
    static TweenSystem system;
    static bool registered = false;
    if (!registered) {
        Engine::Get().AddSystem(FramePhase::Tweens, &system);
        registered = true;
    }
}

uint32_t Allocate() {
    EnsureSystem();
    auto& nodes = TweenAccess::Nodes();
    auto& free = TweenAccess::Free();
    uint32_t index;
    // Freed slots are reused last-in first-out; the pool grows only when none is free, and slots
    // are never removed.
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(nodes.size());
        nodes.emplace_back();
    }
    TweenNode& n = nodes[index];
    // The generation must survive the reset. If it fell back to 1, an old handle to this slot
    // could match the new tween.
    const uint32_t gen = n.generation;
    n = TweenNode();
    n.generation = gen;
    n.alive = true;
    return index;
}

// Frees the slot without running any user callback; callers that want onKill copy it first. A
// second call on a dead node does nothing.
void Release(uint32_t index) {
    TweenNode& n = TweenAccess::Nodes()[index];
    if (!n.alive) return;
    n.alive = false;
    n.generation++;
    // The items are moved out so the children can be released after this slot has been fully
    // cleared. The recursion also covers sequences inside sequences.
    auto items = std::move(n.items);
    n.begin = nullptr;
    n.apply = nullptr;
    n.onUpdate = n.onComplete = n.onKill = nullptr;
    n.target.Reset();
    if (n.releaseState) {
        // The pointers are cleared before the call, so the state goes back to its free list once
        // only.
        auto release = n.releaseState;
        void* state = n.state;
        n.releaseState = nullptr;
        n.state = nullptr;
        release(state);
    }
    TweenAccess::Free().push_back(index);
    for (auto& it : items)
        if (it.child) Release(it.child - 1);
}

bool TargetGone(const TweenNode& n) { return n.hasTarget && !n.target.Get(); }

float LoopLength(const TweenNode& n) { return n.duration; }

float TotalLength(const TweenNode& n) {
    // A negative loop count has no end, so Step never clamps it and Finished never holds.
    if (n.loops < 0) return INFINITY;
    return LoopLength(n) * static_cast<float>(n.loops);
}

// Declared ahead because Goto and EvaluateSequence call each other, which is how nested sequences
// work.
void Goto(uint32_t index, float elapsed);

// Brings the sequence's children and callbacks to local, in seconds within the current loop.
// Children get an absolute position rather than a time step, so the playhead may move backwards or
// jump.
void EvaluateSequence(uint32_t index, float local) {
    TweenNode& seq = TweenAccess::Nodes()[index];
    const float previous = seq.sequenceLocal;
    seq.sequenceLocal = local;
    const size_t count = seq.items.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode& s = TweenAccess::Nodes()[index];  // re-read: callbacks may kill the sequence
        // Release has emptied items by then, so indexing them would read past the end.
        if (!s.alive) return;
        SequenceItem& item = s.items[i];
        if (item.child) {
            TweenNode& child = TweenAccess::Nodes()[item.child - 1];
            if (!child.alive || TargetGone(child)) continue;
            // A child not yet reached is left alone, so its start value is read only when its turn
            // comes. One that has already started is still evaluated, held at its first moment.
            if (local < item.at && !child.started) continue;
            float childLocal = local - item.at;
            if (childLocal < 0) childLocal = 0;
            const float childTotal = TotalLength(child);
            // Past its end a child is held on its last value. A 2 s child placed at 1 s is put at
            // 1.5 when local is 2.5, and at 2 when local is 4.
            if (childLocal > childTotal) childLocal = childTotal;
            Goto(item.child - 1, childLocal);
        } else if (!item.fired && local >= item.at && (previous < item.at || (item.at == 0 && previous < 0))) {
            item.fired = true;
            // Called through a copy, because the callback may kill the sequence and destroy the
            // stored one.
            auto cb = item.callback;
            if (cb) cb();
        }
    }
}

// Applies the state at `elapsed` seconds after the delay (loops included).
void Goto(uint32_t index, float elapsed) {
    TweenNode& n = TweenAccess::Nodes()[index];
    // The start value is captured here rather than at creation, so settings chained later, such as
    // SetRelative, still count.
    if (!n.started) {
        n.started = true;
        if (n.begin) n.begin(n.relative);
    }
    n.elapsed = elapsed;
    const float len = LoopLength(n);
    // A zero-length tween keeps progress 1 and so jumps straight to its end value.
    float progress = 1;
    int loop = 0;
    if (len > 0) {
        loop = static_cast<int>(std::floor(elapsed / len));
        float local = elapsed - static_cast<float>(loop) * len;
        // Landing exactly on the total would otherwise wrap to the start of a loop that does not
        // exist. With 3 loops of 2 s, elapsed 6 gives loop 3 and local 0; this turns it into loop
        // 2 and local 2.
        if (n.loops >= 0 && loop >= n.loops) {
            loop = n.loops - 1;
            local = len;
        }
        progress = local / len;
    }
    // Odd loops run in reverse. With 2 s loops, elapsed 2.5 is loop 1 at progress 0.25, which
    // becomes 0.75. An even loop count therefore ends on the start value.
    const bool backwards = n.loopType == LoopType::Yoyo && (loop % 2) == 1;
    if (backwards) progress = 1 - progress;
    if (n.isSequence) {
        // Sequence time is passed on without easing; the curves come from the children, so the
        // sequence's own ease plays no part.
        EvaluateSequence(index, progress * len);
    } else if (n.apply) {
        n.apply(Evaluate(n.ease, progress));
    }
}

bool Finished(const TweenNode& n) { return n.loops >= 0 && n.elapsed >= TotalLength(n); }

// Runs onComplete while the handle is still active, then releases the slot, then runs onKill on a
// handle that is already inert. If onComplete kills the tween itself, the alive check stops a
// second release and a second onKill.
void Complete(uint32_t index) {
    TweenNode& n = TweenAccess::Nodes()[index];
    auto onComplete = n.onComplete;
    if (onComplete) onComplete();
    TweenNode& again = TweenAccess::Nodes()[index];
    if (!again.alive) return;
    auto onKill = again.onKill;
    Release(index);
    if (onKill) onKill();
}

// What a value tween animates. The states are kept on a free list once their tween has gone, and the
// node's two callbacks hold only a pointer to theirs, so making a tween (the windows make dozens as they
// open and close) allocates nothing once as many have been out at once before.
template <class T>
struct ValueState {
    std::function<T()> get;
    std::function<void(T)> set;
    // end is the value the caller gave; from and to are filled in when the tween begins, with to =
    // from + end for a relative tween.
    T from{}, to{}, end{};
};

// Every state ever made is owned here, so none is lost when the program ends with tweens still running;
// the free list and the nodes only point at them.
template <class T>
std::vector<std::unique_ptr<ValueState<T>>>& AllStates() {
    static std::vector<std::unique_ptr<ValueState<T>>> all;
    return all;
}

template <class T>
std::vector<ValueState<T>*>& FreeStates() {
    static std::vector<ValueState<T>*> free;
    return free;
}

template <class T>
void GiveBackState(void* p) {
    auto* st = static_cast<ValueState<T>*>(p);
    // Clearing the functions drops whatever they captured as soon as the tween ends, while the
    // state object itself stays for reuse.
    st->get = nullptr;
    st->set = nullptr;
    FreeStates<T>().push_back(st);
}

template <class T>
Tween MakeValueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto& free = FreeStates<T>();
    ValueState<T>* st = nullptr;
    if (free.empty()) {
        // The states are held by unique_ptr, so the raw pointers kept in nodes and lambdas stay
        // valid when this vector grows.
        st = AllStates<T>().emplace_back(std::make_unique<ValueState<T>>()).get();
    } else {
        st = free.back();
        free.pop_back();
    }
    st->get = std::move(get);
    st->set = std::move(set);
    st->end = end;
    const uint32_t index = Allocate();
    TweenNode& n = TweenAccess::Nodes()[index];
    n.state = st;
    n.releaseState = &GiveBackState<T>;
    // A negative or NaN duration becomes 0, which applies the end value on the first step.
    n.duration = duration > 0 ? duration : 0;
    n.begin = [st](bool relative) {
        st->from = st->get();
        st->to = relative ? st->from + st->end : st->end;
    };
    // The factor is not clamped, so overshooting curves work: from 10 to 20 with a factor of 1.1
    // sets 21.
    n.apply = [st](float f) { st->set(st->from + (st->to - st->from) * f); };
    return TweenAccess::Make(index);
}

}  // namespace

// [SECTION] Handle

bool Tween::IsActive() const { return TweenAccess::Get(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const TweenNode* n = TweenAccess::Get(*this);
    return n && !n->paused && n->delayElapsed >= n->delay;
}

float Tween::Duration() const {
    const TweenNode* n = TweenAccess::Get(*this);
    return n ? n->duration : 0.0f;
}

float Tween::Elapsed() const {
    const TweenNode* n = TweenAccess::Get(*this);
    return n ? n->elapsed : 0.0f;
}

// Wraps a setter body so that it is skipped for a stale handle, while the handle is still returned
// and the chain carries on.
#define NF_TWEEN_SETTER(body)                           \
    if (TweenNode* n = TweenAccess::Get(*this)) { body; } \
    return *this

Tween& Tween::SetEase(Ease ease) { NF_TWEEN_SETTER(n->ease = ease); }
// A count of 0 is treated as 1; any negative count means endless.
Tween& Tween::SetLoops(int loops, LoopType type) { NF_TWEEN_SETTER(n->loops = loops == 0 ? 1 : loops; n->loopType = type); }
Tween& Tween::SetDelay(float seconds) { NF_TWEEN_SETTER(n->delay = seconds); }
Tween& Tween::SetUpdate(bool unscaledTime) { NF_TWEEN_SETTER(n->unscaled = unscaledTime); }
Tween& Tween::SetRelative(bool relative) { NF_TWEEN_SETTER(n->relative = relative); }
Tween& Tween::OnUpdate(std::function<void()> fn) { NF_TWEEN_SETTER(n->onUpdate = std::move(fn)); }
// There is one slot for each kind of callback, so a second call replaces the first function
// instead of adding to it.
Tween& Tween::OnComplete(std::function<void()> fn) { NF_TWEEN_SETTER(n->onComplete = std::move(fn)); }
Tween& Tween::OnKill(std::function<void()> fn) { NF_TWEEN_SETTER(n->onKill = std::move(fn)); }
Tween& Tween::Pause() { NF_TWEEN_SETTER(n->paused = true); }
Tween& Tween::Play() { NF_TWEEN_SETTER(n->paused = false); }

Tween& Tween::SetTarget(GameObject* target) {
    // Passing null unbinds the tween. hasTarget must go false with it, or the empty reference
    // would look like a destroyed target.
    NF_TWEEN_SETTER(n->hasTarget = target != nullptr; n->target = target ? target->Weak() : WeakRef<GameObject>());
}

void Tween::Kill(bool complete) {
    TweenNode* n = TweenAccess::Get(*this);
    if (!n) return;
    const uint32_t index = TweenAccess::IndexOf(*this);
    // Jumping to the end runs the setter, which may use the target, so a tween whose target is
    // gone takes the plain path below.
    if (complete && !TargetGone(*n)) {
        Goto(index, n->loops < 0 ? LoopLength(*n) : TotalLength(*n));
        // The setter or a sequence callback may have killed this tween during the jump. Checking
        // through the handle also compares the generation, so a reused slot is not completed by
        // mistake.
        if (TweenAccess::Get(*this)) Complete(index);
        return;
    }
    auto onKill = n->onKill;
    Release(index);
    if (onKill) onKill();
}

namespace {

// Shared by all the sequence builders. It leaves the sequence unchanged when the handle is stale
// or not a sequence, or when the child is dead, already owned, or the sequence itself.
Tween& AddToSequence(Tween& seq, float at, Tween child, bool callbackOnly, std::function<void()> fn) {
    TweenNode* s = TweenAccess::Get(seq);
    if (!s || !s->isSequence) return seq;
    SequenceItem item;
    item.at = at;
    if (!callbackOnly) {
        TweenNode* c = TweenAccess::Get(child);
        if (!c || c->ownedBySequence || c == s) return seq;
        c->ownedBySequence = true;
        item.child = TweenAccess::IndexOf(child) + 1;
        // The child's length is read once, here, so its loops and delay should be set before it is
        // added. Appended at 2 s with delay 0.5 and two 1 s loops, it starts at 2.5 and extends
        // the sequence to 4.5.
        const float end = at + c->delay + TotalLength(*c);
        // The child's delay becomes part of its place in the sequence.
        item.at = at + c->delay;
        c->delay = 0;
        // An endless child has no finite end and so does not stretch the sequence; it plays for as
        // long as the other items make the sequence last.
        if (std::isfinite(end) && end > s->duration) s->duration = end;
    } else {
        item.callback = std::move(fn);
        if (at > s->duration) s->duration = at;
    }
    s->items.push_back(std::move(item));
    return seq;
}

// Start time of the child added last, skipping callbacks, or 0 when there is none. It includes
// that child's absorbed delay, so a joined tween starts when its neighbour really starts moving.
float LastChildStart(const TweenNode& s) {
    float start = 0;
    for (auto it = s.items.rbegin(); it != s.items.rend(); ++it)
        if (it->child) return it->at;
    return start;
}

}  // namespace

Tween& Tween::Append(Tween t) {
    TweenNode* s = TweenAccess::Get(*this);
    return AddToSequence(*this, s ? s->duration : 0, t, false, nullptr);
}
Tween& Tween::Join(Tween t) {
    TweenNode* s = TweenAccess::Get(*this);
    return AddToSequence(*this, s ? LastChildStart(*s) : 0, t, false, nullptr);
}
Tween& Tween::Insert(float at, Tween t) { return AddToSequence(*this, at, t, false, nullptr); }
// Adds no item; it only moves the end, which is where the next Append or AppendCallback is placed.
Tween& Tween::AppendInterval(float seconds) { NF_TWEEN_SETTER(if (n->isSequence) n->duration += seconds); }
Tween& Tween::AppendCallback(std::function<void()> fn) {
    TweenNode* s = TweenAccess::Get(*this);
    return AddToSequence(*this, s ? s->duration : 0, Tween(), true, std::move(fn));
}
Tween& Tween::InsertCallback(float at, std::function<void()> fn) {
    return AddToSequence(*this, at, Tween(), true, std::move(fn));
}

#undef NF_TWEEN_SETTER

// [SECTION] Factories

Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return MakeValueTween<float>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end, float duration) {
    return MakeValueTween<glm::vec2>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end, float duration) {
    return MakeValueTween<glm::vec3>(std::move(get), std::move(set), end, duration);
}
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return MakeValueTween<Color>(std::move(get), std::move(set), end, duration);
}

Tween Sequence() {
    const uint32_t index = Allocate();
    TweenAccess::Nodes()[index].isSequence = true;
    TweenAccess::Nodes()[index].ease = Ease::Linear;
    return TweenAccess::Make(index);
}

// An empty sequence whose length is the wait, with fn in its OnComplete slot. Calling OnComplete
// on the returned handle therefore replaces fn, and a delay of 0 fires on the next step.
Tween DelayedCall(float seconds, std::function<void()> fn, GameObject* target) {
    Tween t = Sequence();
    t.AppendInterval(seconds).OnComplete(std::move(fn));
    if (target) t.SetTarget(target);
    return t;
}

namespace {

// The Do functions capture a raw Transform pointer, so their tweens rely on this binding: Step and
// EvaluateSequence check the target before the setter runs. Calling SetTarget on the result
// replaces that tie.
Tween Bound(Tween t, Transform& tr) { return t.SetTarget(&tr.GetGameObject()); }

}  // namespace

Tween DoMove(Transform& t, glm::vec3 end, float d) {
    Transform* p = &t;
    return Bound(To([p] { return p->GetPosition(); }, [p](glm::vec3 v) { p->SetPosition(v); }, end, d), t);
}
Tween DoMoveX(Transform& t, float x, float d) {
    Transform* p = &t;
    return Bound(To([p] { return p->GetPosition().x; },
                    [p](float v) { auto q = p->GetPosition(); q.x = v; p->SetPosition(q); }, x, d), t);
}
Tween DoMoveY(Transform& t, float y, float d) {
    Transform* p = &t;
    return Bound(To([p] { return p->GetPosition().y; },
                    [p](float v) { auto q = p->GetPosition(); q.y = v; p->SetPosition(q); }, y, d), t);
}
Tween DoLocalMove(Transform& t, glm::vec3 end, float d) {
    Transform* p = &t;
    return Bound(To([p] { return p->GetLocalPosition(); }, [p](glm::vec3 v) { p->SetLocalPosition(v); }, end, d), t);
}
Tween DoLocalMoveX(Transform& t, float x, float d) {
    Transform* p = &t;
    return Bound(To([p] { return p->GetLocalPosition().x; },
                    [p](float v) { auto q = p->GetLocalPosition(); q.x = v; p->SetLocalPosition(q); }, x, d), t);
}
Tween DoLocalMoveY(Transform& t, float y, float d) {
    Transform* p = &t;
    return Bound(To([p] { return p->GetLocalPosition().y; },
                    [p](float v) { auto q = p->GetLocalPosition(); q.y = v; p->SetLocalPosition(q); }, y, d), t);
}
Tween DoScale(Transform& t, glm::vec3 end, float d) {
    Transform* p = &t;
    return Bound(To([p] { return p->GetLocalScale(); }, [p](glm::vec3 v) { p->SetLocalScale(v); }, end, d), t);
}
// The z scale is set to the same value as x and y.
Tween DoScale(Transform& t, float end, float d) { return DoScale(t, glm::vec3(end, end, end), d); }
Tween DoRotate(Transform& t, float endDegrees, float d) {
    Transform* p = &t;
    return Bound(To([p] { return p->GetLocalRotation(); }, [p](float v) { p->SetLocalRotation(v); }, endDegrees, d), t);
}

// [SECTION] Stepping

int Kill(GameObject* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    auto& nodes = TweenAccess::Nodes();
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        TweenNode& n = nodes[i];
        if (n.alive && !n.ownedBySequence && n.hasTarget && n.target.Get() == target) {
            TweenAccess::Make(i).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// Paused and delayed tweens count too, and a sequence counts as one however many children it
// holds.
int ActiveCount() {
    int c = 0;
    for (auto& n : TweenAccess::Nodes())
        if (n.alive && !n.ownedBySequence) ++c;
    return c;
}

void Step(float scaledDelta, float unscaledDelta) {
    auto& nodes = TweenAccess::Nodes();
    const size_t count = nodes.size();  // tweens created during the step start next step
    for (uint32_t i = 0; i < count; ++i) {
        TweenNode& n = nodes[i];
        // Sequence children are skipped here because their sequence positions them through Goto;
        // stepping them as well would move them twice.
        if (!n.alive || n.ownedBySequence || n.paused) continue;
        if (TargetGone(n)) {
            Release(i);  // dies silently with its target
            continue;
        }
        float dt = n.unscaled ? unscaledDelta : scaledDelta;
        if (n.delayElapsed < n.delay) {
            n.delayElapsed += dt;
            if (n.delayElapsed < n.delay) continue;
            // Only the time left over after the delay is played. With delay 0.5, 0.48 already
            // waited and a 0.05 step, the tween starts 0.03 s in, so its timing does not depend on
            // the frame rate.
            dt = n.delayElapsed - n.delay;
        }
        const float total = TotalLength(n);
        float next = n.started ? n.elapsed + dt : dt;
        // Clamping makes the last step land exactly on the end, which Goto and Finished both rely
        // on. At 0.95 of a 1 s tween, a 0.1 s step goes to 1, not 1.05.
        if (next > total) next = total;
        Goto(i, next);
        if (!nodes[i].alive) continue;
        // Copied before the call, because the callback may kill its own tween and clear the stored
        // function. The alive check after it keeps a killed tween from completing.
        if (auto up = nodes[i].onUpdate) up();
        if (nodes[i].alive && Finished(nodes[i])) Complete(i);
    }
}

// Uses Release directly, so neither OnComplete nor OnKill runs and no value jumps to its end.
// Children are released along with their sequence.
void KillAll() {
    auto& nodes = TweenAccess::Nodes();
    for (uint32_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].alive && !nodes[i].ownedBySequence) Release(i);
}

}  // namespace engine::tween
