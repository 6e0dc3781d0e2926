/*
 * Turns control path strings into (layout, index) pairs and reads the current value behind such a
 * pair from the live devices. A function-local static table lists each layout's controls in a
 * fixed order, and ResolveControlPath matches a path against it and hands out positions in it.
 * ReadControl later takes such a position apart by arithmetic or a switch, without looking at
 * names again. The enums and the table are therefore two halves of one numbering, and reordering
 * one without the other makes a binding read the wrong control. Readers share one convention: they
 * start from a zero value and null edges and fill in only what the control has.
 */
#include "platform/input/InputControls.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/InputSystem.h"

namespace engine {
namespace {

// ---- [SECTION] control tables

enum MouseControl { MPosition, MPositionX, MPositionY, MDelta, MScroll, MScrollX, MScrollY,
                    // Positions in the Mouse control list of Layouts(). ReadMouse switches on
                    // them, so a new control needs the same place in both.
                    MLeft, MRight, MMiddle, MBack, MForward, MPress, MouseControlCount };

constexpr int kTouchFields = 4;  // position, press, delta, startPosition
enum TouchField { TPosition, TPress, TDelta, TStart };
// Per-slot controls come first, four to a slot: with 10 slots they take indices 0 to 39, and the
// controls that follow the primary contact start at 40.
constexpr int kPrimaryBase = Touchscreen::kMaxTouches * kTouchFields;
enum TouchExtra { PrimaryPosition = kPrimaryBase, PrimaryPress, PrimaryDelta, TopPosition, TopPress, TouchControlCount };

// SUp to SRight must stay last and in this order, because ReadGamepad tests field >= SUp and uses
// field - SUp as an index into its d-pad button list.
enum StickField { SVector, SX, SY, SUp, SDown, SLeft, SRight, kStickFields };
// Start offsets of the runs that GamepadControls() appends. With seven fields per stick, the right
// stick starts at 7, the d-pad at 14, the buttons at 21 and the triggers at 32.
enum GamepadControl {
    GLeftStick = 0,
    GRightStick = GLeftStick + kStickFields,
    GDpad = GRightStick + kStickFields,
    GButtonsBase = GDpad + kStickFields,  // then one per face/shoulder/stick-press/menu button below
    // The 11 is the length of kPadButtons and kPadButtonNames. Another button there needs this
    // offset and the loop bound in GamepadControls() raised too, or trigger indices would land on
    // buttons.
    GLeftTrigger = GButtonsBase + 11,
    GRightTrigger,
    GamepadControlCount
};
// Order of the digital buttons after GButtonsBase.
constexpr GamepadButton kPadButtons[11] = {
    GamepadButton::South, GamepadButton::East, GamepadButton::West, GamepadButton::North,
    GamepadButton::LeftShoulder, GamepadButton::RightShoulder, GamepadButton::LeftStickPress,
    GamepadButton::RightStickPress, GamepadButton::Select, GamepadButton::Start, GamepadButton::System};
// Parallel to kPadButtons: entry i names the button that ReadGamepad fetches through entry i of
// that array.
constexpr const char* kPadButtonNames[11] = {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth",
                                             "leftShoulder", "rightShoulder", "leftStickPress", "rightStickPress",
                                             "select", "start", "systemButton"};

struct Layout {
    std::string name;
    std::vector<ControlInfo> controls;
    bool wildcardDevice;  // included by "*/..." (derived layouts are not, their controls are the base's)
};

// Appends the seven controls of one stick in StickField order. The d-pad uses it too, so all three
// share ReadStick's field numbers.
void AddStick(std::vector<ControlInfo>& c, const std::string& n) {
    c.push_back({n, InputControlType::Vector2, 0});
    c.push_back({n + "/x", InputControlType::Axis, 0});
    c.push_back({n + "/y", InputControlType::Axis, 0});
    c.push_back({n + "/up", InputControlType::Button, 0});
    c.push_back({n + "/down", InputControlType::Button, 0});
    c.push_back({n + "/left", InputControlType::Button, 0});
    c.push_back({n + "/right", InputControlType::Button, 0});
}

// Builds the list shared by the Gamepad and DualSenseGamepadHID layouts, which lets ReadGamepad
// serve both with the same indices. The order of the appends must follow GamepadControl.
std::vector<ControlInfo> GamepadControls() {
    std::vector<ControlInfo> c;
    AddStick(c, "leftStick");
    AddStick(c, "rightStick");
    AddStick(c, "dpad");
    for (int i = 0; i < 11; ++i) {
        uint32_t usage = kPadButtons[i] == GamepadButton::South  ? uint32_t(UsageSubmit)
                         : kPadButtons[i] == GamepadButton::East ? uint32_t(UsageCancel)
                                                                 : 0u;
        c.push_back({kPadButtonNames[i], InputControlType::Button, usage});
    }
    // Triggers are declared as buttons, yet ReadGamepad gives them their analog value and no edge
    // counter, so a consumer has to derive a press from the value.
    c.push_back({"leftTrigger", InputControlType::Button, 0});
    c.push_back({"rightTrigger", InputControlType::Button, 0});
    return c;
}

// Builds the table once, on the first call, and returns the same object afterwards. References
// from GetControlInfo and views from LayoutName point into it, so it must not change after
// construction.
const std::array<Layout, 7>& Layouts() {
    static const std::array<Layout, 7> layouts = [] {
        std::array<Layout, 7> l;
        {
            // Entries are placed by InputLayout value, so the enum's order decides the slot, and
            // the array size has to match the number of layouts.
            auto& c = l[size_t(InputLayout::Keyboard)];
            c.name = "Keyboard";
            c.wildcardDevice = true;
            // Key::None has no control, so the list starts at key 1 and a key's index is its enum
            // value minus one. ReadControl adds the one back.
            for (int k = 1; k < kKeyCount; ++k) {
                Key key = static_cast<Key>(k);
                uint32_t usage = (key == Key::Enter || key == Key::NumpadEnter) ? uint32_t(UsageSubmit)
                                 : key == Key::Escape                           ? uint32_t(UsageCancel)
                                                                                : 0u;
                c.controls.push_back({std::string(KeyName(key)), InputControlType::Button, usage});
            }
            // Comes after all the keys, at index kKeyCount - 1. ReadControl recognises it by index
            // + 1 no longer being below kKeyCount.
            c.controls.push_back({"anyKey", InputControlType::Button, 0});
        }
        {
            auto& c = l[size_t(InputLayout::Mouse)];
            c.name = "Mouse";
            c.wildcardDevice = true;
            c.controls = {{"position", InputControlType::Vector2, 0}, {"position/x", InputControlType::Axis, 0},
                          {"position/y", InputControlType::Axis, 0},  {"delta", InputControlType::Vector2, 0},
                          {"scroll", InputControlType::Vector2, 0},   {"scroll/x", InputControlType::Axis, 0},
                          {"scroll/y", InputControlType::Axis, 0},    {"leftButton", InputControlType::Button, 0},
                          {"rightButton", InputControlType::Button, 0}, {"middleButton", InputControlType::Button, 0},
                          {"backButton", InputControlType::Button, 0}, {"forwardButton", InputControlType::Button, 0},
                          {"press", InputControlType::Button, 0}};
        }
        {
            auto& c = l[size_t(InputLayout::Touchscreen)];
            c.name = "Touchscreen";
            c.wildcardDevice = true;
            // The four pushes follow TouchField, so slot 3's press is index 3 * 4 + 1 = 13, which
            // ReadTouch splits again by division and remainder.
            for (int s = 0; s < Touchscreen::kMaxTouches; ++s) {
                std::string t = fmt::format("touch{}/", s);
                c.controls.push_back({t + "position", InputControlType::Vector2, 0});
                c.controls.push_back({t + "press", InputControlType::Button, 0});
                c.controls.push_back({t + "delta", InputControlType::Vector2, 0});
                c.controls.push_back({t + "startPosition", InputControlType::Vector2, 0});
            }
            c.controls.push_back({"primaryTouch/position", InputControlType::Vector2, 0});
            c.controls.push_back({"primaryTouch/press", InputControlType::Button, 0});
            c.controls.push_back({"primaryTouch/delta", InputControlType::Vector2, 0});
            c.controls.push_back({"position", InputControlType::Vector2, 0});
            c.controls.push_back({"press", InputControlType::Button, 0});
        }
        l[size_t(InputLayout::Gamepad)] = {"Gamepad", GamepadControls(), true};
        // Left out of "*" because a PlayStation 5 pad already answers to the Gamepad layout.
        // Including it would bind each of its controls twice.
        l[size_t(InputLayout::DualSenseGamepadHID)] = {"DualSenseGamepadHID", GamepadControls(), false};
        l[size_t(InputLayout::Pen)] = {"Pen",
                                       {{"position", InputControlType::Vector2, 0},
                                        {"tip", InputControlType::Button, 0},
                                        {"eraser", InputControlType::Button, 0},
                                        {"pressure", InputControlType::Axis, 0}},
                                       true};
        l[size_t(InputLayout::XRController)] = {"XRController",
                                                {{"trigger", InputControlType::Button, 0},
                                                 {"grip", InputControlType::Button, 0},
                                                 {"devicePosition", InputControlType::Vector3, 0},
                                                 {"deviceRotation", InputControlType::Quaternion, 0}},
                                                true};
        return l;
    }();
    return layouts;
}

// ---- [SECTION] path matching

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// '*' matches any run of characters inside one segment.
bool GlobMatch(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return text.empty();
    if (pattern[0] == '*') {
        // Tries every length for the run, from nothing up to the whole rest of the text, so
        // "touch*" matches "touch" as well as "touch7". Each further '*' in a pattern multiplies
        // the attempts, which stays cheap on short control names.
        for (size_t i = 0; i <= text.size(); ++i)
            if (GlobMatch(pattern.substr(1), text.substr(i))) return true;
        return false;
    }
    return !text.empty() && Lower(pattern[0]) == Lower(text[0]) && GlobMatch(pattern.substr(1), text.substr(1));
}

// Cuts at every slash and keeps empty parts: "a//b" gives "a", "", "b", and a trailing slash gives
// a final "". ResolveControlPath relies on this to reject empty segments. The parts are views into
// s and must not outlive its characters.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t slash = s.find('/', start);
        parts.push_back(s.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Tests one control against a split pattern, either by role or segment by segment. The segment
// counts must agree, so "leftStick" does not pick up "leftStick/x", and a lone "*" reaches only
// controls without a sub-part.
bool MatchControl(const std::vector<std::string_view>& pattern, const ControlInfo& control) {
    // A role is recognised only when it is the sole segment. An empty "{}" fails the size test and
    // is compared as an ordinary name.
    if (pattern.size() == 1 && pattern[0].size() > 2 && pattern[0].front() == '{' && pattern[0].back() == '}') {
        std::string_view usage = pattern[0].substr(1, pattern[0].size() - 2);
        if (EqualsNoCase(usage, "Submit")) return control.usages & UsageSubmit;
        if (EqualsNoCase(usage, "Cancel")) return control.usages & UsageCancel;
        // An unknown role matches nothing, so ResolveControlPath ends up reporting that no such
        // control exists.
        return false;
    }
    auto segments = Split(control.path);
    if (segments.size() != pattern.size()) return false;
    for (size_t i = 0; i < segments.size(); ++i)
        if (!GlobMatch(pattern[i], segments[i])) return false;
    return true;
}

// ---- [SECTION] reading

InputValue Button(const ButtonState& b) { return {{b.down ? 1.f : 0.f, 0, 0, 0}}; }
InputValue Scalar(float x) { return {{x, 0, 0, 0}}; }
InputValue Vec(glm::vec2 v) { return {{v.x, v.y, 0, 0}}; }

// Picks one field out of a stick vector. Each direction is the positive part of its axis: for
// (-0.6, 0.3), left reads 0.6, right 0, up 0.3 and down 0. An unknown field leaves value as it
// was.
void ReadStick(glm::vec2 v, int field, InputValue& value) {
    switch (field) {
        case SVector: value = Vec(v); break;
        case SX: value = Scalar(v.x); break;
        case SY: value = Scalar(v.y); break;
        case SUp: value = Scalar(std::max(0.f, v.y)); break;
        case SDown: value = Scalar(std::max(0.f, -v.y)); break;
        case SLeft: value = Scalar(std::max(0.f, -v.x)); break;
        case SRight: value = Scalar(std::max(0.f, v.x)); break;
        default: break;
    }
}

// Finds the run that idx falls into by testing the upper bounds in ascending order; each test
// relies on the earlier ones having failed. Index 23 passes the sticks and d-pad and becomes
// kPadButtons[2], West.
void ReadGamepad(const Gamepad& g, int idx, InputValue& value, const ButtonState*& edges) {
    if (idx < GRightStick) return ReadStick(g.GetLeftStick(), idx - GLeftStick, value);
    if (idx < GDpad) return ReadStick(g.GetRightStick(), idx - GRightStick, value);
    if (idx < GButtonsBase) {
        int field = idx - GDpad;
        ReadStick(g.GetDpad(), field, value);
        // The d-pad's directions are real buttons: keep their edges so a tap inside one frame counts.
        static constexpr GamepadButton dirs[] = {GamepadButton::DpadUp, GamepadButton::DpadDown,
                                                 GamepadButton::DpadLeft, GamepadButton::DpadRight};
        // Replaces the value taken from the d-pad vector. On a diagonal the vector gives about
        // 0.707 for each direction, and with up and down both held it gives 0, while the buttons
        // read 1 for whatever is held.
        if (field >= SUp) {
            edges = &g.Get(dirs[field - SUp]);
            value = Button(*edges);
        }
        return;
    }
    if (idx < GLeftTrigger) {
        edges = &g.Get(kPadButtons[idx - GButtonsBase]);
        value = Button(*edges);
        return;
    }
    value = Scalar(idx == GLeftTrigger ? g.GetLeftTrigger() : g.GetRightTrigger());
}

void ReadTouch(const Touchscreen& ts, int idx, InputValue& value, const ButtonState*& edges) {
    int slot, field;
    if (idx < kPrimaryBase) {
        slot = idx / kTouchFields;
        field = idx % kTouchFields;
    } else {
        // Looked up on every read, so the primary controls move to another slot when the primary
        // finger lifts while others stay down. For one frame after the last finger lifts, the slot
        // still exists and its release edge can be seen.
        slot = ts.PrimarySlot();
        field = idx == PrimaryPosition || idx == TopPosition ? TPosition
                : idx == PrimaryDelta                        ? TDelta
                                                             : TPress;
        // No contact at all: the reading is zero without edges, and GetTouch must not be called
        // with -1.
        if (slot < 0) {
            value = {};
            return;
        }
    }
    const TouchContact& t = ts.GetTouch(slot);
    switch (field) {
        case TPosition: value = Vec(t.position); break;
        case TDelta: value = Vec(t.delta); break;
        case TStart: value = Vec(t.startPosition); break;
        default:
            edges = &t.press;
            value = Button(t.press);
            break;
    }
}

void ReadMouse(const Mouse& m, int idx, InputValue& value, const ButtonState*& edges) {
    // Takes value and edges from the same ButtonState, so a click that starts and ends inside one
    // frame reads 0 but still shows its press edge.
    auto button = [&](MouseButton b) {
        edges = &m.Get(b);
        value = Button(*edges);
    };
    switch (idx) {
        case MPosition: value = Vec(m.GetPosition()); break;
        case MPositionX: value = Scalar(m.GetPosition().x); break;
        case MPositionY: value = Scalar(m.GetPosition().y); break;
        case MDelta: value = Vec(m.GetDelta()); break;
        case MScroll: value = Vec(m.GetScroll()); break;
        case MScrollX: value = Scalar(m.GetScroll().x); break;
        case MScrollY: value = Scalar(m.GetScroll().y); break;
        case MLeft: case MPress: button(MouseButton::Left); break;
        case MRight: button(MouseButton::Right); break;
        case MMiddle: button(MouseButton::Middle); break;
        case MBack: button(MouseButton::Back); break;
        case MForward: button(MouseButton::Forward); break;
        default: break;
    }
}

}  // namespace

std::string_view ControlTypeName(InputControlType t) {
    switch (t) {
        case InputControlType::Button: return "Button";
        case InputControlType::Axis: return "Axis";
        case InputControlType::Vector2: return "Vector2";
        case InputControlType::Vector3: return "Vector3";
        case InputControlType::Quaternion: return "Quaternion";
    }
    return "?";
}

// Reduces a reading to one number so that controls of different types can be compared. The sign is
// dropped: an axis at -0.8 outweighs one at 0.5.
float Magnitude(InputControlType t, const InputValue& value) {
    switch (t) {
        case InputControlType::Button:
        case InputControlType::Axis: return std::abs(value.v.x);
        case InputControlType::Vector2: return glm::length(glm::vec2(value.v));
        case InputControlType::Vector3: return glm::length(glm::vec3(value.v));
        // A rotation has no useful length, so anything but the all-zero reading counts as fully
        // actuated.
        case InputControlType::Quaternion: return value.IsZero() ? 0.f : 1.f;
    }
    return 0;
}

std::string_view LayoutName(InputLayout l) { return Layouts()[size_t(l)].name; }

const ControlInfo& GetControlInfo(ControlRef c) { return Layouts()[size_t(c.layout)].controls[size_t(c.index)]; }

std::string ControlPathOf(ControlRef c) { return fmt::format("<{}>/{}", LayoutName(c.layout), GetControlInfo(c).path); }

// Checks the path's shape, then picks the layouts, then collects the matching controls in layout
// order and table order. Matches are appended and existing entries of out are kept; on failure
// nothing has been added. Each error is a noun phrase for what was expected, so it can be set into
// a longer message.
bool ResolveControlPath(std::string_view path, std::vector<ControlRef>& out, std::string& error) {
    size_t slash = path.find('/');
    // The last test rejects a path that stops at the slash, such as "<Gamepad>/".
    if (path.empty() || slash == std::string_view::npos || slash + 1 >= path.size()) {
        error = "a control path such as \"<Keyboard>/w\" or \"*/{Submit}\"";
        return false;
    }
    std::string_view device = path.substr(0, slash);
    auto pattern = Split(path.substr(slash + 1));
    for (auto seg : pattern) {
        if (seg.empty()) {
            error = "a control path without empty segments";
            return false;
        }
    }
    std::vector<size_t> layouts;
    const auto& all = Layouts();
    if (device == "*") {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].wildcardDevice) layouts.push_back(i);
    } else if (device.size() > 2 && device.front() == '<' && device.back() == '>') {
        std::string_view name = device.substr(1, device.size() - 2);
        // Layout names are compared whole, without wildcards. DualSenseGamepadHID can be reached
        // only here, by its own name.
        for (size_t i = 0; i < all.size(); ++i)
            if (EqualsNoCase(all[i].name, name)) layouts.push_back(i);
        if (layouts.empty()) {
            std::string names;
            for (const auto& l : all) names += (names.empty() ? "" : ", ") + l.name;
            error = fmt::format("a device layout among {}; \"{}\" is unknown", names, name);
            return false;
        }
    } else {
        error = "a path starting with \"<Layout>/\" or \"*/\"";
        return false;
    }
    // The caller may pass a list that already holds controls, so success is judged by growth, not
    // by out being non-empty.
    size_t before = out.size();
    for (size_t l : layouts) {
        const auto& controls = all[l].controls;
        for (size_t i = 0; i < controls.size(); ++i)
            if (MatchControl(pattern, controls[i])) out.push_back({static_cast<InputLayout>(l), static_cast<int>(i)});
    }
    if (out.size() == before) {
        std::string where;
        for (size_t l : layouts) where += (where.empty() ? "<" : ", <") + all[l].name + ">";
        error = fmt::format("a control that exists on {}", device == "*" ? std::string("any device") : where);
        return false;
    }
    return true;
}

namespace detail {

void ReadControl(InputSystem& system, ControlRef c, std::vector<Reading>& out) {
    out.clear();
    // Starts each reading at zero with null edges, which is what a reader that does not touch them
    // leaves behind. The device and edges pointers refer to live device state, so a reading should
    // be used at once and not stored.
    auto add = [&](const InputDevice& d, auto&& read) {
        Reading r{&d, {}, nullptr};
        read(r.value, r.edges);
        out.push_back(r);
    };
    switch (c.layout) {
        case InputLayout::Keyboard: {
            const Keyboard& kb = system.GetKeyboard();
            add(kb, [&](InputValue& v, const ButtonState*& e) {
                if (c.index + 1 < kKeyCount) {
                    e = &kb.Get(static_cast<Key>(c.index + 1));
                    v = Button(*e);
                } else {
                    v = Scalar(kb.AnyKeyDown() ? 1.f : 0.f);
                }
            });
            break;
        }
        case InputLayout::Mouse: {
            const Mouse& m = system.GetMouse();
            add(m, [&](InputValue& v, const ButtonState*& e) { ReadMouse(m, c.index, v, e); });
            break;
        }
        case InputLayout::Touchscreen: {
            const Touchscreen& ts = system.GetTouchscreen();
            // Without a touch screen there is no reading at all, unlike an existing screen without
            // contacts, which gives a zero reading.
            if (ts.Exists()) add(ts, [&](InputValue& v, const ButtonState*& e) { ReadTouch(ts, c.index, v, e); });
            break;
        }
        case InputLayout::Gamepad:
        case InputLayout::DualSenseGamepadHID:
            // One reading per pad, so with two pads a single control yields two entries and the
            // consumer has to choose between them.
            for (const Gamepad* g : system.GetGamepads()) {
                if (c.layout == InputLayout::DualSenseGamepadHID && g->GetFamily() != GamepadFamily::PlayStation5)
                    continue;
                add(*g, [&](InputValue& v, const ButtonState*& e) { ReadGamepad(*g, c.index, v, e); });
            }
            break;
        case InputLayout::Pen:
        case InputLayout::XRController:
            break;  // never connected on our platforms
    }
}

}  // namespace detail
}  // namespace engine
