// The SDL side of input: events built as SDL produces them, fed through the lead's pump, and a virtual
// game controller for the gamepad path (mapping, axes, rumble reaching the device, unplugging).
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/SdlInput.h"
#include "platform/sdl/SdlEventPump.h"

using namespace engine;

namespace {

// SDL gives finger positions as fractions of the window with y pointing down. The event is zeroed
// first, so fields not set here, such as the window id, are 0.
SDL_Event Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The `which` field separates a real mouse from the one SDL synthesises for touches, so callers
// have to choose it deliberately.
SDL_Event MouseButtonEvent(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The relative motion fields stay zero, so just the absolute position is available to the
// receiver.
SDL_Event MouseMotion(Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The scancode alone is set and the keycode stays zero, so keys must be recognised by physical
// position and not by layout.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    // SDL counts subsystem initialisations, so this call and the quit in TearDown have to stay
    // paired.
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

}  // namespace

TEST_F(SdlInputTest, ATapIsOneTouchAndNotAClick) {
    InputSystem system;
    SdlInput sdl(system);
    // Dispatch reaches this object through the pump, which needs the attachment. Tests that call
    // HandleEvent directly do without it.
    sdl.Attach();
    // What SDL delivers for one tap: the touch, plus mouse events it synthesises for it.
    sdl::SdlEventPump::Dispatch(Finger(SDL_FINGERDOWN, 3, 1, 0.25f, 0.75f));
    sdl::SdlEventPump::Dispatch(MouseMotion(SDL_TOUCH_MOUSEID, 10, 10));
    sdl::SdlEventPump::Dispatch(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10));
    system.Update();
    const Touchscreen& ts = system.GetTouchscreen();
    // The synthetic mouse events must be dropped: if they were accepted, one tap would act as a
    // touch and as a click.
    EXPECT_EQ(ts.ActiveTouchCount(), 1);
    // No window: the position stays normalised, with y turned up.
    EXPECT_EQ(ts.GetTouch(0).position, glm::vec2(0.25f, 0.25f));
    EXPECT_FALSE(system.GetMouse().WasUpdatedThisFrame());
    EXPECT_FALSE(system.GetMouse().IsDown(engine::MouseButton::Left));

    sdl::SdlEventPump::Dispatch(Finger(SDL_FINGERUP, 3, 1, 0.25f, 0.75f));
    sdl::SdlEventPump::Dispatch(MouseButtonEvent(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 10, 10));
    system.Update();
    EXPECT_TRUE(ts.GetTouch(0).press.WasReleasedThisFrame());
    EXPECT_FALSE(system.GetMouse().WasReleasedThisFrame(engine::MouseButton::Left));

    // And the other way round: a real click with the touches SDL may synthesise from it.
    sdl::SdlEventPump::Dispatch(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 0, 4, 6));
    // A finger whose device is SDL_MOUSE_TOUCHID was made from the mouse, so the click below
    // counts and the touch does not.
    sdl::SdlEventPump::Dispatch(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f));
    system.Update();
    EXPECT_TRUE(system.GetMouse().WasPressedThisFrame(engine::MouseButton::Left));
    EXPECT_EQ(ts.ActiveTouchCount(), 0);
    EXPECT_FALSE(ts.WasUpdatedThisFrame());
}

TEST_F(SdlInputTest, KeyRepeatsAreNotPresses) {
    InputSystem system;
    SdlInput sdl(system);
    sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    system.Update();
    EXPECT_TRUE(system.GetKeyboard().WasPressedThisFrame(Key::Escape));
    sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true));
    system.Update();
    EXPECT_TRUE(system.GetKeyboard().IsDown(Key::Escape));
    EXPECT_FALSE(system.GetKeyboard().WasPressedThisFrame(Key::Escape));
    // A repeat marks the keyboard as used in this frame without producing a press edge. A key that
    // is held with no repeat events leaves it unmarked.
    EXPECT_TRUE(system.GetKeyboard().WasUpdatedThisFrame());
    sdl.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    system.Update();
    EXPECT_TRUE(system.GetKeyboard().WasReleasedThisFrame(Key::Escape));
}

// The same input through SDL and through injection leaves two systems in the same state.
TEST_F(SdlInputTest, InjectedAndRealInputMatch) {
    InputSystem real, injected;
    SdlInput sdl(real);
    struct Step { std::function<void()> sdlSide, injectSide; };
    // Without a window the mouse y is just negated, so SDL's -40 matches an injected 40. A finger
    // at height 0.5 stays there, since 1 - 0.5 is 0.5. The injected touch id puts device 1 in the
    // high bits and finger 5 in the low ones; ids are not compared.
    const std::vector<Step> steps = {
        {[&] { sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W)); }, [&] { injected.InjectKey(Key::W, true); }},
        {[&] { sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP)); sdl.HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_UP)); },
         [&] { injected.InjectKeyTap(Key::UpArrow); }},
        {[&] { sdl.HandleEvent(MouseMotion(0, 30, -40)); }, [&] { injected.InjectMouseMove({30, 40}); }},
        {[&] { sdl.HandleEvent(Finger(SDL_FINGERDOWN, 1, 5, 0.5f, 0.5f)); },
         [&] { injected.InjectTouchDown(5 ^ (int64_t(1) << 40), {0.5f, 0.5f}); }},
    };
    // State builds up over the steps, so W is still held while the later ones run. Both systems
    // are compared after each step, which ties a mismatch to the input that caused it.
    for (const Step& st : steps) {
        st.sdlSide();
        st.injectSide();
        real.Update();
        injected.Update();
        for (int k = 1; k < kKeyCount; ++k) {
            auto key = static_cast<engine::Key>(k);
            EXPECT_EQ(real.GetKeyboard().IsDown(key), injected.GetKeyboard().IsDown(key));
            EXPECT_EQ(real.GetKeyboard().WasPressedThisFrame(key), injected.GetKeyboard().WasPressedThisFrame(key));
        }
        EXPECT_EQ(real.GetMouse().GetPosition(), injected.GetMouse().GetPosition());
        EXPECT_EQ(real.GetTouchscreen().ActiveTouchCount(), injected.GetTouchscreen().ActiveTouchCount());
        EXPECT_EQ(real.GetTouchscreen().GetTouch(0).position, injected.GetTouchscreen().GetTouch(0).position);
    }
}

namespace {

// A controller that exists only inside SDL. SDL keeps its address as user data, so the object must
// stay in place and alive while attached.
struct VirtualPad {
    int index = -1;
    SDL_Joystick* joystick = nullptr;
    Uint16 low = 0, high = 0;
    int rumbleCalls = 0;

    // SDL calls this as a plain C function, so it is static and finds its object through the user
    // data pointer. Returning 0 reports success to SDL.
    static int SDLCALL Rumble(void* self, Uint16 l, Uint16 h) {
        auto* p = static_cast<VirtualPad*>(self);
        p->low = l;
        p->high = h;
        ++p->rumbleCalls;
        return 0;
    }
    bool Attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        desc.userdata = this;
        desc.Rumble = &VirtualPad::Rumble;
        // The result is a device index, or a negative number on failure. The device is then
        // opened, because setting virtual buttons and axes needs a handle and not an index.
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return false;
        joystick = SDL_JoystickOpen(index);
        return joystick != nullptr;
    }
    // The handle is closed before the device is removed. Both fields are reset, so a second call
    // does nothing, and a pad that was attached but could not be opened is still removed.
    void Detach() {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        index = -1;
    }
};

}  // namespace

TEST_F(SdlInputTest, GameControllerThroughTheMapping) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    InputSystem system;
    std::vector<InputDeviceChangeKind> changes;
    system.onDeviceChange.Subscribe([&](const InputDeviceChange& c) { changes.push_back(c.change); });
    SdlInput sdl(system);
    sdl.Attach();
    SDL_Event drain;
    // Throws away events queued before the pad exists, so that they do not reach the system at the
    // first Pump and disturb the device counts.
    while (SDL_PollEvent(&drain)) {}

    VirtualPad pad;
    ASSERT_TRUE(pad.Attach()) << SDL_GetError();
    sdl::SdlEventPump::Pump();  // delivers the controller-added event
    system.Update();
    ASSERT_EQ(system.GetGamepads().size(), 1u);
    ASSERT_EQ(changes, std::vector<InputDeviceChangeKind>{InputDeviceChangeKind::Added});
    Gamepad* g = system.GetCurrentGamepad();
    ASSERT_NE(g, nullptr);

    // Virtual input is stored on the SDL side and arrives as events at the next Pump; Update then
    // makes it visible. SDL's B button becomes East, named by position.
    SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away = up
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    sdl::SdlEventPump::Pump();
    system.Update();
    EXPECT_TRUE(g->WasPressedThisFrame(GamepadButton::Start));
    EXPECT_TRUE(g->IsDown(GamepadButton::East));
    // SDL's stick y grows downwards, so -32768 turns into +1 after the sign change.
    EXPECT_FLOAT_EQ(g->GetLeftStick().y, 1.0f);
    EXPECT_FLOAT_EQ(g->GetRightTrigger(), 1.0f);

    g->SetMotorSpeeds(1.0f, 0.5f);
    // No Pump or Update lies between the call and this check, so the motor speeds go straight to
    // the device.
    EXPECT_GE(pad.rumbleCalls, 1);
    EXPECT_EQ(pad.low, 65535);
    // Half of 65535 is 32767.5, which is rounded up to 32768; cutting it off would give 32767.
    EXPECT_EQ(pad.high, 32768);
    g->SetMotorSpeeds(0, 0);
    EXPECT_EQ(pad.low, 0);
    EXPECT_EQ(pad.high, 0);

    pad.Detach();
    sdl::SdlEventPump::Pump();
    system.Update();
    // Unplugging travels the same way as plugging in: Pump picks it up and Update applies it. The
    // gamepad pointer is not used from here on.
    EXPECT_FALSE(system.AnyGamepadConnected());
    EXPECT_EQ(changes.back(), InputDeviceChangeKind::Removed);
    // The input object lets go of the pump before the controller subsystem it relies on is shut
    // down.
    sdl.Detach();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
