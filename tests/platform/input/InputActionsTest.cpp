// Action maps against the game's own map file: one control feeding several actions in a frame, composites,
// the three action kinds, enabling and the loader's refusal of bad files.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/input/InputActionLoader.h"
#include "platform/input/InputSystem.h"

using namespace engine;

namespace {

// Google Test builds a new fixture for every test, so no key state, enabled flag or count carries
// over from one test to another. Members are destroyed in reverse order: the asset goes before the
// system it was loaded against, and that order of declaration should be kept.
class InputActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes Google Test skip the test body, so tests may use the
        // asset without checking it for null.
        auto r = LoadInputActionAsset(Paths::Asset("input/InputAsset.json"), system);
        ASSERT_TRUE(r.asset) << r.error;
        // The result object dies at the end of SetUp, so ownership has to move to the fixture.
        asset = std::move(r.asset);
        asset->Enable();
        for (const auto& m : asset->GetActionMaps())
            for (const auto& a : m->GetActions()) {
                // The map name is part of the key because a bare action name need not be unique
                // across maps. The handler copies the string; a reference would dangle once this
                // loop iteration ends.
                std::string name = m->GetName() + "/" + a->GetName();
                a->performed.Subscribe([this, name](const InputActionContext&) { ++performed[name]; });
            }
    }
    // Counts are cleared before the update, so Performed() reports the last frame alone. A perform
    // raised between two frames would be wiped by the next call; tests that care about such
    // callbacks keep their own counter.
    void Frame() {
        performed.clear();
        system.Update();
    }
    // The count() check keeps a query from inserting a zero entry through operator[]. Without it,
    // asking about a quiet action would make the later performed.empty() check fail. A name that
    // matches no action also gives 0.
    int Performed(const std::string& name) { return performed.count(name) ? performed[name] : 0; }
    // Takes "Map/Action" or a bare action name. The check is an EXPECT because Google Test's
    // ASSERT macros return without a value and cannot be used in a function that returns one.
    InputAction& Action(std::string_view path) {
        InputAction* a = asset->FindAction(path);
        EXPECT_NE(a, nullptr) << path;
        return *a;
    }

    InputSystem system;
    std::unique_ptr<InputActionAsset> asset;
    std::map<std::string, int> performed;
};

}  // namespace

TEST_F(InputActionsTest, EscapePerformsSettingsBackAndCancelInOneFrame) {
    Frame();
    system.InjectKey(Key::Escape, true);
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 1);
    EXPECT_EQ(Performed("UI/Back"), 1);
    EXPECT_EQ(Performed("UI/Cancel"), 1);
    // Detection is not bound to escape, so a zero here shows that the press reaches its own
    // bindings and not every button action.
    EXPECT_EQ(Performed("GamepadDetection/Detection"), 0);
    EXPECT_TRUE(Action("UI/Settings").WasPressedThisFrame());
    // The active control is reported in the same path form that bindings use, so it can be
    // compared with a binding's text.
    EXPECT_EQ(Action("UI/Back").GetActiveControlPath(), "<Keyboard>/escape");
    Frame();  // held: no second perform
    EXPECT_EQ(Performed("UI/Settings"), 0);
    EXPECT_TRUE(Action("UI/Settings").IsPressed());
    system.InjectKey(Key::Escape, false);
    Frame();
    EXPECT_TRUE(Action("UI/Settings").WasReleasedThisFrame());
    EXPECT_FALSE(Action("UI/Settings").IsPressed());
}

// The pad id is handed out at once, but the pad itself joins at the next Frame. Start feeds
// Settings in the UI map and Detection in another map, while Back, which shares escape with
// Settings, has no binding to start.
TEST_F(InputActionsTest, GamepadStartPerformsDetectionAndSettings) {
    int pad = system.InjectGamepadConnected();
    Frame();
    system.InjectGamepadButton(pad, GamepadButton::Start, true);
    Frame();
    EXPECT_EQ(Performed("GamepadDetection/Detection"), 1);
    EXPECT_EQ(Performed("UI/Settings"), 1);
    EXPECT_EQ(Performed("UI/Back"), 0);
}

TEST_F(InputActionsTest, ATapBetweenFramesStillPerformsOnce) {
    std::vector<InputActionPhase> phases;
    auto& settings = Action("UI/Settings");
    // The three handlers append to one vector, so the test checks the order across the events and
    // not just that each one fired. The fixture's own performed handler stays subscribed and still
    // counts.
    settings.started.Subscribe([&](const InputActionContext& c) { phases.push_back(c.phase); });
    settings.performed.Subscribe([&](const InputActionContext& c) { phases.push_back(c.phase); });
    settings.canceled.Subscribe([&](const InputActionContext& c) { phases.push_back(c.phase); });
    system.InjectKeyTap(Key::Escape);
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 1);
    EXPECT_EQ(phases, (std::vector<InputActionPhase>{InputActionPhase::Started, InputActionPhase::Performed,
                                                     InputActionPhase::Canceled}));
    // The release came in the same frame, so the action is already back at rest although it
    // performed. Looking only at the state at the end of the frame would miss the tap entirely.
    EXPECT_FALSE(settings.IsPressed());
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 0);
}

// Movement has separate composites for the letters and the arrows, while Navigate puts both keys
// in one part. The same expected vectors must come out of both arrangements.
TEST_F(InputActionsTest, KeyboardCompositesGiveNormalisedDirections) {
    auto& movement = Action("Gameplay/Movement");
    auto& navigate = Action("UI/Navigate");
    struct Case { std::vector<Key> keys; glm::vec2 expected; };
    // One over the square root of two. D and S together give (1, -1), whose length is about 1.414;
    // divided by that length it becomes (0.7071, -0.7071).
    const float d = 0.70710678f;
    const Case cases[] = {
        {{Key::W}, {0, 1}},
        {{Key::D, Key::S}, {d, -d}},
        {{Key::A, Key::D}, {0, 0}},
        {{Key::UpArrow, Key::LeftArrow}, {-d, d}},   // the second composite
        {{Key::W, Key::UpArrow}, {0, 1}},            // both composites at once: still length 1
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) system.InjectKey(k, true);
        Frame();
        glm::vec2 m = movement.ReadValue<glm::vec2>();
        glm::vec2 n = navigate.ReadValue<glm::vec2>();
        EXPECT_NEAR(m.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(m.y, c.expected.y, 1e-5f);
        // Navigate's composite binds w and upArrow to the same part.
        EXPECT_NEAR(n.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(n.y, c.expected.y, 1e-5f);
        // Keys are let go and a frame is run before the next case, otherwise a held W would leak
        // into the D and S case. The zero that follows also shows that a composite returns to
        // rest.
        for (Key k : c.keys) system.InjectKey(k, false);
        Frame();
        EXPECT_EQ(movement.ReadValue<glm::vec2>(), glm::vec2(0, 0));
    }
}

TEST_F(InputActionsTest, ValueActionTakesTheStrongestControl) {
    int pad = system.InjectGamepadConnected();
    Frame();
    auto& movement = Action("Gameplay/Movement");
    // Halfway between the dead-zone edges gives 0.5, which means the two edges add up to 1.05.
    system.InjectGamepadAxis(pad, GamepadAxis::LeftX, 0.525f);  // half throw after the dead zone
    Frame();
    EXPECT_EQ(Performed("Gameplay/Movement"), 1);
    EXPECT_NEAR(movement.ReadValue<glm::vec2>().x, 0.5f, 1e-5f);
    system.InjectKey(Key::W, true);  // full throw wins
    Frame();
    // The stick still gives (0.5, 0) with length 0.5, and W gives (0, 1) with length 1. The
    // stronger value replaces the weaker one; a sum would leave 0.5 in x.
    EXPECT_EQ(movement.ReadValue<glm::vec2>(), glm::vec2(0, 1));
    Frame();
    EXPECT_EQ(Performed("Gameplay/Movement"), 0) << "an unchanged value does not perform again";
    system.InjectKey(Key::W, false);
    // Both controls go to rest before the same frame. If one stayed active it would take over the
    // value and the action would not cancel.
    system.InjectGamepadAxis(pad, GamepadAxis::LeftX, 0);
    int canceled = 0;
    // Subscribing after the injections is early enough, because injected input waits for the next
    // Update.
    movement.canceled.Subscribe([&](const InputActionContext&) { ++canceled; });
    Frame();
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(movement.GetPhase(), InputActionPhase::Waiting);
}

TEST_F(InputActionsTest, PassThroughFollowsEveryChange) {
    auto& point = Action("UI/Point");
    system.InjectMouseMove({10, 20});
    Frame();
    EXPECT_EQ(Performed("UI/Point"), 1);
    EXPECT_EQ(point.ReadValue<glm::vec2>(), glm::vec2(10, 20));
    // The mouse has not moved since the last frame, so even a pass-through action stays quiet.
    Frame();
    EXPECT_EQ(Performed("UI/Point"), 0);
    system.InjectTouchDown(1, {300, 400});
    Frame();
    EXPECT_EQ(Performed("UI/Point"), 1);
    EXPECT_EQ(point.ReadValue<glm::vec2>(), glm::vec2(300, 400)) << "the control that changed, not the strongest";
    // One touch feeds two actions here: its position goes to Point and its contact to Click.
    EXPECT_EQ(Performed("UI/Click"), 1);
    system.InjectMouseWheel({0, 1});
    Frame();
    EXPECT_EQ(Performed("UI/ScrollWheel"), 1);
    Frame();
    EXPECT_EQ(Performed("UI/ScrollWheel"), 1) << "the wheel going back to rest is a change too";
    EXPECT_EQ(Action("UI/ScrollWheel").ReadValue<glm::vec2>(), glm::vec2(0, 0));
}

TEST_F(InputActionsTest, EnableAndDisablePerMapAndAsset) {
    asset->FindActionMap("UI")->Disable();
    EXPECT_FALSE(asset->FindActionMap("UI")->IsEnabled());
    // The asset counts as enabled while at least one of its maps still is; Gameplay was not
    // touched.
    EXPECT_TRUE(asset->IsEnabled());
    system.InjectKey(Key::Escape, true);
    system.InjectKey(Key::D, true);
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 0);
    // D is held, but an action in a disabled map reads as zero, while the same key drives Movement
    // in the Gameplay map.
    EXPECT_EQ(Action("UI/Navigate").ReadValue<glm::vec2>(), glm::vec2(0, 0));
    EXPECT_EQ(Performed("Gameplay/Movement"), 1);

    // Enabling while escape is held takes a baseline: no perform until the next press.
    asset->FindActionMap("UI")->Enable();
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 0);
    // The release gets a frame of its own, which ends the hold that the baseline recorded. The
    // next press then counts as new.
    system.InjectKey(Key::Escape, false);
    Frame();
    system.InjectKey(Key::Escape, true);
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 1);

    // Disabling cancels what is in progress; the whole asset goes quiet.
    int canceled = 0;
    Action("Gameplay/Movement").canceled.Subscribe([&](const InputActionContext&) { ++canceled; });
    // D has been held since the start of the test, so Movement is in progress. The cancel arrives
    // inside this call, with no Frame in between.
    asset->Disable();
    EXPECT_EQ(canceled, 1);
    EXPECT_FALSE(asset->IsEnabled());
    system.InjectKey(Key::Escape, false);
    system.InjectKey(Key::W, true);
    Frame();
    EXPECT_TRUE(performed.empty());
    EXPECT_EQ(Action("Gameplay/Movement").ReadValue<glm::vec2>(), glm::vec2(0, 0));

    // Movement has the initial state check: a key held while enabling performs at the next frame.
    asset->Enable();
    // D and W are both down by now. Settings, in contrast, needed a fresh press after its map was
    // enabled again.
    Frame();
    EXPECT_EQ(Performed("Gameplay/Movement"), 1);
}

// The result depends on Settings being handled before Back; in the other order Back would already
// have performed. The handler changes the map while Update is running, so the update has to notice
// a map that is disabled under it.
TEST_F(InputActionsTest, AHandlerDisablingAMapStopsItsLaterActionsThatFrame) {
    // The settings window closes the UI map when settings performs: back must not fire behind it.
    Action("UI/Settings").performed.Subscribe([this](const InputActionContext&) { asset->FindActionMap("UI")->Disable(); });
    system.InjectKey(Key::Escape, true);
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 1);
    EXPECT_EQ(Performed("UI/Back"), 0);
}

TEST_F(InputActionsTest, SchemesAndLookups) {
    const InputControlScheme* kb = asset->FindControlScheme("Keyboard");
    const InputControlScheme* gp = asset->FindControlScheme("Gamepad");
    ASSERT_TRUE(kb && gp);
    EXPECT_EQ(kb->bindingGroup, "Keyboard");
    EXPECT_EQ(kb->devices.size(), 2u);
    EXPECT_TRUE(kb->IsSatisfiedBy(system));
    EXPECT_FALSE(gp->IsSatisfiedBy(system));
    // A scheme is judged by the devices present, so the gamepad scheme stays unsatisfied until the
    // Frame below brings the pad in.
    system.InjectGamepadConnected();
    Frame();
    EXPECT_TRUE(gp->IsSatisfiedBy(system));

    // Escape is bound to Settings, Back and Cancel, and the lookup returns a single match.
    // Reordering these actions in the map file can change which one is found.
    auto [action, binding] = asset->FindBinding("<Keyboard>/escape");
    ASSERT_TRUE(action && binding);
    EXPECT_EQ(action->GetName(), "Settings");
    const auto& nav = Action("UI/Navigate").GetBindings();
    // Fatal on purpose: the lines below index the first two bindings.
    ASSERT_GE(nav.size(), 2u);
    EXPECT_TRUE(nav[0].InGroup("Gamepad"));
    EXPECT_TRUE(nav[1].isComposite);
    EXPECT_EQ(nav[1].name, "Keyboard");
    EXPECT_EQ(Action("Detection").GetActionMap().GetName(), "GamepadDetection");
    EXPECT_EQ(asset->FindAction("UI/Nope"), nullptr);
}

TEST(InputActionLoader, RejectsBadFilesNamingFilePathAndExpectation) {
    // Builds an asset with one map and one action, so a bad binding is found at
    // /maps/0/actions/0/bindings/0. The second argument is placed right after the action's type
    // and adds members to the action itself.
    auto doc = [](std::string bindings, std::string extra = "") {
        return R"({"name":"T","maps":[{"name":"UI","actions":[{"name":"Go","type":"Button")" + extra +
               R"(,"bindings":[)" + bindings + "]}]}]}";
    };
    struct Case { std::string text; std::vector<std::string> mustContain; };
    // The needles are fragments for the place, the offending text and the expectation, so the rest
    // of a message can be reworded. The Toggle case gives the action a second "type" member, and
    // just the refusal and the file name are required there. "UI" and "ui" clash because map names
    // are compared without regard to case.
    const Case cases[] = {
        {R"({"name":"T","maps":[)", {"bad.json", "not valid JSON"}},
        {doc(R"({"path":"<Keyboard>/wq"})"), {"/maps/0/actions/0/bindings/0/path", "\"<Keyboard>/wq\"", "expected"}},
        {doc(R"({"path":"<Keybord>/w"})"), {"/maps/0/actions/0/bindings/0/path", "Keybord", "layout"}},
        {doc(R"({"path":"w"})"), {"/bindings/0/path", "control path"}},
        {doc(R"({"path":"<Mouse>/position"})", R"(,"expectedControl":"Button")"),
         {"/bindings/0/path", "expected a Button control", "<Mouse>/position is a Vector2"}},
        {doc(R"({"path":"<Keyboard>/w","group":"x"})"), {"/bindings/0/group", "unknown member"}},
        {doc(R"({"composite":"2DVector","parts":{"up":["<Keyboard>/w"],"down":["<Keyboard>/s"],"left":["<Keyboard>/a"]}})"),
         {"/bindings/0/parts", "missing member \"right\""}},
        {doc(R"({"composite":"2DVector","parts":{"top":["<Keyboard>/w"]}})"), {"/parts/top", "expected a part of 2DVector"}},
        {doc(R"({"path":"<Keyboard>/w"})", R"(,"type":"Toggle")"), {"bad.json"}},
        {R"({"name":"T","maps":[{"name":"UI","actions":[{"name":"Go","type":"Tap","bindings":[]}]}]})",
         {"/maps/0/actions/0/type", "expected one of Button, Value, PassThrough", "Tap"}},
        {R"({"name":"T","maps":[{"name":"UI","actions":[]},{"name":"ui","actions":[]}]})",
         {"/maps/1/name", "unique map name"}},
        {R"({"name":"T","maps":[],"controlSchemes":[{"name":"K","bindingGroup":"K","devices":[{"layout":"<Keys>"}]}]})",
         {"/controlSchemes/0/devices/0/layout", "device layout"}},
    };
    InputSystem system;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The file name is a label for messages here, since the text is passed in directly. The
        // last check goes through the disk loader instead.
        auto r = ParseInputActionAsset(c.text, "bad.json", system);
        EXPECT_EQ(r.asset, nullptr);
        EXPECT_NE(r.error.find("bad.json"), std::string::npos) << r.error;
        for (const auto& s : c.mustContain) EXPECT_NE(r.error.find(s), std::string::npos) << r.error;
    }
    auto missing = LoadInputActionAsset("/nonexistent/input.json", system);
    EXPECT_EQ(missing.asset, nullptr);
    EXPECT_NE(missing.error.find("/nonexistent/input.json"), std::string::npos);
}

TEST_F(InputActionsTest, LettingGoOfOneControlAndPressingAnotherInOneFrameIsANewPress) {
    int pad = system.InjectGamepadConnected();
    system.InjectKey(Key::Escape, true);
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 1);
    system.InjectGamepadButton(pad, GamepadButton::Start, true);  // a second control while the first is held
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 0);
    system.InjectKey(Key::Escape, false);
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 0) << "start still holds it";
    // Settings is pressed before this frame through start and after it through escape. Comparing
    // just those two states would show no change, so the action has to take the release and the
    // new press into account.
    system.InjectGamepadButton(pad, GamepadButton::Start, false);
    system.InjectKey(Key::Escape, true);
    Frame();
    EXPECT_EQ(Performed("UI/Settings"), 1);
}
