// The state machine without scene objects: loading, trigger latching, transitions, event timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimatorPlayer.h"
#include "platform/core/TextHash.h"

using namespace engine;

namespace {

// A spike: appears (event at its end), idles in a loop with an event each pass, hides on "Hide"
// (event at the very end), and can be knocked into "Stunned" from any state.
const char* kSpike = R"({
  "parameters": { "Hide": "trigger", "Stun": "trigger", "Is Charging": "flag",
                  "Speed": { "type": "number", "default": 1 } },
  "defaultState": "Appear",
  "anyState": [ { "to": "Stunned", "when": [ { "trigger": "Stun" } ], "canTransitionToSelf": true } ],
  "states": {
    "Appear": { "clip": { "length": 0.5, "events": [ { "time": 0, "method": "Start" }, { "time": 0.5, "method": "Appeared" } ] },
                "transitions": [ { "to": "Idle", "exitTime": 1 }, { "to": "Hide", "when": [ { "trigger": "Hide" } ] } ] },
    "Idle": { "speedParameter": "Speed",
              "clip": { "length": 0.25, "loop": true, "events": [ { "time": 0.125, "method": "Tick" } ] },
              "transitions": [ { "to": "Hide", "when": [ { "trigger": "Hide" }, { "flag": "Is Charging", "is": false } ] } ] },
    "Hide": { "clip": { "length": 0.3, "events": [ { "time": 0.3, "method": "OnHidden" } ] } },
    "Stunned": { "clip": { "length": 1 } }
  }
})";

// Keeps only the method names, in firing order, so a test can compare order and count in one
// vector comparison. Tests clear it between phases to look at one stretch of time.
struct Recorder : IAnimatorEventSink {
    std::vector<std::string> events;
    void OnAnimationEvent(const AnimEventDef& e) override { events.push_back(e.method); }
};

// Parses the text anew on each call. The check is an EXPECT because gtest's ASSERT macros need a
// function returning void, so a parse failure is recorded with its message and a null pointer goes
// to the caller.
std::shared_ptr<const AnimatorController> Spike() {
    std::string error;
    auto c = ParseAnimatorController(kSpike, "spike.json", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// The "?" stands for a player without a current state, so a comparison fails with a readable value
// instead of dereferencing null.
std::string StateName(const AnimatorPlayer& p) { return p.CurrentStateDef() ? p.CurrentStateDef()->name : "?"; }

TEST(AnimatorPlayer, EventsFireAtTheirClipTimesOnceEach) {
    AnimatorPlayer p;
    p.SetController(Spike());
    Recorder r;
    // The steps in this test are sums of powers of two, which floats hold exactly: 0.125 + 0.25 +
    // 0.125 is exactly 0.5. Steps such as 0.1 could land just beside an event time and make the
    // result depend on rounding.
    p.Update(0.125f, &r);  // entering fires time-0 events
    EXPECT_EQ(r.events, (std::vector<std::string>{"Start"}));
    p.Update(0.25f, &r);  // 0.375: not yet at 0.5
    EXPECT_EQ(r.events.size(), 1u);
    EXPECT_EQ(StateName(p), "Appear");
    p.Update(0.125f, &r);  // reaches 0.5 exactly: end event, then the exit transition
    EXPECT_EQ(r.events, (std::vector<std::string>{"Start", "Appeared"}));
    EXPECT_EQ(StateName(p), "Idle");
    r.events.clear();
    p.Update(0.75f, &r);  // Idle loops 0.25 s with Tick at 0.125: passes at 0.125, 0.375 and 0.625
    EXPECT_EQ(r.events, (std::vector<std::string>(3, "Tick")));
    r.events.clear();
    // At normal speed the next second would hold four passes of the 0.25 s loop and so four Ticks;
    // with speed 0 the clip time stands still and none may fire.
    p.SetNumber(TextHash("Speed"), 0);  // the speed parameter holds the state still
    p.Update(1.0f, &r);
    EXPECT_TRUE(r.events.empty());
}

TEST(AnimatorPlayer, TriggersLatchUntilATransitionConsumesThem) {
    AnimatorPlayer p;
    p.SetController(Spike());
    // A single step covers the whole Appear clip, and a null sink is allowed: the state machine
    // advances while the events go nowhere.
    p.Update(0.5f, nullptr);  // -> Idle
    ASSERT_EQ(StateName(p), "Idle");
    // Idle's transition to Hide needs both the trigger and the flag being false, so raising the
    // flag keeps a set trigger waiting.
    p.SetFlag(TextHash("Is Charging"), true);
    p.SetTrigger(TextHash("Hide"));
    // Five steps of 0.05 s take Idle through about one whole loop, so the latch has to outlive
    // both repeated updates and the wrap to the clip's start.
    for (int i = 0; i < 5; ++i) p.Update(0.05f, nullptr);
    EXPECT_EQ(StateName(p), "Idle");  // blocked by the flag, trigger still latched
    EXPECT_TRUE(p.IsTriggerSet(TextHash("Hide")));
    p.SetFlag(TextHash("Is Charging"), false);
    p.Update(0.01f, nullptr);
    EXPECT_EQ(StateName(p), "Hide");
    EXPECT_FALSE(p.IsTriggerSet(TextHash("Hide")));  // consumed

    Recorder r;
    // Hide lasts 0.3 s and has no way out. The first step stops at 0.2, the second crosses the end
    // and fires the event, and the third checks that a clip resting at its end stays quiet.
    p.Update(0.2f, &r);
    p.Update(0.2f, &r);  // past the end: OnHidden once
    p.Update(0.2f, &r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"OnHidden"}));
}

TEST(AnimatorPlayer, RestartAndResetGoBackToTheFirstFrame) {
    AnimatorPlayer p;
    p.SetController(Spike());
    p.Update(0.3f, nullptr);
    // Play moves the time from 0.3 back to 0 although the state stays the same. It takes no sink,
    // so the time-0 event waits for the next Update, which must fire Start a second time.
    p.Play(p.Controller()->FindState("Appear"));  // restart the current state
    EXPECT_EQ(p.StateTime(), 0.0);
    Recorder r;
    p.Update(0.01f, &r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"Start"}));

    // Any-state transition allowed to restart its own target.
    p.SetTrigger(TextHash("Stun"));
    p.Update(0.01f, nullptr);
    EXPECT_EQ(StateName(p), "Stunned");
    // Moves Stunned away from time 0 first; otherwise the zero checked below would also hold if
    // the second trigger had done nothing.
    p.Update(0.4f, nullptr);
    p.SetTrigger(TextHash("Stun"));
    p.Update(0.01f, nullptr);
    EXPECT_EQ(StateName(p), "Stunned");
    EXPECT_EQ(p.StateTime(), 0.0);

    // Leaves a latched trigger and a changed number behind, so that Reset has something to undo
    // besides the state. Speed must return to the default 1 from the file, not to 0.
    p.SetTrigger(TextHash("Hide"));
    p.SetNumber(TextHash("Speed"), 3);
    p.Reset();
    EXPECT_EQ(StateName(p), "Appear");
    EXPECT_FALSE(p.IsTriggerSet(TextHash("Hide")));
    EXPECT_EQ(p.GetNumber(TextHash("Speed")), 1.0f);
}

// Each setter returns whether the hash names a parameter of its own kind. A known name of another
// kind counts as a failure too, as the flag setter on the trigger Hide shows.
TEST(AnimatorPlayer, UnknownOrMistypedParametersChangeNothing) {
    AnimatorPlayer p;
    p.SetController(Spike());
    EXPECT_FALSE(p.SetTrigger(TextHash("Nope")));
    EXPECT_FALSE(p.SetFlag(TextHash("Hide"), true));  // a trigger, not a flag
    EXPECT_FALSE(p.SetNumber(TextHash("Is Charging"), 1));
    EXPECT_TRUE(p.SetTrigger(TextHash("Hide")));
}

TEST(AnimatorController, BadFilesAreRejectedWithFileAndPath) {
    // The whole message is compared, so its wording, the file name and the path to the faulty
    // value are all fixed here; rewording an error in the parser means changing this table.
    struct Case {
        const char* text;
        const char* message;
    };
    // Paths name object members by key and array elements by index from 0. In the track case the
    // first key's value [1,2] is accepted and the second's [1] is not, so the path ends in
    // keys/1/value. "Found" names the kind of value, which is why time 2 is reported as an
    // integer.
    const Case cases[] = {
        {R"({"states":{}})", "a.json: /states: expected an object of at least one state, found an object"},
        {R"({"states":{"A":{"transitions":[{"to":"B","exitTime":1}]}}})",
         "a.json: /states/A/transitions/0/to: \"B\" is not a state of this controller"},
        {R"({"states":{"A":{"transitions":[{"to":"A"}]}}})",
         "a.json: /states/A/transitions/0: a transition needs conditions (\"when\") or an \"exitTime\""},
        {R"({"parameters":{"Hide":"flag"},"states":{"A":{"transitions":[{"to":"A","when":[{"trigger":"Hide"}]}]}}})",
         "a.json: /states/A/transitions/0/when/0/trigger: \"Hide\" is not a trigger parameter"},
        {R"({"parameters":{"Hide":"toggle"},"states":{"A":{}}})",
         "a.json: /parameters/Hide: expected one of trigger, flag, number, found \"toggle\""},
        {R"({"states":{"A":{"clip":{"tracks":[{"property":"position","keys":[{"time":0,"value":[1,2]},{"time":1,"value":[1]}]}]}}}})",
         "a.json: /states/A/clip/tracks/0/keys/1/value: expected a vector [x, y] or [x, y, z], found an array"},
        {R"({"states":{"A":{"clip":{"length":1,"events":[{"time":2,"method":"X"}]}}}})",
         "a.json: /states/A/clip/events/0/time: expected a time within the clip (0..1), found an integer"},
        {R"({"states":{"A":{"clip":{"loop":true}}}})", "a.json: /states/A/clip: a looping clip needs a positive length"},
        {R"({"states":{"A":{"clip":{"lenght":1}}}})", "a.json: /states/A/clip/lenght: unknown member \"lenght\""},
        {R"({"defaultState":"B","states":{"A":{}}})", "a.json: /defaultState: \"B\" is not a state of this controller"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseAnimatorController(c.text, "a.json", error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

// Reads a real asset, so renaming a state or trigger in ChestWindow.json breaks this test. The
// first state is checked before any Update, because SetController alone must enter it, and one
// 0.016 s step must be enough for each trigger to take effect.
TEST(AnimatorController, ShippedControllersLoad) {
    std::string error;
    auto c = LoadAnimatorController(std::string(NIGHTFIELD_SOURCE_ASSETS) + "/anim/ChestWindow.json", error);
    ASSERT_TRUE(c) << error;
    AnimatorPlayer p;
    p.SetController(c);
    EXPECT_EQ(p.CurrentStateDef()->name, "Closed");
    p.SetTrigger(TextHash("Open"));
    p.Update(0.016f, nullptr);
    EXPECT_EQ(p.CurrentStateDef()->name, "Shaking");
    p.SetTrigger(TextHash("Force Open"));
    p.Update(0.016f, nullptr);
    EXPECT_EQ(p.CurrentStateDef()->name, "Opened");
}

// Times outside the keys take the nearest key's value, so -1 gives 0 and 5 gives 10. Between keys
// the value is linear: a quarter of the way from 0 to 10 is 2.5.
TEST(AnimTrack, InterpolatesStepsAndClamps) {
    AnimTrack t;
    t.property = AnimProperty::Rotation;
    t.keys = {{0, glm::vec4(0)}, {1, glm::vec4(10, 0, 0, 0)}};
    EXPECT_FLOAT_EQ(t.Evaluate(-1).x, 0);
    EXPECT_FLOAT_EQ(t.Evaluate(0.25f).x, 2.5f);
    EXPECT_FLOAT_EQ(t.Evaluate(5).x, 10);
    // A stepped track holds the earlier key until the next one's time is reached. That time
    // already belongs to the new key: 0.99 still gives 0, while 1 gives 10.
    t.step = true;
    EXPECT_FLOAT_EQ(t.Evaluate(0.99f).x, 0);
    EXPECT_FLOAT_EQ(t.Evaluate(1).x, 10);
}

}  // namespace
