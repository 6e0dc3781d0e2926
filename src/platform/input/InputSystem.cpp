/*
 * Collects input events in a queue and applies them to the keyboard, mouse, touchscreen and
 * gamepad objects once per frame. Inject* calls only build events and queue them; Update() starts
 * a new frame on the devices, applies the queue in order, announces device changes and then
 * evaluates the registered action assets. Handlers therefore see device state with the whole
 * frame's events applied, and what they queue waits for the next Update(). Connected pads are
 * owned by one list and mirrored as raw pointers in another, and both must change together. A pad
 * that disconnects is kept alive until the following Update().
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputActions.h"

namespace engine {
namespace {

constexpr int kKeyboardId = 1;
constexpr int kMouseId = 2;
constexpr int kTouchscreenId = 3;
// Pad ids count up from here, clear of the three fixed devices. Reset() does not rewind the
// counter, so an id from before a reset never names a newer pad.
constexpr int kFirstGamepadId = 10;

// NaN has to go before clamping: std::clamp compares with <, which is false for NaN, and would
// hand it back unchanged.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
glm::vec2 Finite(glm::vec2 v) { return {Finite(v.x), Finite(v.y)}; }

// Sticks keep -1..1 and triggers 0..1: -0.3 stays -0.3 on a stick but becomes 0 on a trigger, and
// 1.7 becomes 1 on both.
float ClampAxis(GamepadAxis a, float v) {
    v = Finite(v);
    bool trigger = a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
    return std::clamp(v, trigger ? 0.0f : -1.0f, 1.0f);
}

}  // namespace

InputSystem::InputSystem()
    : keyboard(kKeyboardId), mouse(kMouseId), touchscreen(kTouchscreenId), nextDeviceId(kFirstGamepadId) {}

InputSystem::~InputSystem() {
    for (InputActionAsset* a : assets)
        if (a) a->DetachFromSystem();
}

InputSystem& InputSystem::Get() {
    static InputSystem system;
    return system;
}

// Frees the pads at once, without the one-frame grace of a disconnect and without Removed notices,
// so Gamepad pointers taken earlier are invalid afterwards. Sources, assets and the frame counter
// stay.
void InputSystem::Reset() {
    queue.clear();
    changes.clear();
    retired.clear();
    gamepads.clear();
    gamepadList.clear();
    currentGamepad = nullptr;
    keyboard = Keyboard(kKeyboardId);
    mouse = Mouse(kMouseId);
    touchscreen = Touchscreen(kTouchscreenId);
    for (InputActionAsset* a : assets)
        if (a) a->ResetState();
}

// Searches connected pads only. A pad removed earlier in the same queue is no longer found, which
// is how Apply() drops late events for it.
Gamepad* InputSystem::FindGamepad(int id) const {
    for (Gamepad* g : gamepadList)
        if (g->GetId() == id) return g;
    return nullptr;
}

void InputSystem::Update() {
    ++frameIndex;
    // Pads that disconnected in the previous Update() are freed here, so a pointer a listener
    // received then is good until this point and no longer.
    retired.clear();
    for (IInputSource* s : sources) s->BeginInputFrame();
    keyboard.NewFrame();
    mouse.NewFrame();
    touchscreen.NewFrame();
    for (auto& g : gamepads) g->NewFrame();

    // Handlers below may queue more input; that belongs to the next frame. The lists swap with spares
    // that keep their memory, so a frame's input allocates nothing once they have their size.
    applying.swap(queue);
    // The swap left queue empty, because applying was cleared at the end of the last frame; a
    // Queue() call from a handler cannot disturb this walk.
    for (const InputEvent& e : applying) Apply(e);
    applying.clear();

    announcing.swap(changes);
    // Listeners run after all events are applied. A pad that connects and disconnects in one frame
    // gives Added then Removed, and it is already gone from the list when Added is heard.
    for (const InputDeviceChange& c : announcing) onDeviceChange.Invoke(c);
    announcing.clear();

    // Assets may be created or destroyed by performed handlers: walk by index over a list whose removed
    // entries are nulled while we walk, and compact afterwards.
    evaluating = true;
    // The size is read again on each pass, so an asset registered by a handler is still evaluated
    // in this walk.
    for (size_t i = 0; i < assets.size(); ++i)
        if (assets[i]) assets[i]->Evaluate(*this);
    evaluating = false;
    assets.erase(std::remove(assets.begin(), assets.end(), nullptr), assets.end());
}

void InputSystem::Queue(InputEvent e) { queue.push_back(std::move(e)); }

void InputSystem::ApplyNow(InputEvent e) {
    Apply(e);
    // Devices present at start are not news: no notice for them.
    changes.clear();
}

void InputSystem::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::Key:
            keyboard.SetKey(e.key, e.down);
            // Set even when the key's state does not change, so a repeat still counts as use of
            // the keyboard.
            keyboard.updatedThisFrame = true;
            break;
        case T::MouseMove: {
            glm::vec2 p = Finite(e.vec);
            // Deltas add up over the frame: from (10, 10), moves to (14, 10) and (14, 17) give (4,
            // 0) + (0, 7) = (4, 7).
            mouse.delta += p - mouse.position;
            mouse.position = p;
            mouse.updatedThisFrame = true;
            break;
        }
        case T::MouseButton:
            if (e.mouseButton < MouseButton::Count) mouse.buttons[size_t(e.mouseButton)].Set(e.down);
            mouse.updatedThisFrame = true;
            break;
        case T::MouseWheel:
            mouse.scroll += Finite(e.vec);
            mouse.updatedThisFrame = true;
            break;
        case T::TouchscreenPresent:
            if (!touchscreen.exists) {
                touchscreen.exists = true;
                changes.push_back({InputDeviceKind::Touchscreen, touchscreen.id, touchscreen.name,
                                   InputDeviceChangeKind::Added});
            }
            break;
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
        case T::TouchCancel: {
            // A touch proves the touchscreen exists, so the first contact announces it even if no
            // TouchscreenPresent event came before.
            if (!touchscreen.exists)
                changes.push_back({InputDeviceKind::Touchscreen, touchscreen.id, touchscreen.name,
                                   InputDeviceChangeKind::Added});
            touchscreen.exists = true;
            glm::vec2 p = Finite(e.vec);
            if (e.type == T::TouchDown) touchscreen.Begin(e.finger, p);
            else if (e.type == T::TouchMove) touchscreen.Move(e.finger, p);
            else touchscreen.End(e.finger, p, e.type == T::TouchCancel);
            touchscreen.updatedThisFrame = true;
            break;
        }
        case T::GamepadAdded:
            CreateGamepad(e);
            break;
        case T::GamepadRemoved:
            RemoveGamepad(e.gamepad);
            break;
        case T::GamepadButton:
            // The Count check guards the array index. A release makes the pad current just as a
            // press does.
            if (Gamepad* g = FindGamepad(e.gamepad); g && e.button < GamepadButton::Count) {
                g->buttons[size_t(e.button)].Set(e.down);
                g->updatedThisFrame = true;
                MarkUsed(g);
            }
            break;
        case T::GamepadAxis:
            if (Gamepad* g = FindGamepad(e.gamepad); g && e.axis < GamepadAxis::Count) {
                g->axes[size_t(e.axis)] = ClampAxis(e.axis, e.value);
                g->updatedThisFrame = true;
                // Only a pad away from its rest state takes over as current, so a stick returning
                // to centre on one pad does not take that role from another.
                if (!g->IsAtDefault()) MarkUsed(g);
            }
            break;
        case T::GamepadState:
            if (Gamepad* g = FindGamepad(e.gamepad)) {
                // The snapshot replaces the whole pad: a button not set in it is released. An
                // empty snapshot lets everything go and leaves the current pad as it was.
                for (int i = 0; i < kGamepadButtonCount; ++i) g->buttons[size_t(i)].Set(e.state.buttons[size_t(i)]);
                for (int i = 0; i < kGamepadAxisCount; ++i)
                    g->axes[size_t(i)] = ClampAxis(static_cast<GamepadAxis>(i), e.state.axes[size_t(i)]);
                g->updatedThisFrame = true;
                if (!g->IsAtDefault()) MarkUsed(g);
            }
            break;
    }
}

// Adding an id that is already connected returns the existing pad, with no second notice and its
// name and motor unchanged. The raw pointers stay valid when the vector grows, because the
// unique_ptr moves and the pad does not.
Gamepad* InputSystem::CreateGamepad(const InputEvent& e) {
    if (Gamepad* existing = FindGamepad(e.gamepad)) return existing;
    auto pad = std::make_unique<Gamepad>(e.gamepad, e.name.empty() ? "Gamepad" : e.name, e.family);
    pad->motor = e.motor;
    Gamepad* raw = pad.get();
    gamepads.push_back(std::move(pad));
    gamepadList.push_back(raw);
    currentGamepad = raw;
    changes.push_back({InputDeviceKind::Gamepad, raw->id, raw->name, InputDeviceChangeKind::Added});
    return raw;
}

void InputSystem::RemoveGamepad(int id) {
    auto it = std::find_if(gamepads.begin(), gamepads.end(), [id](const auto& g) { return g->GetId() == id; });
    if (it == gamepads.end()) return;
    Gamepad* raw = it->get();
    raw->connected = false;
    raw->motor = nullptr;  // the platform handle is gone with the pad
    changes.push_back({InputDeviceKind::Gamepad, raw->id, raw->name, InputDeviceChangeKind::Removed});
    // Ownership moves to retired before the slot is erased; erasing first would free the pad while
    // raw is still needed below and by listeners.
    retired.push_back(std::move(*it));
    gamepads.erase(it);
    gamepadList.erase(std::find(gamepadList.begin(), gamepadList.end(), raw));
    // With pads 10, 11 and 12 connected and 12 current, removing 12 makes 11 current, while
    // removing 10 leaves 12 in place.
    if (currentGamepad == raw) currentGamepad = gamepadList.empty() ? nullptr : gamepadList.back();
}

void InputSystem::MarkUsed(Gamepad* pad) { currentGamepad = pad; }

// ---- injection

void InputSystem::InjectKey(Key key, bool down) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.down = down;
    Queue(std::move(e));
}

// Both events land in the same queue, so one Update() applies them in order and the key is up
// again when the actions are evaluated.
void InputSystem::InjectKeyTap(Key key) {
    InjectKey(key, true);
    InjectKey(key, false);
}

void InputSystem::InjectMouseMove(glm::vec2 position) {
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.vec = position;
    Queue(std::move(e));
}

void InputSystem::InjectMouseButton(MouseButton button, bool down) {
    InputEvent e;
    e.type = InputEvent::Type::MouseButton;
    e.mouseButton = button;
    e.down = down;
    Queue(std::move(e));
}

void InputSystem::InjectMouseWheel(glm::vec2 notches) {
    InputEvent e;
    e.type = InputEvent::Type::MouseWheel;
    e.vec = notches;
    Queue(std::move(e));
}

namespace {
InputEvent TouchEvent(InputEvent::Type type, int64_t finger, glm::vec2 position) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.vec = position;
    return e;
}
}  // namespace

void InputSystem::InjectTouchDown(int64_t finger, glm::vec2 position) {
    Queue(TouchEvent(InputEvent::Type::TouchDown, finger, position));
}
void InputSystem::InjectTouchMove(int64_t finger, glm::vec2 position) {
    Queue(TouchEvent(InputEvent::Type::TouchMove, finger, position));
}
void InputSystem::InjectTouchUp(int64_t finger, glm::vec2 position) {
    Queue(TouchEvent(InputEvent::Type::TouchUp, finger, position));
}

// The id is reserved now but the pad appears at the next Update(). Button or axis events queued
// with this id after the call already work in that same Update(), because they are applied after
// the connection.
int InputSystem::InjectGamepadConnected(std::string name, GamepadFamily family) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAdded;
    e.gamepad = NewGamepadId();
    e.name = std::move(name);
    e.family = family;
    // Taken before the event is moved into the queue.
    int id = e.gamepad;
    Queue(std::move(e));
    return id;
}

void InputSystem::InjectGamepadDisconnected(int gamepadId) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadRemoved;
    e.gamepad = gamepadId;
    Queue(std::move(e));
}

void InputSystem::InjectGamepadButton(int gamepadId, GamepadButton button, bool down) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadButton;
    e.gamepad = gamepadId;
    e.button = button;
    e.down = down;
    Queue(std::move(e));
}

// The value is stored raw; range and finiteness are enforced when the event is applied.
void InputSystem::InjectGamepadAxis(int gamepadId, GamepadAxis axis, float value) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxis;
    e.gamepad = gamepadId;
    e.axis = axis;
    e.value = value;
    Queue(std::move(e));
}

void InputSystem::InjectGamepadState(int gamepadId, const GamepadSnapshot& state) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadState;
    e.gamepad = gamepadId;
    e.state = state;
    Queue(std::move(e));
}

// ---- hooks

void InputSystem::AddSource(IInputSource* s) {
    // Sources are not owned and must be removed before they die. A duplicate is ignored, so each
    // gets one BeginInputFrame() per frame.
    if (s && std::find(sources.begin(), sources.end(), s) == sources.end()) sources.push_back(s);
}

void InputSystem::RemoveSource(IInputSource* s) { sources.erase(std::remove(sources.begin(), sources.end(), s), sources.end()); }

void InputSystem::RegisterAsset(InputActionAsset* asset) {
    if (asset && std::find(assets.begin(), assets.end(), asset) == assets.end()) assets.push_back(asset);
}

void InputSystem::UnregisterAsset(InputActionAsset* asset) {
    auto it = std::find(assets.begin(), assets.end(), asset);
    if (it == assets.end()) return;
    // Erasing during the walk would shift the entries: if B in A, B, C unregistered itself at
    // index 1, C would slide to 1 and be skipped when the index moves to 2.
    if (evaluating) *it = nullptr;  // compacted when the walk ends
    else assets.erase(it);
}

}  // namespace engine
