/*
 * Turns device readings into action phases and callbacks. An asset's Evaluate walks the actions of
 * its maps; each enabled action collects the readings of its controls and composites, then applies
 * the rule of its type: pass-through, button or value. Buttons and values follow the strongest
 * reading, while a pass-through follows the strongest one that changed. The last value per slot,
 * the pressed flag and the phase link one evaluation to the next, and TakeBaseline resets them on
 * enabling. Handlers run in the middle of an evaluation and may disable the action, so `enabled`
 * is tested again before work continues.
 */
#include "platform/input/InputActions.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <glm/geometric.hpp>

#include "platform/input/InputSystem.h"

namespace engine {
namespace {

// A magnitude of at least this counts as pressed; the digital composite modes use the same
// threshold for each direction.
constexpr float kPressPoint = 0.5f;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal would otherwise read past the
    // end of a shorter b. The casts matter because std::tolower is undefined for most negative
    // values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

uint64_t SlotKey(size_t binding, size_t control, int device) {
    // Names one reading across frames as the key of lastBySlot: 16 bits of binding, 16 of control,
    // 32 of device. Binding 2, control 1, device 3 gives 0x0002000100000003. The uint32_t cast
    // stops a negative id from spreading into the upper fields.
    return (uint64_t(binding & 0xFFFF) << 48) | (uint64_t(control & 0xFFFF) << 32) | uint32_t(device);
}

std::optional<InputControlType> TypeFromName(std::string_view n) {
    for (auto t : {InputControlType::Button, InputControlType::Axis, InputControlType::Vector2,
                   InputControlType::Vector3, InputControlType::Quaternion})
        if (EqualsNoCase(ControlTypeName(t), n)) return t;
    return std::nullopt;
}

}  // namespace

// ---- [SECTION] bindings and schemes

bool InputBinding::InGroup(std::string_view group) const {
    // Walks the list item by item, so \";Gamepad\" yields an empty item and then \"Gamepad\". An
    // empty list belongs to no group.
    std::string_view g = groups;
    while (!g.empty()) {
        size_t semi = g.find(';');
        if (EqualsNoCase(g.substr(0, semi), group)) return true;
        if (semi == std::string_view::npos) break;
        g.remove_prefix(semi + 1);
    }
    return false;
}

bool InputControlScheme::IsSatisfiedBy(InputSystem& system) const {
    for (const Device& d : devices) {
        // Only required devices count, so a scheme without any is satisfied. Keyboard and mouse
        // are taken as present, touchscreen and gamepad are asked of the system, and an unknown
        // layout fails the scheme.
        if (d.optional) continue;
        std::string_view l = d.layout;
        if (l.size() > 2 && l.front() == '<' && l.back() == '>') l = l.substr(1, l.size() - 2);
        bool present = EqualsNoCase(l, "Keyboard") || EqualsNoCase(l, "Mouse") ||
                       (EqualsNoCase(l, "Touchscreen") && system.GetTouchscreen().Exists()) ||
                       (EqualsNoCase(l, "Gamepad") && system.AnyGamepadConnected());
        if (!present) return false;
    }
    return true;
}

// ---- [SECTION] InputAction

InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type, std::string expectedControlType,
                         bool initialStateCheck)
    : map(map), name(std::move(name)), type(type), expectedControlType(std::move(expectedControlType)),
      initialStateCheck(initialStateCheck) {}

InputSystem* InputAction::System() const { return map.GetAsset().GetSystem(); }

int64_t InputAction::Frame() const {
    InputSystem* s = System();
    return s ? s->FrameIndex() : 0;
}

// The three queries compare a stored frame number with the current one, so nothing has to be
// cleared when a frame ends. ResetState stores -1 for \"not yet\", which the >= 0 test rules out.
bool InputAction::WasPressedThisFrame() const { return enabled && pressedFrame == Frame() && pressedFrame >= 0; }
bool InputAction::WasReleasedThisFrame() const { return enabled && releasedFrame == Frame() && releasedFrame >= 0; }
bool InputAction::WasPerformedThisFrame() const { return enabled && performedFrame == Frame() && performedFrame >= 0; }

InputControlType InputAction::ValueType() const {
    // The declared type wins. Without one, the first binding that is a composite or has controls
    // decides, and an action with neither counts as a button.
    if (auto t = TypeFromName(expectedControlType)) return *t;
    for (const InputBinding& b : bindings) {
        if (b.isComposite) return InputControlType::Vector2;  // refined per composite kind in Collect
        if (!b.controls.empty()) return GetControlInfo(b.controls.front()).type;
    }
    return InputControlType::Button;
}

void InputAction::Collect(InputSystem& system, std::vector<Reading>& out) const {
    out.clear();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const InputBinding& b = bindings[i];
        if (b.isPartOfComposite) continue;  // read with their composite
        if (b.isComposite) {
            out.push_back(ReadComposite(system, i));
            continue;
        }
        for (size_t c = 0; c < b.controls.size(); ++c) {
            const ControlInfo& info = GetControlInfo(b.controls[c]);
            std::string_view layout = LayoutName(b.controls[c].layout);
            ForEachControlReading(system, b.controls[c], [&](const InputDevice& d, const InputValue& v,
                                                             const ButtonState* edges) {
                // The edge flag records a press inside the frame even if the control reads zero by
                // now; edges may be null, which counts as no press.
                out.push_back({v, info.type, Magnitude(info.type, v), edges && edges->presses > 0,
                               SlotKey(i, c, d.GetId()), layout, &info});
            });
        }
    }
}

// A composite reads as one control: the strongest reading of each part, combined by the composite's kind
// (a 1D axis from negative/positive, else a 2D vector from up/down/left/right) and mode.
InputAction::Reading InputAction::ReadComposite(InputSystem& system, size_t index) const {
    const InputBinding& b = bindings[index];
    float up = 0, down = 0, left = 0, right = 0, neg = 0, pos = 0;
    bool edge = false;
    const ControlInfo* strongest = nullptr;
    std::string_view strongestLayout;
    float strongestValue = 0;
    // A composite's parts must follow it directly in the list: the first binding that is not a
    // part ends the loop.
    for (size_t p = index + 1; p < bindings.size() && bindings[p].isPartOfComposite; ++p) {
        const InputBinding& part = bindings[p];
        float best = 0;
        for (ControlRef ref : part.controls) {
            const ControlInfo& info = GetControlInfo(ref);
            ForEachControlReading(system, ref, [&](const InputDevice&, const InputValue& v, const ButtonState* e) {
                float m = Magnitude(info.type, v);
                best = std::max(best, m);
                edge = edge || (e && e->presses > 0);
                if (m > strongestValue) {
                    strongestValue = m;
                    strongest = &info;
                    strongestLayout = LayoutName(ref.layout);
                }
            });
        }
        // Several bindings may feed one direction. The maximum is taken, so W and the up arrow
        // held together give 1, not 2.
        if (EqualsNoCase(part.name, "up")) up = std::max(up, best);
        else if (EqualsNoCase(part.name, "down")) down = std::max(down, best);
        else if (EqualsNoCase(part.name, "left")) left = std::max(left, best);
        else if (EqualsNoCase(part.name, "right")) right = std::max(right, best);
        else if (EqualsNoCase(part.name, "negative")) neg = std::max(neg, best);
        else if (EqualsNoCase(part.name, "positive")) pos = std::max(pos, best);
    }
    CompositeMode mode = CompositeMode::DigitalNormalized;
    if (auto it = compositeModes.find(index); it != compositeModes.end()) mode = it->second;
    Reading r{};
    if (EqualsNoCase(b.path, "1DAxis")) {
        r.type = InputControlType::Axis;
        r.value.v.x = pos - neg;
    } else {
        r.type = InputControlType::Vector2;
        // The digital modes turn each direction into 0 or 1 at the press point; Analog passes the
        // magnitude through.
        auto digital = [mode](float f) { return mode == CompositeMode::Analog ? f : (f >= kPressPoint ? 1.f : 0.f); };
        // Opposite directions cancel out. Up and right together give (1, 1) with length 1.41,
        // which DigitalNormalized scales to about (0.71, 0.71) so that diagonals are no stronger
        // than straight directions.
        glm::vec2 v{digital(right) - digital(left), digital(up) - digital(down)};
        if (mode == CompositeMode::DigitalNormalized && glm::length(v) > 1) v = glm::normalize(v);
        r.value.v = {v.x, v.y, 0, 0};
    }
    r.magnitude = Magnitude(r.type, r.value);
    r.pressEdge = edge;
    // The composite has a single slot for all its parts; 0xFFFF stands where a plain control has
    // its index.
    r.slot = SlotKey(index, 0xFFFF, 0);
    r.layout = strongestLayout;
    r.control = strongest;
    return r;
}

void InputAction::Notify(Event<const InputActionContext&>& ev, InputActionPhase ph, const std::string& path) {
    // The context is given the action's current value, so callers must set `value` before they
    // notify.
    InputActionContext ctx{*this, ph, value, path};
    ev.Invoke(ctx);
}

void InputAction::TakeBaseline() {
    InputSystem* s = System();
    value = {};
    pressed = false;
    lastValue = {};
    lastBySlot.clear();
    phase = InputActionPhase::Waiting;
    // Makes Evaluate skip the action for the rest of this frame.
    baselineFrame = Frame();
    if (!s || initialStateCheck) return;  // with the check, held controls perform at the next evaluation
    std::vector<Reading> readings;
    Collect(*s, readings);
    const Reading* best = nullptr;
    for (const Reading& r : readings) {
        lastBySlot[r.slot] = r.value;
        if (!best || r.magnitude > best->magnitude) best = &r;
    }
    // A button already held now is marked as pressed, so it sends no started or performed. Letting
    // it go still sends canceled.
    if (best) {
        lastValue = best->value;
        pressed = best->magnitude >= kPressPoint;
    }
}

void InputAction::Enable() {
    if (enabled) return;
    enabled = true;
    TakeBaseline();
}

void InputAction::Disable() {
    if (!enabled) return;
    // Read before the phase is overwritten below, since it decides whether handlers are owed a
    // canceled.
    bool inProgress = phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
    enabled = false;
    phase = InputActionPhase::Disabled;
    pressed = false;
    if (inProgress && type != InputActionType::PassThrough) {
        static const std::string kNoControl;
        // The context carries a zero value and no control path. The action is already disabled
        // when the handler runs, and its own `value` is cleared only afterwards.
        InputActionContext ctx{*this, InputActionPhase::Canceled, InputValue{}, kNoControl};
        canceled.Invoke(ctx);
    }
    value = {};
}

void InputAction::ResetState() {
    bool wasEnabled = enabled;
    // The flag is dropped directly instead of through Disable, so no canceled is sent. Enable then
    // sees a disabled action and takes a new baseline.
    enabled = false;
    value = {};
    pressed = false;
    pressedFrame = releasedFrame = performedFrame = -1;
    activeControl.clear();
    if (wasEnabled) Enable();
}

// Each evaluation reads every bound control once, then the action's kind decides what the readings
// mean: a pass-through reports every change, a button its presses and releases, a value its changes
// while it is not zero.
void InputAction::Evaluate(InputSystem& system) {
    if (!enabled) return;
    const int64_t frame = system.FrameIndex();
    const bool fresh = baselineFrame == frame;  // enabled during this very frame's evaluation
    // An action that a handler enables in frame 10 is first evaluated in frame 11, so the press
    // that caused the enabling does not also trigger the action itself.
    if (fresh) return;

    // Keeps its capacity between evaluations, so collecting needs no new allocation once it has
    // grown.
    thread_local std::vector<Reading> readings;
    Collect(system, readings);
    if (type == InputActionType::PassThrough) {
        EvaluatePassThrough(readings, frame);
        return;
    }
    const Strongest& now = StrongestOf(readings);
    if (type == InputActionType::Button) EvaluateButton(readings, now, frame);
    else EvaluateValue(now, frame);
}

std::string InputAction::PathOf(const Reading& r) {
    return r.control ? "<" + std::string(r.layout) + ">/" + r.control->path : std::string();
}

// Builds the same text as PathOf, such as \"<Keyboard>/w\", but in an existing string so that its
// buffer is reused.
void InputAction::AssignPath(const Reading& r, std::string& out) {
    out.clear();
    if (!r.control) return;
    out += '<';
    out += r.layout;
    out += ">/";
    out += r.control->path;
}

const InputAction::Strongest& InputAction::StrongestOf(const std::vector<Reading>& readings) const {
    // The result lives in a member to reuse the path's buffer; the next call on this action
    // overwrites it.
    Strongest& s = strongest;
    s.anyEdge = false;
    const Reading* best = nullptr;
    for (const Reading& r : readings) {
        s.anyEdge = s.anyEdge || r.pressEdge;
        // The strict comparison lets the earlier reading win a tie, so binding order decides
        // between equal controls.
        if (!best || r.magnitude > best->magnitude) best = &r;
    }
    s.value = best ? best->value : InputValue{};
    s.magnitude = best ? best->magnitude : 0.f;
    // With nothing held, the path falls back to the last active control, so a cancel can still
    // name the control that was let go.
    if (best && s.magnitude > 0) AssignPath(*best, s.path);
    else s.path = activeControl;
    if (!best || s.magnitude <= 0) {
        // A tap inside the frame left nothing held: name the control that was tapped.
        for (const Reading& r : readings)
            if (r.pressEdge) AssignPath(r, s.path);
    }
    return s;
}

// The strongest control that changed since the last evaluation is performed, whatever it reads now.
void InputAction::EvaluatePassThrough(const std::vector<Reading>& readings, int64_t frame) {
    const Reading* chosen = nullptr;
    for (const Reading& r : readings) {
        auto it = lastBySlot.find(r.slot);
        // A slot not seen before counts as changed only if it is not zero, so an idle control
        // stays silent at its first reading.
        bool changed = it == lastBySlot.end() ? !r.value.IsZero() : !(it->second == r.value);
        // A digital tap inside the frame changed the control even though it reads the same now.
        changed = changed || r.pressEdge;
        // Stored for every reading, not just the chosen one: a weaker change in the same frame is
        // dropped and does not show up as a change later.
        lastBySlot[r.slot] = r.value;
        if (changed && (!chosen || r.magnitude > chosen->magnitude)) chosen = &r;
    }
    if (!chosen) return;
    bool nowPressed = chosen->magnitude >= kPressPoint;
    // A tap that is already over also stamps the press frame, though nowPressed is false.
    if ((nowPressed && !pressed) || chosen->pressEdge) pressedFrame = frame;
    if (!nowPressed && pressed) releasedFrame = frame;
    pressed = nowPressed;
    value = chosen->value;
    AssignPath(*chosen, activeControl);
    phase = InputActionPhase::Performed;
    performedFrame = frame;
    Notify(performed, InputActionPhase::Performed, activeControl);
}

void InputAction::EvaluateButton(const std::vector<Reading>& readings, const Strongest& now, int64_t frame) {
    // Per control: which were held at the last evaluation, which are held now, which went down.
    bool newPress = false, previousStillHeld = false;
    for (const Reading& r : readings) {
        auto it = lastBySlot.find(r.slot);
        bool wasHeld = it != lastBySlot.end() && Magnitude(r.type, it->second) >= kPressPoint;
        bool held = r.magnitude >= kPressPoint;
        newPress = newPress || r.pressEdge || (held && !wasHeld);
        previousStillHeld = previousStillHeld || (wasHeld && held);
    }
    // Has to follow the comparison above, which needs the old values, and precede the handlers,
    // since the returns below would skip it.
    RememberOnly(readings);

    // Example: with Space held, pressing Enter as well does nothing, because a control from before
    // is still down. If Space goes up and Enter goes down within one frame, the action is released
    // and pressed again.
    const bool nowPressed = now.magnitude >= kPressPoint;
    bool releaseFirst = false, press = false, releaseAfter = false;
    if (!pressed) {
        press = nowPressed || now.anyEdge;
        releaseAfter = press && !nowPressed;  // pressed and let go between two frames
    } else if (!nowPressed) {
        releaseAfter = true;
    } else if (newPress && !previousStillHeld) {
        // Every control held before was let go and another went down inside the frame: that is a
        // release followed by a new press, as the events happened.
        releaseFirst = press = true;
    }
    if (releaseFirst) {
        Release(frame);
        // The canceled handler may have disabled the action, and a press must not follow then.
        if (!enabled) return;
    }
    if (press && !Press(now, nowPressed, frame)) return;
    if (releaseAfter) {
        // Set before Release so that the canceled handler gets the current reading and not the
        // value of the press.
        value = now.value;
        Release(frame);
    } else if (!press) {
        // While held or idle, the value follows the control without any callback.
        value = now.value;
    }
}

// The history becomes exactly this frame's readings, updated in place: the set of slots is the same
// frame after frame, so no node is freed and made again.
void InputAction::RememberOnly(const std::vector<Reading>& readings) {
    for (auto it = lastBySlot.begin(); it != lastBySlot.end();) {
        const uint64_t slot = it->first;
        const bool read = std::any_of(readings.begin(), readings.end(), [slot](const Reading& r) { return r.slot == slot; });
        // A slot without a reading in this frame is forgotten; if it comes back held, it counts as
        // a new press. erase returns the next iterator, which keeps the loop valid.
        it = read ? std::next(it) : lastBySlot.erase(it);
    }
    for (const Reading& r : readings) lastBySlot[r.slot] = r.value;
}

// Started then performed, naming the strongest control; false when a handler disabled the action.
bool InputAction::Press(const Strongest& now, bool held, int64_t frame) {
    activeControl = now.path;
    // After a tap the control reads below the press point again, so a full 1 is reported in place
    // of that reading.
    value = held ? now.value : InputValue{{1, 0, 0, 0}};
    pressedFrame = frame;
    phase = InputActionPhase::Started;
    Notify(started, InputActionPhase::Started, activeControl);
    // Disable has set the phase to Disabled and sent its own canceled; going on would overwrite
    // that state.
    if (!enabled) return false;
    phase = InputActionPhase::Performed;
    performedFrame = frame;
    Notify(performed, InputActionPhase::Performed, activeControl);
    if (!enabled) return false;
    // Reached only if both handlers left the action enabled; otherwise `pressed` keeps the false
    // that Disable gave it.
    pressed = true;
    return true;
}

void InputAction::Release(int64_t frame) {
    // Both fields are set before Cancel, so a canceled handler that asks already sees the release.
    pressed = false;
    releasedFrame = frame;
    Cancel();
}

void InputAction::Cancel() {
    phase = InputActionPhase::Canceled;
    Notify(canceled, InputActionPhase::Canceled, activeControl);
    // A handler that disabled the action has set the phase to Disabled, which must stay.
    if (enabled) phase = InputActionPhase::Waiting;
}

// Started when it leaves zero, performed at every change, canceled when it is back at zero.
void InputAction::EvaluateValue(const Strongest& now, int64_t frame) {
    // Pressed and the phase use different limits: a stick at 0.3 is started and performed, but
    // counts as pressed only from 0.5.
    bool nowPressed = now.magnitude >= kPressPoint;
    if (nowPressed && !pressed) pressedFrame = frame;
    if (!nowPressed && pressed) releasedFrame = frame;
    pressed = nowPressed;
    bool changed = !(now.value == lastValue);
    lastValue = now.value;
    value = now.value;
    if (now.magnitude > 0) {
        // An unchanged value is silent only once it has been performed. In any other phase a value
        // that is not zero still starts the action, even if it equals the baseline.
        if (!changed && phase == InputActionPhase::Performed) return;
        activeControl = now.path;
        if (phase != InputActionPhase::Started && phase != InputActionPhase::Performed) {
            phase = InputActionPhase::Started;
            Notify(started, InputActionPhase::Started, activeControl);
            if (!enabled) return;
        }
        phase = InputActionPhase::Performed;
        performedFrame = frame;
        Notify(performed, InputActionPhase::Performed, activeControl);
    } else if (phase == InputActionPhase::Started || phase == InputActionPhase::Performed) {
        // activeControl is left alone on this path, so canceled names the last control used, with
        // the value back at zero.
        Cancel();
    }
}

// ---- [SECTION] InputActionMap

InputAction* InputActionMap::FindAction(std::string_view actionName) const {
    for (const auto& a : actions)
        if (EqualsNoCase(a->GetName(), actionName)) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : actions) a->Enable();
}

void InputActionMap::Disable() {
    for (auto& a : actions) a->Disable();
}

bool InputActionMap::IsEnabled() const {
    // One enabled action is enough for the map to count as enabled; the asset applies the same
    // rule to its maps.
    return std::any_of(actions.begin(), actions.end(), [](const auto& a) { return a->IsEnabled(); });
}

InputAction& InputActionMap::AddAction(std::string actionName, InputActionType t, std::string expected,
                                       bool initialStateCheck) {
    actions.push_back(std::make_unique<InputAction>(*this, std::move(actionName), t, std::move(expected), initialStateCheck));
    // Actions are held by pointer, so the returned reference stays valid when more are added.
    return *actions.back();
}

// ---- [SECTION] InputActionAsset

InputActionAsset::InputActionAsset(std::string name, InputSystem& system) : name(std::move(name)), system(&system) {
    system.RegisterAsset(this);
}

InputActionAsset::~InputActionAsset() {
    // Undoes the registration made in the constructor, so the system does not keep a pointer to a
    // destroyed asset.
    if (system) system->UnregisterAsset(this);
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view mapName) const {
    for (const auto& m : maps)
        if (EqualsNoCase(m->GetName(), mapName)) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const {
    // \"UI/Navigate\" is split at the first slash and searched in that map only. A bare name goes
    // through the maps in order, and the first match wins.
    if (size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        InputActionMap* m = FindActionMap(nameOrPath.substr(0, slash));
        return m ? m->FindAction(nameOrPath.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps)
        if (InputAction* a = m->FindAction(nameOrPath)) return a;
    return nullptr;
}

const InputControlScheme* InputActionAsset::FindControlScheme(std::string_view schemeName) const {
    for (const auto& s : schemes)
        if (EqualsNoCase(s.name, schemeName)) return &s;
    return nullptr;
}

std::pair<InputAction*, const InputBinding*> InputActionAsset::FindBinding(std::string_view pathOrName) const {
    for (const auto& m : maps)
        for (const auto& a : m->GetActions())
            for (const InputBinding& b : a->GetBindings())
                if (EqualsNoCase(b.path, pathOrName) || (!b.name.empty() && EqualsNoCase(b.name, pathOrName)))
                    return {a.get(), &b};
    return {nullptr, nullptr};
}

void InputActionAsset::Enable() {
    for (auto& m : maps) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps) m->Disable();
}

bool InputActionAsset::IsEnabled() const {
    return std::any_of(maps.begin(), maps.end(), [](const auto& m) { return m->IsEnabled(); });
}

InputActionMap& InputActionAsset::AddActionMap(std::string mapName) {
    // Maps are held by pointer because each action keeps a reference to its map, which must not
    // move when the list grows.
    maps.push_back(std::make_unique<InputActionMap>(*this, std::move(mapName)));
    return *maps.back();
}

void InputActionAsset::Evaluate(InputSystem& s) {
    // Index loops: a handler may add nothing here, but it may enable or disable anything.
    for (size_t m = 0; m < maps.size(); ++m) {
        const auto& actions = maps[m]->GetActions();
        // Evaluate tests `enabled` itself, so an action that an earlier handler disabled is
        // skipped within the same pass.
        for (size_t a = 0; a < actions.size(); ++a) actions[a]->Evaluate(s);
    }
}

void InputActionAsset::ResetState() {
    // Enabled actions end up enabled again with a fresh baseline, and disabled ones stay disabled.
    for (auto& m : maps)
        for (auto& a : m->GetActions()) a->ResetState();
}

}  // namespace engine
