/*
 * Builds an input action asset from JSON, checking names, control paths and control types on the
 * way. Both public functions pass Finish a way to open the data; it runs Build and turns
 * exceptions into a logged error in the result. Build adds maps, then actions, then each action's
 * bindings through ReadBinding, and control schemes last. The checks report through the data node
 * at fault and rely on that call not returning.
 */
#include "platform/input/InputActionLoader.h"

#include <set>

#include <fmt/format.h>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold for
    // non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Names must be non-empty and unique (case-insensitive, as lookups are).
std::string UniqueName(const DataNode& node, std::set<std::string>& seen, std::string_view what) {
    std::string n = node.String();
    if (n.empty()) node.Fail(fmt::format("a non-empty {} name", what));
    // The set holds lowercase forms, so "Fire" and "fire" clash, while the returned name keeps the
    // spelling of the file. The caller's set decides the scope within which names must differ.
    if (!seen.insert(Lower(n)).second) node.FailMessage(fmt::format("expected a unique {} name, \"{}\" is used twice", what, n));
    return n;
}

// An empty expectation accepts any control. Button and Axis stand in for each other, so an action
// that expects a Button can be bound to an axis control; other types must match by name.
bool Compatible(std::string_view expected, InputControlType t) {
    if (expected.empty()) return true;
    if (expected == "Button" || expected == "Axis") return t == InputControlType::Button || t == InputControlType::Axis;
    return expected == ControlTypeName(t);
}

std::vector<ControlRef> ResolvePath(const DataNode& node, std::string_view expected, std::string_view actionName) {
    std::string path = node.String();
    std::vector<ControlRef> refs;
    std::string why;
    // The reason filled in by the resolver is worded as what was expected, so it slots straight
    // into the message.
    if (!ResolveControlPath(path, refs, why)) node.FailMessage(fmt::format("expected {}, found \"{}\"", why, path));
    // One path may resolve to several controls, and a single one of the wrong type rejects the
    // whole path.
    for (ControlRef r : refs) {
        InputControlType t = GetControlInfo(r).type;
        if (!Compatible(expected, t))
            node.FailMessage(fmt::format("expected a {} control for action \"{}\", but {} is a {}", expected, actionName,
                                         ControlPathOf(r), ControlTypeName(t)));
    }
    return refs;
}

// Adds one entry of the "bindings" list to the action. A "composite" key selects the form that
// builds one value from several buttons; otherwise the entry is a single control path. The action
// must already have its name and expected type, since both are used in the checks.
void ReadBinding(const DataNode& b, InputAction& action) {
    const std::string& expected = action.GetExpectedControlType();
    if (!b.IsObject()) b.Fail("a binding object");
    if (b.Has("composite")) {
        b.AllowOnly({"composite", "name", "groups", "mode", "parts"});
        DataNode kindNode = b["composite"];
        std::string kind = kindNode.String();
        std::vector<std::string_view> partNames;
        InputControlType produces;
        if (kind == "2DVector") {
            partNames = {"up", "down", "left", "right"};
            produces = InputControlType::Vector2;
        } else if (kind == "1DAxis") {
            partNames = {"negative", "positive"};
            produces = InputControlType::Axis;
        } else {
            // This call must not return: `produces` has no value on this path and is read just
            // below.
            kindNode.FailMessage(fmt::format("expected \"2DVector\" or \"1DAxis\", found \"{}\"", kind));
        }
        if (!Compatible(expected, produces))
            kindNode.FailMessage(fmt::format("expected a {} control for action \"{}\", but a {} composite gives a {}",
                                             expected, action.GetName(), kind, ControlTypeName(produces)));
        // The composite itself is stored as a binding whose path is its kind and which has no
        // controls of its own; the controls sit on the part bindings that follow it.
        InputBinding comp;
        comp.name = b.Get("name", "");
        comp.path = kind;
        comp.groups = b.Get("groups", "");
        comp.isComposite = true;
        // Taken before the binding is added, so it is the slot the composite will land in: with
        // two bindings present it is 2. SetCompositeMode needs that index, and so runs after
        // AddBinding.
        size_t compositeIndex = action.GetBindings().size();
        action.AddBinding(comp);
        if (auto m = b.Optional("mode")) {
            action.SetCompositeMode(compositeIndex, m->Enum<CompositeMode>({{"DigitalNormalized", CompositeMode::DigitalNormalized},
                                                                            {"Digital", CompositeMode::Digital},
                                                                            {"Analog", CompositeMode::Analog}}));
        }
        DataNode parts = b["parts"];
        if (!parts.IsObject()) parts.Fail("an object of composite parts");
        // Unknown part names are reported before any part is added, with the allowed ones listed:
        // "up" in a 1DAxis gives "expected a part of 1DAxis (negative, positive)".
        for (const std::string& key : parts.Keys()) {
            bool known = false;
            for (auto p : partNames) known = known || p == key;
            if (!known) {
                std::string list;
                for (auto p : partNames) list += (list.empty() ? "" : ", ") + std::string(p);
                parts[key].FailMessage(fmt::format("expected a part of {} ({}), found \"{}\"", kind, list, key));
            }
        }
        // Walks the fixed part order and not the order of the file, and adds the parts directly
        // after their composite. A 2DVector with two paths for each direction adds 1 + 8 = 9
        // bindings.
        for (auto p : partNames) {
            DataNode list = parts[p];
            if (list.Size() == 0) list.Fail("at least one control path");
            for (size_t i = 0; i < list.Size(); ++i) {
                InputBinding part;
                part.name = std::string(p);
                part.path = list[i].String();
                // Parts take the composite's groups, since they have no groups of their own in the
                // file.
                part.groups = comp.groups;
                part.isPartOfComposite = true;
                // A part is checked as a button whatever the action expects, because the action's
                // type applies to the combined value.
                part.controls = ResolvePath(list[i], "Button", action.GetName());
                action.AddBinding(std::move(part));
            }
        }
        return;
    }
    b.AllowOnly({"path", "groups", "name"});
    InputBinding binding;
    binding.name = b.Get("name", "");
    binding.path = b["path"].String();
    binding.groups = b.Get("groups", "");
    // Here the control feeds the action directly, so it is checked against the action's own
    // expected type.
    binding.controls = ResolvePath(b["path"], expected, action.GetName());
    action.AddBinding(std::move(binding));
}

std::unique_ptr<InputActionAsset> Build(const DataNode& root, InputSystem& system) {
    root.AllowOnly({"name", "maps", "controlSchemes"});
    auto asset = std::make_unique<InputActionAsset>(root["name"].String(), system);
    DataNode maps = root["maps"];
    std::set<std::string> mapNames;
    for (size_t m = 0; m < maps.Size(); ++m) {
        DataNode mapNode = maps[m];
        mapNode.AllowOnly({"name", "actions"});
        InputActionMap& map = asset->AddActionMap(UniqueName(mapNode["name"], mapNames, "map"));
        DataNode actions = mapNode["actions"];
        // Declared inside the map loop, so two maps may each have an action of the same name.
        std::set<std::string> actionNames;
        for (size_t a = 0; a < actions.Size(); ++a) {
            DataNode act = actions[a];
            act.AllowOnly({"name", "type", "expectedControl", "initialStateCheck", "bindings"});
            std::string name = UniqueName(act["name"], actionNames, "action");
            auto type = act["type"].Enum<InputActionType>({{"Button", InputActionType::Button},
                                                            {"Value", InputActionType::Value},
                                                            {"PassThrough", InputActionType::PassThrough}});
            // Stays empty when the key is absent, which turns the type check off for this action.
            // Otherwise the text is read as an enum value and turned back into its name, the form
            // Compatible compares with.
            std::string expected;
            if (auto e = act.Optional("expectedControl")) {
                expected = std::string(ControlTypeName(e->Enum<InputControlType>({{"Button", InputControlType::Button},
                                                                                 {"Axis", InputControlType::Axis},
                                                                                 {"Vector2", InputControlType::Vector2},
                                                                                 {"Vector3", InputControlType::Vector3},
                                                                                 {"Quaternion", InputControlType::Quaternion}})));
            }
            // The action is created first because ReadBinding adds to it and reads its expected
            // type.
            InputAction& action = map.AddAction(name, type, expected, act.Get("initialStateCheck", false));
            DataNode bindings = act["bindings"];
            for (size_t b = 0; b < bindings.Size(); ++b) ReadBinding(bindings[b], action);
        }
    }
    if (auto schemes = root.Optional("controlSchemes")) {
        std::set<std::string> schemeNames;
        for (size_t s = 0; s < schemes->Size(); ++s) {
            DataNode sn = (*schemes)[s];
            sn.AllowOnly({"name", "bindingGroup", "devices"});
            InputControlScheme scheme;
            scheme.name = UniqueName(sn["name"], schemeNames, "control scheme");
            scheme.bindingGroup = sn["bindingGroup"].String();
            DataNode devices = sn["devices"];
            for (size_t d = 0; d < devices.Size(); ++d) {
                DataNode dn = devices[d];
                dn.AllowOnly({"layout", "optional"});
                InputControlScheme::Device dev;
                dev.layout = dn["layout"].String();
                // A scheme names a device layout, which the control-path check knows how to verify.
                std::vector<ControlRef> probe;
                std::string why;
                if (!ResolveControlPath(dev.layout + "/*", probe, why))
                    dn["layout"].FailMessage(fmt::format("expected a device layout such as \"<Keyboard>\", found \"{}\"", dev.layout));
                dev.optional = dn.Get("optional", false);
                scheme.devices.push_back(std::move(dev));
            }
            asset->AddControlScheme(std::move(scheme));
        }
    }
    return asset;
}

// Opening is passed in as a function so that it runs inside the try block, and read or parse
// errors end up in the result just like errors from Build. On failure the asset is null and the
// error holds the message.
InputActionLoadResult Finish(const std::function<DataFile()>& open, InputSystem& system) {
    InputActionLoadResult result;
    try {
        DataFile file = open();
        result.asset = Build(file.Root(), system);
    } catch (const DataError& e) {
        // The message of a DataError is used as it stands, while other exceptions get a prefix to
        // show where they came from.
        result.asset.reset();
        result.error = e.what();
    } catch (const std::exception& e) {
        result.asset.reset();
        result.error = std::string("input actions: ") + e.what();
    }
    if (!result.error.empty()) Log::Error("{}", result.error);
    return result;
}

}  // namespace

InputActionLoadResult LoadInputActionAsset(const std::string& path, InputSystem& system, std::string displayName) {
    // Capturing by reference is enough, because Finish calls the function before it returns.
    return Finish([&] { return DataFile::Load(path, displayName); }, system);
}

InputActionLoadResult ParseInputActionAsset(std::string_view jsonText, std::string displayName, InputSystem& system) {
    return Finish([&] { return DataFile::Parse(jsonText, displayName); }, system);
}

}  // namespace engine
