// The input service's switching between on-screen joystick, keyboard and gamepad, driven by injected
// devices exactly as the headless bot drives it.
#include <gtest/gtest.h>

#include <fstream>

#include "game/input/InputService.h"
#include "platform/core/Log.h"

using namespace nf;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

namespace {

// Drives the input service without an engine: devices are injected into an InputSystem, its Update
// takes them in, and the service's Tick then acts on them. The fakes for joystick and highlights
// record what the service asks of them, while the fixture collects each reported change as an
// (old, new) pair. Most checks compare three views of one switch: the active input, the list of
// changes and the save record. Some tests build their own system and service, because the state
// before Initialise is what they vary.
struct FakeJoystick : IJoystick {
    glm::vec2 value{0, 0};
    int enables = 0, disables = 0;
    glm::vec2 Value() const override { return value; }
    void Enable() override { ++enables; }
    void Disable() override { ++disables; }
    void Show() override {}
    void Hide() override {}
};

// Keeps only the arrows flag, which the tests expect to be on with the keyboard and off with the
// on-screen joystick.
struct FakeHighlights : IHighlights {
    bool arrows = false;
    void Highlight(IHighlightable&) override {}
    void StopHighlighting(IHighlightable&) override {}
    void RefreshHighlight() override {}
    void EnableArrows() override { arrows = true; }
    void DisableArrows() override { arrows = false; }
};

using Change = std::pair<InputType, InputType>;

class InputServiceTest : public ::testing::Test {
protected:
    // Brings the service up from a stored value, where 0 stands for nothing stored. The
    // subscription comes after Initialise, so `changes` holds only what happens once the service
    // has its starting input. A failed ASSERT leaves this helper only, not the test that called
    // it.
    void Start(int32_t stored = 0) {
        record = std::make_shared<InputSave>();
        record->activeInput = stored;
        ASSERT_TRUE(service.Initialise(record, &highlights));
        service.onInputChanged.Subscribe([this](InputType a, InputType b) { changes.emplace_back(a, b); });
        service.Activate();
    }
    // Update must come before Tick: the service then sees devices injected just before this call
    // in the same frame.
    void Frame() {
        system.Update();
        service.Tick();
    }
    // Declared before the service, which is constructed with a reference to it; members are built
    // in this order and destroyed in reverse.
    engine::InputSystem system;
    InputService service{system};
    std::shared_ptr<InputSave> record;
    FakeHighlights highlights;
    FakeJoystick joystick;
    std::vector<Change> changes;
};

}  // namespace

TEST_F(InputServiceTest, AKeyOnTouchSwitchesToKeyboardOnce) {
    Start();
    service.RegisterJoystick(&joystick);
    EXPECT_EQ(service.ActiveInput(), InputType::UIJoystick);
    system.InjectKey(Key::W, true);
    Frame();
    EXPECT_EQ(service.ActiveInput(), InputType::Keyboard);
    EXPECT_EQ(changes, (std::vector<Change>{{InputType::UIJoystick, InputType::Keyboard}}));
    EXPECT_EQ(joystick.disables, 1);
    EXPECT_TRUE(highlights.arrows);
    EXPECT_EQ(record->ActiveInput(), InputType::Keyboard) << "the record holds the active input";
    // A key that stays down, and its later release, must not report the switch again, so the list
    // still has one entry at the end.
    for (int i = 0; i < 5; ++i) Frame();  // held
    system.InjectKey(Key::W, false);
    Frame();
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(InputServiceTest, GamepadStartWhileOnKeyboardSwitchesAndOpensSettings) {
    Start(int32_t(InputType::Keyboard));
    // Connecting a pad and using it are separate steps here: the first frame sees only the
    // connection and must leave the keyboard active.
    int pad = system.InjectGamepadConnected();
    Frame();
    EXPECT_EQ(service.ActiveInput(), InputType::Keyboard) << "connecting is not using";
    int settings = 0;
    service.InputAsset()->UI.Settings.performed.Subscribe([&](const engine::InputActionContext&) { ++settings; });
    // The same press that switches to the gamepad must also perform its own action, so the first
    // Start press is not swallowed by the switch.
    system.InjectGamepadButton(pad, GamepadButton::Start, true);
    Frame();
    EXPECT_EQ(service.ActiveInput(), InputType::Gamepad);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(changes, (std::vector<Change>{{InputType::Keyboard, InputType::Gamepad}}));
    system.InjectGamepadButton(pad, GamepadButton::Start, false);
    system.InjectGamepadButton(pad, GamepadButton::South, true);
    Frame();
    EXPECT_EQ(changes.size(), 1u) << "already on the gamepad";
}

TEST_F(InputServiceTest, UnpluggingTheActiveGamepadFallsBackToTheJoystick) {
    // The pad is connected and taken in by Update before Start, since the starting input is chosen
    // during Initialise.
    int pad = system.InjectGamepadConnected();
    system.Update();
    Start();
    EXPECT_EQ(service.ActiveInput(), InputType::Gamepad) << "nothing stored, a pad connected";
    // The removal alone causes the switch; no other device is touched. The arrows go off with it,
    // as the joystick does not use them.
    system.InjectGamepadDisconnected(pad);
    Frame();
    EXPECT_EQ(service.ActiveInput(), InputType::UIJoystick);
    EXPECT_EQ(changes, (std::vector<Change>{{InputType::Gamepad, InputType::UIJoystick}}));
    EXPECT_FALSE(highlights.arrows);
}

TEST_F(InputServiceTest, ClickOrTouchReturnsToTheJoystick) {
    struct Case {
        const char* name;
        std::function<void(engine::InputSystem&)> use;
    };
    const Case cases[] = {
        {"left click", [](engine::InputSystem& s) { s.InjectMouseButton(engine::MouseButton::Left, true); }},
        {"touch", [](engine::InputSystem& s) { s.InjectTouchDown(1, {10, 10}); }},
    };
    // Each case gets its own system and service, so a button or touch still held from the previous
    // case cannot cause the switch. Only `changes` and the fakes are shared, hence the clear above
    // and RemoveJoystick at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        engine::InputSystem fresh;
        InputService svc(fresh);
        auto rec = std::make_shared<InputSave>();
        // Starting on the keyboard is what makes a click or touch a change at all; with the
        // joystick already active there would be nothing to report.
        rec->SetActiveInput(InputType::Keyboard);
        ASSERT_TRUE(svc.Initialise(rec, &highlights));
        svc.Activate();
        svc.RegisterJoystick(&joystick);
        svc.onInputChanged.Subscribe([this](InputType a, InputType b) { changes.emplace_back(a, b); });
        // Taken after registration, so that any Enable call made while registering does not count
        // against the switch.
        int enablesBefore = joystick.enables;
        c.use(fresh);
        fresh.Update();
        svc.Tick();
        EXPECT_EQ(svc.ActiveInput(), InputType::UIJoystick);
        EXPECT_EQ(changes, (std::vector<Change>{{InputType::Keyboard, InputType::UIJoystick}}));
        EXPECT_EQ(joystick.enables, enablesBefore) << "the switch does not re-enable the game's joystick";
        svc.RemoveJoystick();
    }
}

TEST_F(InputServiceTest, MovementComesFromTheActiveSource) {
    Start();
    // The fake already has a deflection but is not registered yet, so it must not leak into the
    // movement value.
    joystick.value = {0.3f, -0.4f};
    Frame();
    EXPECT_EQ(service.MovementValue(), glm::vec2(0, 0)) << "no joystick registered: the (idle) action";
    service.RegisterJoystick(&joystick);
    Frame();
    EXPECT_EQ(service.MovementValue(), joystick.value);
    // The joystick keeps its (0.3, -0.4) while D is held. Reading exactly (1, 0) shows that the
    // sources are switched, not added together.
    system.InjectKey(Key::D, true);
    Frame();
    EXPECT_EQ(service.ActiveInput(), InputType::Keyboard);
    EXPECT_EQ(service.MovementValue(), glm::vec2(1, 0));

    int pad = system.InjectGamepadConnected();
    // D is released in a frame of its own before the stick moves, so the keyboard has no part in
    // the final (0, -1).
    system.InjectKey(Key::D, false);
    Frame();
    system.InjectGamepadAxis(pad, GamepadAxis::LeftY, -1.0f);
    Frame();
    EXPECT_EQ(service.ActiveInput(), InputType::Gamepad) << "the stick performs detection";
    EXPECT_EQ(service.MovementValue(), glm::vec2(0, -1));
}

TEST_F(InputServiceTest, TheStoredChoiceIsHonouredAtStart) {
    // One start: the raw number in the record, whether a pad is connected beforehand, and the
    // input that must result. A connected pad decides only when nothing is stored; a stored
    // keyboard or joystick wins over it. A stored gamepad needs its pad, and a number that is no
    // single source falls back to the joystick.
    struct Case { int32_t stored; bool pad; InputType expected; };
    const Case cases[] = {
        {0, false, InputType::UIJoystick},
        {0, true, InputType::Gamepad},
        {int32_t(InputType::Keyboard), false, InputType::Keyboard},
        {int32_t(InputType::Keyboard), true, InputType::Keyboard},
        {int32_t(InputType::UIJoystick), true, InputType::UIJoystick},
        {int32_t(InputType::Gamepad), true, InputType::Gamepad},
        {int32_t(InputType::Gamepad), false, InputType::UIJoystick},  // the pad is gone
        {7, false, InputType::UIJoystick},                             // not a single source
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " pad " << c.pad);
        engine::InputSystem s;
        if (c.pad) {
            s.InjectGamepadConnected();
            // Without this Update the connection would still be pending when Initialise looks for
            // a pad.
            s.Update();
        }
        InputService svc(s);
        auto rec = std::make_shared<InputSave>();
        rec->activeInput = c.stored;
        int raised = 0;
        // Subscribed before Initialise, unlike in the fixture's Start, so that a report raised
        // while starting would be counted.
        svc.onInputChanged.Subscribe([&](InputType, InputType) { ++raised; });
        ASSERT_TRUE(svc.Initialise(rec));
        EXPECT_EQ(svc.ActiveInput(), c.expected);
        // The record is corrected as well: a stored 7, or a stored gamepad without its pad, reads
        // back as the joystick after Initialise.
        EXPECT_EQ(rec->ActiveInput(), c.expected);
        EXPECT_EQ(raised, 0) << "starting is not a change";
        // The first live frame could still overturn the choice, for instance if a connected but
        // idle pad counted as used.
        svc.Activate();
        s.Update();
        svc.Tick();
        EXPECT_EQ(svc.ActiveInput(), c.expected) << "and it holds on the first frame";
    }
}

TEST_F(InputServiceTest, RegisteringTheJoystickShowsTheMoveBarOnlyOnTouch) {
    Start();
    std::vector<bool> shown;
    // Logs each value the service passes to the move bar switch, so both the values and the number
    // of calls are checked.
    service.SetMoveBarSwitch([&](bool v) { shown.push_back(v); });
    service.RegisterJoystick(&joystick);
    system.InjectKey(Key::Space, true);
    Frame();
    // Registering again while the keyboard is active must pass false. The list then holds exactly
    // true and false, so the change of input in between made no call of its own.
    service.RegisterJoystick(&joystick);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(service.Joystick(), &joystick);
    service.RemoveJoystick();
    EXPECT_EQ(service.Joystick(), nullptr);
}

TEST_F(InputServiceTest, DeactivatingSilencesTheMaps) {
    Start(int32_t(InputType::Keyboard));
    // With the maps off, the Start press below is neither an action nor a reason to switch.
    service.Deactivate();
    int pad = system.InjectGamepadConnected();
    Frame();
    system.InjectGamepadButton(pad, GamepadButton::Start, true);
    Frame();
    EXPECT_EQ(service.ActiveInput(), InputType::Keyboard) << "detection is an action: off with the maps";
    service.Activate();
    // Start was pressed while the maps were off and is still down. It is released and a different
    // button pressed, so that a fresh press arrives after Activate.
    system.InjectGamepadButton(pad, GamepadButton::Start, false);
    system.InjectGamepadButton(pad, GamepadButton::North, true);
    Frame();
    EXPECT_EQ(service.ActiveInput(), InputType::Gamepad);
}

// Covers a map file that is valid JSON but has a binding path the service cannot resolve.
// Initialise returns false and logs one error giving the file, the position inside it and the
// offending text. Detecting which device is in use must then work without the asset.
TEST(InputServiceMaps, ABrokenMapFileIsReportedAndInputStillSwitches) {
    std::string path = std::string(NIGHTFIELD_TEST_TMP) + "/broken_input.json";
    {
        std::ofstream f(path);
        f << R"({"name":"Input Asset","maps":[{"name":"UI","actions":[{"name":"Settings","type":"Button",)"
             R"("bindings":[{"path":"<Gamepad>/strat"}]}]}]})";
    }
    std::vector<std::string> errors;
    // Collects errors only, so lower levels do not disturb the count of one. The sink refers to a
    // local vector and is removed before the first ASSERT, which could otherwise leave the test
    // with the sink still attached.
    int sink = engine::Log::AddSink([&](engine::LogLevel l, std::string_view t) {
        if (l == engine::LogLevel::Error) errors.emplace_back(t);
    });
    engine::InputSystem s;
    InputService svc(s);
    EXPECT_FALSE(svc.Initialise(nullptr, nullptr, path));
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken_input.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("/maps/0/actions/0/bindings/0/path"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("<Gamepad>/strat"), std::string::npos) << errors[0];
    EXPECT_EQ(svc.InputAsset(), nullptr);
    // The key still switches to the keyboard, but with no asset there is no movement action to
    // read, so A yields (0, 0) instead of (-1, 0).
    s.InjectKey(Key::A, true);
    s.Update();
    svc.Tick();
    EXPECT_EQ(svc.ActiveInput(), InputType::Keyboard);
    EXPECT_EQ(svc.MovementValue(), glm::vec2(0, 0));

    // A file that parses but lacks an action the game needs is refused as well.
    auto partial = InputAsset::Parse(s, R"({"name":"Input Asset","maps":[{"name":"UI","actions":[]}]})", "partial.json");
    // The UI map is there but Gameplay is not. Parse hands back no asset at all, and the error
    // names both the source and the absent map.
    EXPECT_EQ(partial.asset, nullptr);
    EXPECT_NE(partial.error.find("partial.json"), std::string::npos);
    EXPECT_NE(partial.error.find("\"Gameplay\""), std::string::npos) << partial.error;
}
