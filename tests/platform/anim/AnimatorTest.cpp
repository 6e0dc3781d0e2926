// The Animator on scene objects and real frames: phase timing, events to components, reset on
// reactivation, real-time animators while paused, pose writing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

// One list shared by every hand in a test, which lets the two-hand test count events across both.
// It outlives the tests, so SetUp has to clear it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// A mask hand: appears (HandAppeared at the end), waits, hides on "Hide" (HandHidden at the end).
const char* kHand = R"({
  "parameters": { "Hide": "trigger", "Speed": { "type": "number", "default": 1 } },
  "states": {
    "Appear": {
      "clip": { "length": 0.5,
                "sprites": { "fps": 4, "frames": [ "hand/appear_0", "hand/appear_1" ] },
                "tracks": [ { "property": "scale", "keys": [ { "time": 0, "value": [0, 0] }, { "time": 0.5, "value": [1, 1] } ] },
                            { "target": "Glow", "property": "active", "keys": [ { "time": 0, "value": false }, { "time": 0.25, "value": true } ] },
                            { "property": "color", "keys": [ { "time": 0, "value": [1, 1, 1, 0] }, { "time": 0.5, "value": [1, 1, 1, 1] } ] } ],
                "events": [ { "time": 0.5, "method": "HandAppeared" } ] },
      "transitions": [ { "to": "Idle", "exitTime": 1 } ] },
    "Idle": { "clip": { "length": 1, "loop": true, "sprites": [ { "time": 0, "sprite": "hand/idle" } ] },
              "transitions": [ { "to": "Hide", "when": [ { "trigger": "Hide" } ] } ] },
    "Hide": { "clip": { "length": 0.25, "events": [ { "time": 0.25, "method": "HandHidden" } ] } }
  }
})";

// Offers its handlers by event name in the constructor, so they exist before an Animator can
// deliver anything. The names must match the "method" values in kHand.
class HandBehavior : public Component, public AnimationEventReceiver {
public:
    // When set, the handler switches off its own object during event delivery, so the Animator has
    // to cope with being deactivated by the event it is sending.
    bool deactivateOnHidden = false;
    HandBehavior() {
        OfferAnimationEvent("HandAppeared", [this] { Note("HandAppeared"); });
        OfferAnimationEvent("HandHidden", [this] {
            Note("HandHidden");
            if (deactivateOnHidden) GetGameObject().SetActive(false);
        });
    }
    // Adds the frame number to the name, as in "HandAppeared@30", so a test can pin an event to
    // the exact frame.
    void Note(const char* what) { Trace().push_back(std::string(what) + "@" + std::to_string(Time::FrameCount())); }
};

// Takes the place of a sprite renderer. Every sprite change is kept in order, but only the latest
// colour. The name arrives as a view and is copied into a string, so the list does not depend on
// the caller's text.
class SpriteSink : public Component, public IAnimatedSpriteTarget {
public:
    std::vector<std::string> sprites;
    Color color;
    void SetAnimatedSprite(std::string_view name) override { sprites.emplace_back(name); }
    void SetAnimatedColor(const Color& c) override { color = c; }
};

// Runs real engine frames over hands built from kHand. The pointers hand, sink and animator refer
// to the latest object made by MakeHand, so a test with two hands must save the first one's
// pointers before making the second.
class AnimatorFrames : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Init(EngineConfig{});  // headless: 1/60 s frames on both clocks
        std::string error;
        controller = ParseAnimatorController(kHand, "hand.json", error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // controller.
        ASSERT_TRUE(controller) << error;
        Trace().clear();
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        // The time scale is global, and one test sets it to 0; left that way it would freeze
        // scaled animators in later tests.
        Time::SetTimeScale(1);
    }
    GameObject* MakeHand(bool active = true) {
        // Created inactive, so that all components are in place before SetActive switches the
        // object on. The first pose is written at that moment and the sink has to be there to
        // record it.
        GameObject* go = GameObject::Create("hand", nullptr, false);
        // The child's name must equal the "target" of the active track in kHand.
        GameObject::Create("Glow", &go->GetTransform());
        hand = go->AddComponent<HandBehavior>();
        sink = go->AddComponent<SpriteSink>();
        animator = go->AddComponent<Animator>(controller);
        go->SetActive(active);
        return go;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().RunFrame();
    }
    std::shared_ptr<const AnimatorController> controller;
    HandBehavior* hand = nullptr;
    SpriteSink* sink = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorFrames, EventsComeInTheFrameTheirTimeIsReachedAndReachTheOfferingComponent) {
    MakeHand();
    EXPECT_EQ(sink->sprites, (std::vector<std::string>{"hand/appear_0"}));  // first pose at activation
    EXPECT_EQ(animator->GetGameObject().GetTransform().GetLocalScale().x, 0.0f);
    // Frame numbers are compared relative to this one, so the test does not depend on where the
    // engine's counter stands.
    const int start = Time::FrameCount();
    // At 29/60 s, about 0.483, both changes due at 0.25 s have happened: Glow is on, and at 4
    // frames a second the second sprite is showing.
    Frames(29);  // 29/60 s < 0.5 s
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(animator->IsInState("Appear"));
    EXPECT_TRUE(animator->GetTransform().Find("Glow")->GetGameObject().ActiveSelf());
    EXPECT_EQ(sink->sprites.back(), "hand/appear_1");
    Frames(1);  // 30/60 s: the end of the clip
    EXPECT_EQ(Trace(), (std::vector<std::string>{"HandAppeared@" + std::to_string(start + 30)}));
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(sink->sprites.back(), "hand/idle");
    // Alpha stood at about 0.97 a frame earlier and Idle has no colour track, so a hand that
    // skipped Appear's last pose would stay slightly transparent.
    EXPECT_FLOAT_EQ(sink->color.a, 1.0f);
}

TEST_F(AnimatorFrames, ReactivationStartsOverWithoutLatchedTriggers) {
    GameObject* go = MakeHand();
    hand->deactivateOnHidden = true;
    // Thirty frames play Appear and one more runs in Idle, the only state whose transitions listen
    // to Hide.
    Frames(31);
    ASSERT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Hide");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hide"));
    Trace().clear();
    // Hide lasts 0.25 s, or 15 frames. The five extra ones check that nothing more is traced after
    // the handler has switched the object off.
    Frames(20);
    ASSERT_EQ(Trace().size(), 1u);  // HandHidden, which returned the hand to its pool
    EXPECT_FALSE(go->ActiveSelf());

    // A trigger left latched while pooled must not hide the reused hand at once.
    animator->SetTrigger("Hide");
    // No state in kHand names a speed parameter, so this value does not alter the timing; it is
    // here to show that numbers go back to their defaults as well.
    animator->SetFloat("Speed", 3);
    Trace().clear();
    go->SetActive(true);
    // Checked before any frame runs: the reset belongs to activation itself, not to the first
    // update after it.
    EXPECT_TRUE(animator->IsInState("Appear"));
    EXPECT_FALSE(animator->IsTriggerSet("Hide"));
    EXPECT_EQ(animator->GetFloat("Speed"), 1.0f);
    Frames(30);
    EXPECT_EQ(Trace().size(), 1u);  // HandAppeared again
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorFrames, ScaledAnimatorsStopAtTimeScaleZeroAndRealTimeOnesPlay) {
    GameObject* scaledGo = MakeHand();
    // MakeHand overwrites animator, so the first one is saved before the second hand is made.
    Animator* scaled = animator;
    MakeHand();
    Animator* real = animator;
    real->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::SetTimeScale(0);
    // Forty frames are more than the 30 that Appear needs, so the real-time hand is in Idle by now
    // while the scaled one has not moved at all.
    Frames(40);
    EXPECT_TRUE(scaled->IsInState("Appear"));
    EXPECT_EQ(scaled->GetNormalizedTime(), 0.0f);
    scaled->SetTrigger("Hide");  // latched while paused, taken later
    EXPECT_TRUE(real->IsInState("Idle"));
    EXPECT_EQ(Trace().size(), 1u);  // only the real-time hand appeared
    Time::SetTimeScale(1);
    // Appear has no transition on Hide, so the latched trigger waits for Idle. Idle is entered on
    // frame 30 and the trigger is taken on the next one, since a single update does not do both.
    Frames(30);
    EXPECT_TRUE(scaled->IsInState("Idle"));  // appeared after half a second of game time
    Frames(1);
    EXPECT_TRUE(scaled->IsInState("Hide"));  // and the trigger set while paused was still latched
    (void)scaledGo;
}

TEST_F(AnimatorFrames, RestartingTheCurrentStateReplaysItsFirstFrame) {
    MakeHand();
    // Twenty frames are past 0.25 s, so the hand shows its second sprite. After the restart the
    // first must come back within the Play call itself, without waiting for a frame.
    Frames(20);
    sink->sprites.clear();
    animator->Play("Appear");
    EXPECT_EQ(animator->GetNormalizedTime(), 0.0f);
    EXPECT_EQ(sink->sprites, (std::vector<std::string>{"hand/appear_0"}));
    // The event at 0.5 s needs a full 30 frames counted from the restart, not the 10 that were
    // left before it.
    Frames(30);
    EXPECT_EQ(Trace().size(), 1u);
}

TEST_F(AnimatorFrames, EventsNobodyOffersAreReportedOnce) {
    const char* text = R"({"states":{"A":{"clip":{"length":0.1,"loop":true,"events":[{"time":0.05,"method":"Nobody"}]}}}})";
    std::string error;
    auto c = ParseAnimatorController(text, "a.json", error);
    ASSERT_TRUE(c) << error;
    GameObject* go = GameObject::Create("thing");
    go->AddComponent<Animator>(c);
    // The baseline is taken just before the frames run, so only warnings logged during them count.
    // One second holds about ten passes of the 0.1 s loop, each reaching the event, yet the log
    // may grow by just one.
    const int64_t warnings = Log::WarningCount();
    Frames(60);
    EXPECT_EQ(Log::WarningCount() - warnings, 1);
}

}  // namespace

// [SECTION] Animators driving the real sprite renderer

#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"

TEST(AnimatorSpriteRenderer, ClipFramesSwapTheRenderersSprite) {
    engine::Engine::Get().Init(engine::EngineConfig{});
    // The sprites come from real atlas pages, so the test stops here with a clear message when
    // none are loaded.
    ASSERT_GT(engine::Atlas::LoadBuiltPages(), 0) << "the art build's atlas pages are missing";
    std::string error;
    // The clip gives no length, though a looping one needs a positive length, so it has to follow
    // from the frames: at 10 a second, walk_1 starts at 0.1 s.
    auto controller = engine::ParseAnimatorController(R"({
      "states": { "Walk": { "clip": { "loop": true,
        "sprites": { "fps": 10, "frames": ["bat/walk_0", "bat/walk_1"] } } } } })",
        "bat.json", error);
    ASSERT_NE(controller, nullptr) << error;
    engine::GameObject* bat = engine::GameObject::Create("Bat");
    auto* renderer = bat->AddComponent<engine::SpriteRenderer>();
    bat->AddComponent<engine::Animator>(controller);
    engine::Engine::Get().RunFrame();
    ASSERT_NE(renderer->GetSprite(), nullptr);
    EXPECT_EQ(renderer->GetSprite()->name, "bat/walk_0");
    // With the frame above this makes 0.133 s: past the change at 0.1, but short of 0.2, where the
    // second picture's time is over.
    for (int i = 0; i < 7; ++i) engine::Engine::Get().RunFrame();  // 8 frames of 1/60 s > 0.1 s
    EXPECT_EQ(renderer->GetSprite()->name, "bat/walk_1");
    engine::Engine::Get().Shutdown();
}
