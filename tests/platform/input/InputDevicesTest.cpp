/*
 * Drives the keyboard, mouse, touchscreen and gamepads of an InputSystem without any action maps,
 * through its Inject calls. Injected input is queued and becomes visible at the next Update, so a
 * test injects, updates and then reads. Edges, deltas and scroll belong to a single frame, while
 * held buttons and positions persist. The tests build their own systems, so device ids and held
 * state are not shared between them.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/input/InputSystem.h"

using namespace engine;

namespace {

// One digital control seen through the three device kinds that have them.
struct DigitalCase {
    const char* name;
    // Queues a press or a release; the state behind get does not change until Update. The pad id
    // is passed to all cases and ignored by the key and the mouse.
    std::function<void(InputSystem&, int pad, bool down)> set;
    // Returns a reference to the live state. The lambdas spell out their reference return type,
    // because a deduced one would copy the state and leave this function returning a reference to
    // a dead temporary.
    std::function<const ButtonState&(InputSystem&, int pad)> get;
};

// The table is a function-local static, so it is built on first use and the returned reference
// stays valid afterwards.
const std::vector<DigitalCase>& DigitalCases() {
    static const std::vector<DigitalCase> cases = {
        {"key", [](InputSystem& s, int, bool d) { s.InjectKey(Key::Space, d); },
         [](InputSystem& s, int) -> const ButtonState& { return s.GetKeyboard().Get(Key::Space); }},
        {"mouse", [](InputSystem& s, int, bool d) { s.InjectMouseButton(MouseButton::Left, d); },
         [](InputSystem& s, int) -> const ButtonState& { return s.GetMouse().Get(MouseButton::Left); }},
        {"gamepad", [](InputSystem& s, int pad, bool d) { s.InjectGamepadButton(pad, GamepadButton::Start, d); },
         [](InputSystem& s, int pad) -> const ButtonState& { return s.FindGamepad(pad)->Get(GamepadButton::Start); }},
    };
    return cases;
}

}  // namespace

TEST(InputDevices, PressedReleasedAndDownFollowTheFrames) {
    for (const auto& c : DigitalCases()) {
        SCOPED_TRACE(c.name);
        // A new system per case, so one device kind cannot leave input behind for the next.
        InputSystem s;
        int pad = s.InjectGamepadConnected();
        s.Update();

        c.set(s, pad, true);
        EXPECT_FALSE(c.get(s, pad).down) << "injected input waits for the next frame";
        s.Update();
        EXPECT_TRUE(c.get(s, pad).down);
        EXPECT_TRUE(c.get(s, pad).WasPressedThisFrame());
        EXPECT_FALSE(c.get(s, pad).WasReleasedThisFrame());

        s.Update();  // held
        EXPECT_TRUE(c.get(s, pad).down);
        EXPECT_FALSE(c.get(s, pad).WasPressedThisFrame());

        c.set(s, pad, false);
        s.Update();
        EXPECT_FALSE(c.get(s, pad).down);
        EXPECT_TRUE(c.get(s, pad).WasReleasedThisFrame());
        EXPECT_FALSE(c.get(s, pad).WasPressedThisFrame());

        // Pressed and released between two frames: both edges show once, nothing stays down.
        c.set(s, pad, true);
        c.set(s, pad, false);
        // Both changes land in one Update. The final state is up, yet the two edges are kept apart
        // from it, which is why a quick tap is not lost.
        s.Update();
        EXPECT_FALSE(c.get(s, pad).down);
        EXPECT_TRUE(c.get(s, pad).WasPressedThisFrame());
        EXPECT_TRUE(c.get(s, pad).WasReleasedThisFrame());
        s.Update();
        EXPECT_FALSE(c.get(s, pad).WasPressedThisFrame());
        EXPECT_FALSE(c.get(s, pad).WasReleasedThisFrame());
    }
}

TEST(InputDevices, KeyboardUseAndRestingState) {
    InputSystem s;
    s.Update();
    EXPECT_FALSE(s.GetKeyboard().WasUpdatedThisFrame());
    EXPECT_TRUE(s.GetKeyboard().IsAtDefault());
    s.InjectKey(Key::W, true);
    s.InjectKey(Key::W, true);  // a repeat: still one press
    s.Update();
    EXPECT_TRUE(s.GetKeyboard().WasUpdatedThisFrame());
    EXPECT_FALSE(s.GetKeyboard().IsAtDefault());
    EXPECT_EQ(s.GetKeyboard().Get(Key::W).presses, 1);
    s.Update();
    // The two questions differ: a held key brings no new input this frame, but the keyboard is not
    // at rest either.
    EXPECT_FALSE(s.GetKeyboard().WasUpdatedThisFrame());
    EXPECT_TRUE(s.GetKeyboard().AnyKeyDown());
    s.InjectKey(Key::W, false);
    s.Update();
    EXPECT_TRUE(s.GetKeyboard().IsAtDefault());
}

TEST(InputDevices, KeyNamesRoundTrip) {
    // The round trip also proves that names are unique: if two keys shared a name, the lookup
    // could return just one of them and the other would fail.
    for (int k = 1; k < kKeyCount; ++k) {
        Key key = static_cast<Key>(k);
        ASSERT_FALSE(KeyName(key).empty()) << k;
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
    }
    // Lookup ignores case, and an unknown name gives Key::None instead of an error.
    EXPECT_EQ(KeyFromName("UPARROW"), Key::UpArrow);
    EXPECT_EQ(KeyFromName("nope"), Key::None);
}

TEST(InputDevices, MouseDeltaAndWheelAreOneFrame) {
    InputSystem s;
    // Sets the reference point for the delta below; its own delta is not checked.
    s.InjectMouseMove({10, 20});
    s.Update();
    s.InjectMouseMove({15, 10});
    s.InjectMouseMove({20, 30});
    s.InjectMouseWheel({0, 1});
    s.InjectMouseWheel({0, 2});
    s.Update();
    EXPECT_EQ(s.GetMouse().GetPosition(), glm::vec2(20, 30));
    // The delta is measured between frames: (20, 30) minus (10, 20). The stop at (15, 10) leaves
    // no trace, whereas wheel steps are added up, 1 + 2 = 3.
    EXPECT_EQ(s.GetMouse().GetDelta(), glm::vec2(10, 10));
    EXPECT_EQ(s.GetMouse().GetScroll(), glm::vec2(0, 3));
    s.Update();
    EXPECT_EQ(s.GetMouse().GetDelta(), glm::vec2(0, 0));
    EXPECT_EQ(s.GetMouse().GetScroll(), glm::vec2(0, 0));
    EXPECT_EQ(s.GetMouse().GetPosition(), glm::vec2(20, 30));
}

TEST(InputDevices, TouchContactsKeepTheirSlotAndEndOnce) {
    InputSystem s;
    // The touchscreen does not exist until a first contact has been processed.
    EXPECT_FALSE(s.GetTouchscreen().Exists());
    s.InjectTouchDown(7, {100, 200});
    s.Update();
    const Touchscreen& ts = s.GetTouchscreen();
    EXPECT_TRUE(ts.Exists());
    EXPECT_TRUE(ts.WasUpdatedThisFrame());
    ASSERT_EQ(ts.ActiveTouchCount(), 1);
    // The id is kept for comparison and not expected to be 7, since the system gives contacts ids
    // of its own.
    const int first = ts.GetTouch(0).touchId;
    EXPECT_EQ(ts.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(ts.GetTouch(0).press.WasPressedThisFrame());

    s.InjectTouchDown(8, {300, 400});
    s.InjectTouchMove(7, {110, 190});
    s.Update();
    EXPECT_EQ(ts.ActiveTouchCount(), 2);
    EXPECT_EQ(ts.GetTouch(0).touchId, first);
    EXPECT_EQ(ts.GetTouch(0).phase, TouchPhase::Moved);
    // From (100, 200) to (110, 190) is (10, -10). The start position stays where the finger first
    // landed.
    EXPECT_EQ(ts.GetTouch(0).delta, glm::vec2(10, -10));
    EXPECT_EQ(ts.GetTouch(0).startPosition, glm::vec2(100, 200));
    EXPECT_EQ(ts.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(ts.PrimarySlot(), 0);

    s.InjectTouchUp(7, {110, 190});
    s.Update();
    EXPECT_EQ(ts.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(ts.GetTouch(0).press.WasReleasedThisFrame());
    // The ended contact can still be read in slot 0 but no longer counts as active. Finger 8 keeps
    // slot 1 and becomes the primary one, so slots are not compacted.
    EXPECT_EQ(ts.ActiveTouchCount(), 1);
    EXPECT_EQ(ts.PrimarySlot(), 1);
    s.Update();
    EXPECT_FALSE(ts.GetTouch(0).InUse()) << "an ended contact is shown for one frame only";
    EXPECT_FALSE(ts.WasUpdatedThisFrame());

    // The same finger again is a new contact with a new id.
    s.InjectTouchDown(7, {5, 5});
    s.Update();
    // The freed slot 0 is used again, so a slot number alone does not identify a contact over
    // time; the id does.
    EXPECT_EQ(ts.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NE(ts.GetTouch(0).touchId, first);
}

TEST(InputDevices, GamepadConnectDisconnectAndCurrent) {
    InputSystem s;
    std::vector<std::pair<int, InputDeviceChangeKind>> seen;
    s.onDeviceChange.Subscribe([&](const InputDeviceChange& c) {
        // Other device kinds may report through the same event, so the record is limited to
        // gamepads.
        if (c.kind == InputDeviceKind::Gamepad) seen.emplace_back(c.deviceId, c.change);
    });
    int a = s.InjectGamepadConnected("A");
    int b = s.InjectGamepadConnected("B");
    EXPECT_FALSE(s.AnyGamepadConnected());
    s.Update();
    ASSERT_EQ(s.GetGamepads().size(), 2u);
    EXPECT_EQ(s.GetCurrentGamepad()->GetId(), b) << "the newest pad is current";
    s.InjectGamepadButton(a, GamepadButton::South, true);
    s.Update();
    EXPECT_EQ(s.GetCurrentGamepad()->GetId(), a) << "the pad used last is current";

    Gamepad* padA = s.FindGamepad(a);
    // Motor speeds are clamped to 1, so 2.0 is stored as 1.0.
    padA->SetMotorSpeeds(0.25f, 2.0f);
    EXPECT_FLOAT_EQ(padA->GetLowMotorSpeed(), 0.25f);
    EXPECT_FLOAT_EQ(padA->GetHighMotorSpeed(), 1.0f);

    s.InjectGamepadDisconnected(a);
    s.Update();
    // The pointer was taken before the disconnect, and the lookup by id already fails in this
    // frame. The test does not touch the pointer after the next Update.
    EXPECT_FALSE(padA->IsConnected()) << "the pointer stays readable through the disconnect frame";
    EXPECT_EQ(s.FindGamepad(a), nullptr);
    EXPECT_EQ(s.GetCurrentGamepad()->GetId(), b);
    s.InjectGamepadDisconnected(b);
    s.Update();
    EXPECT_EQ(s.GetCurrentGamepad(), nullptr);
    EXPECT_FALSE(s.AnyGamepadConnected());

    // One entry per change, in the order in which the changes were injected.
    std::vector<std::pair<int, InputDeviceChangeKind>> expected = {{a, InputDeviceChangeKind::Added},
                                                                   {b, InputDeviceChangeKind::Added},
                                                                   {a, InputDeviceChangeKind::Removed},
                                                                   {b, InputDeviceChangeKind::Removed}};
    EXPECT_EQ(seen, expected);
}

TEST(InputDevices, GamepadSticksUseARadialDeadZone) {
    InputSystem s;
    int pad = s.InjectGamepadConnected();
    s.Update();
    // Raw values go in per axis, but the dead zone works on the length of the stick vector. At
    // 0.525 the length is midway between the edges and becomes 0.5 with its direction kept.
    struct Case { glm::vec2 raw; glm::vec2 expected; };
    const Case cases[] = {
        {{0.1f, 0.0f}, {0, 0}},             // noise inside the dead zone
        {{0.0f, 1.0f}, {0, 1}},             // full throw up
        {{0.0f, -0.525f}, {0, -0.5f}},      // halfway between the dead-zone edges
        {{-2.0f, 0.0f}, {-1, 0}},           // out of range is clamped
    };
    for (const Case& c : cases) {
        s.InjectGamepadAxis(pad, GamepadAxis::LeftX, c.raw.x);
        // Both axes are written for each case, so the previous case leaves nothing behind.
        s.InjectGamepadAxis(pad, GamepadAxis::LeftY, c.raw.y);
        s.Update();
        glm::vec2 v = s.FindGamepad(pad)->GetLeftStick();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
    GamepadSnapshot snap;
    snap[GamepadButton::DpadUp] = true;
    snap[GamepadButton::DpadRight] = true;
    snap[GamepadAxis::RightTrigger] = 0.75f;
    s.InjectGamepadState(pad, snap);
    s.Update();
    const Gamepad& g = *s.FindGamepad(pad);
    // Up and right together would be (1, 1) with length 1.414; the d-pad is normalised like a key
    // composite.
    EXPECT_NEAR(glm::length(g.GetDpad()), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(g.GetRightTrigger(), 0.75f);
    EXPECT_TRUE(g.WasPressedThisFrame(GamepadButton::DpadUp));
    // The last stick case left the raw x at -2. The snapshot does not mention the stick, and that
    // resets it to zero.
    EXPECT_EQ(g.GetLeftStick(), glm::vec2(0, 0)) << "the snapshot replaces the whole pad";
}
