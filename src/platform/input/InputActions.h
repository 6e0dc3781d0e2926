#pragma once
// Input actions: named, device-independent inputs ("Submit", "Movement") bound to control paths, grouped in
// action maps inside one asset, loaded from JSON (InputActionLoader.h).
//
// What it guarantees:
// - Every enabled action is evaluated once per input frame, inside InputSystem::Update(), after the
//   frame's device events; notifications (started / performed / canceled) fire there, in map order then
//   action order. Actions are independent: one control bound to several actions drives all of them in the
//   same frame (escape -> "Settings", "Back" and "Cancel").
// - Button actions perform once per press: when the strongest bound control reaches the press point (0.5),
//   or when a digital control was pressed and released inside one frame. They cancel on release.
// - Value actions take the strongest bound control (conflict resolution) and perform whenever that value
//   changes while it is non-zero; they cancel when it returns to zero.
// - Pass-through actions perform whenever any bound control changes, with that control's value, without
//   conflict resolution.
// - Enabling takes a baseline: a control already held does not perform, unless the action has the initial
//   state check, in which case it performs at the next evaluation. An action enabled during a frame's
//   evaluation starts reacting in the next frame. Disabling cancels an action in progress; a disabled action
//   reads zero and never notifies.
// - 2D-vector composites: up/down/left/right parts, each bound to any number of controls; the value is
//   (right - left, up - down), normalised when it is longer than 1 ("DigitalNormalized", the default),
//   left as is ("Analog" and "Digital").
//
// Lifetime: an asset registers with its InputSystem for its whole life; it must not be destroyed from one
// of its own notifications (components destroy through the engine's deferred Destroy, which is safe).
// Notification handlers belong to objects that unsubscribe in their destruction hooks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/input/InputControls.h"

namespace engine {

class InputSystem;
class InputAction;
class InputActionMap;
class InputActionAsset;

enum class InputActionType : uint8_t { Button, Value, PassThrough };
enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };
enum class CompositeMode : uint8_t { DigitalNormalized, Digital, Analog };

template <class T>
T ConvertInputValue(const InputValue& v) {
    if constexpr (std::is_same_v<T, float>) return v.v.x;
    else if constexpr (std::is_same_v<T, bool>) return v.v.x >= 0.5f;
    else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec2(v.v.x, v.v.y);
    else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec3(v.v.x, v.v.y, v.v.z);
    else if constexpr (std::is_same_v<T, glm::quat>)
        return v.IsZero() ? glm::quat(1, 0, 0, 0) : glm::quat(v.v.w, v.v.x, v.v.y, v.v.z);
    else static_assert(sizeof(T) == 0, "ReadValue supports float, bool, glm::vec2, glm::vec3 and glm::quat");
}

// What a notification carries. Transient: do not keep it beyond the handler.
struct InputActionContext {
    InputAction& action;
    InputActionPhase phase;
    InputValue value;
    // The control that caused it ("<Keyboard>/escape"), "" for a disable; the action's own text, valid
    // during the notification (a handler that keeps it copies it), so notifying allocates nothing.
    const std::string& controlPath;
    template <class T>
    T ReadValue() const { return ConvertInputValue<T>(value); }
};

// One entry of an action's binding list. A composite is one entry (isComposite) followed by its parts
// (isPartOfComposite, name = the part: "up", "down", "left", "right", "negative", "positive").
struct InputBinding {
    std::string name;
    std::string path;    // control path, or the composite kind ("2DVector", "1DAxis")
    std::string groups;  // ';'-separated binding groups, as authored; never used to filter
    bool isComposite = false;
    bool isPartOfComposite = false;
    std::vector<ControlRef> controls;  // resolved controls (empty for the composite entry itself)
    bool InGroup(std::string_view group) const;
};

struct InputControlScheme {
    struct Device {
        std::string layout;  // "<Keyboard>"
        bool optional = false;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<Device> devices;
    // All required devices of the scheme are present in the system.
    bool IsSatisfiedBy(InputSystem& system) const;
};

class InputAction {
public:
    InputAction(InputActionMap& map, std::string name, InputActionType type, std::string expectedControlType,
                bool initialStateCheck);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& GetName() const { return name; }
    InputActionType GetType() const { return type; }
    const std::string& GetExpectedControlType() const { return expectedControlType; }
    bool HasInitialStateCheck() const { return initialStateCheck; }
    InputActionMap& GetActionMap() const { return map; }
    const std::vector<InputBinding>& GetBindings() const { return bindings; }

    void Enable();
    void Disable();
    bool IsEnabled() const { return enabled; }
    InputActionPhase GetPhase() const { return enabled ? phase : InputActionPhase::Disabled; }

    // Current value (zero while disabled or at rest).
    template <class T>
    T ReadValue() const { return ConvertInputValue<T>(enabled ? value : InputValue{}); }
    InputValue ReadRawValue() const { return enabled ? value : InputValue{}; }
    bool IsPressed() const { return enabled && pressed; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;
    bool WasPerformedThisFrame() const;
    const std::string& GetActiveControlPath() const { return activeControl; }

    Event<const InputActionContext&> started;
    Event<const InputActionContext&> performed;
    Event<const InputActionContext&> canceled;

    // ---- building (the loader); bindings are fixed once the asset is in use
    void AddBinding(InputBinding b) { bindings.push_back(std::move(b)); }
    void SetCompositeMode(size_t compositeIndex, CompositeMode m) { compositeModes[compositeIndex] = m; }

private:
    friend class InputActionAsset;
    struct Reading {
        InputValue value;
        InputControlType type;
        float magnitude;
        bool pressEdge;  // a digital press happened this frame
        uint64_t slot;   // binding group + control + device
        std::string_view layout;
        const ControlInfo* control;
    };
    // The strongest reading of one evaluation and the control it names.
    struct Strongest {
        InputValue value;      // zero without any reading
        float magnitude = 0;
        bool anyEdge = false;  // some control went down inside the frame
        std::string path;      // the strongest held control, else the last tapped, else the active one
    };
    void Collect(InputSystem& system, std::vector<Reading>& out) const;
    Reading ReadComposite(InputSystem& system, size_t index) const;
    void TakeBaseline();
    void Evaluate(InputSystem& system);
    static std::string PathOf(const Reading& r);
    // PathOf written into out, reusing its memory (evaluations run every frame).
    static void AssignPath(const Reading& r, std::string& out);
    // Into a member kept between evaluations (its path keeps its memory); valid until the next call.
    const Strongest& StrongestOf(const std::vector<Reading>& readings) const;
    mutable Strongest strongest;
    void EvaluatePassThrough(const std::vector<Reading>& readings, int64_t frame);
    void EvaluateButton(const std::vector<Reading>& readings, const Strongest& now, int64_t frame);
    void EvaluateValue(const Strongest& now, int64_t frame);
    void RememberOnly(const std::vector<Reading>& readings);
    bool Press(const Strongest& now, bool held, int64_t frame);
    void Release(int64_t frame);
    void Cancel();
    void ResetState();
    void Notify(Event<const InputActionContext&>& ev, InputActionPhase ph, const std::string& path);
    InputSystem* System() const;
    int64_t Frame() const;
    InputControlType ValueType() const;

    InputActionMap& map;
    std::string name;
    InputActionType type;
    std::string expectedControlType;
    bool initialStateCheck;
    std::vector<InputBinding> bindings;
    std::unordered_map<size_t, CompositeMode> compositeModes;

    bool enabled = false;
    InputActionPhase phase = InputActionPhase::Waiting;
    InputValue value;
    bool pressed = false;
    int64_t pressedFrame = -1, releasedFrame = -1, performedFrame = -1, baselineFrame = -1;
    std::string activeControl;
    std::unordered_map<uint64_t, InputValue> lastBySlot;  // pass-through history
    InputValue lastValue;                                  // value-action history
};

class InputActionMap {
public:
    InputActionMap(InputActionAsset& asset, std::string name) : asset(asset), name(std::move(name)) {}
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& GetName() const { return name; }
    InputActionAsset& GetAsset() const { return asset; }
    const std::vector<std::unique_ptr<InputAction>>& GetActions() const { return actions; }
    InputAction* FindAction(std::string_view actionName) const;  // case-insensitive

    void Enable();
    void Disable();
    bool IsEnabled() const;  // at least one of its actions is enabled

    InputAction& AddAction(std::string actionName, InputActionType t, std::string expected, bool initialStateCheck);

private:
    InputActionAsset& asset;
    std::string name;
    std::vector<std::unique_ptr<InputAction>> actions;
};

class InputActionAsset {
public:
    InputActionAsset(std::string name, InputSystem& system);
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& GetName() const { return name; }
    InputSystem* GetSystem() const { return system; }
    const std::vector<std::unique_ptr<InputActionMap>>& GetActionMaps() const { return maps; }
    const std::vector<InputControlScheme>& GetControlSchemes() const { return schemes; }
    InputActionMap* FindActionMap(std::string_view mapName) const;
    // "Map/Action", or just "Action" (first map that has it).
    InputAction* FindAction(std::string_view nameOrPath) const;
    const InputControlScheme* FindControlScheme(std::string_view schemeName) const;
    // The first binding of any action whose path or name matches (case-insensitive), with its action.
    std::pair<InputAction*, const InputBinding*> FindBinding(std::string_view pathOrName) const;

    void Enable();
    void Disable();
    bool IsEnabled() const;  // at least one map is enabled

    InputActionMap& AddActionMap(std::string mapName);
    void AddControlScheme(InputControlScheme s) { schemes.push_back(std::move(s)); }

private:
    friend class InputSystem;
    friend class InputAction;
    void Evaluate(InputSystem& s);
    void ResetState();
    void DetachFromSystem() { system = nullptr; }

    std::string name;
    InputSystem* system;
    std::vector<std::unique_ptr<InputActionMap>> maps;
    std::vector<InputControlScheme> schemes;
};

}  // namespace engine
