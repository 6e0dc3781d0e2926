/*
 * Binds the maps, actions and control schemes of an engine action asset to typed references. Load
 * and Parse differ only in where the JSON comes from; both pass the loader's result to Wrap, which
 * looks up each part by name. The lookup helpers throw Missing and Wrap catches it, so callers get
 * a null asset and an error string for an absent name, not an exception. The references point into
 * the engine asset that the finished InputAsset owns, so a copied view must not outlive it.
 */
#include "game/input/InputAsset.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace nf {
namespace {

// A type of its own, so that the handler in Wrap catches failed lookups only and lets other
// exceptions through.
struct Missing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

engine::InputActionMap& MapOf(engine::InputActionAsset& a, const char* name) {
    if (auto* m = a.FindActionMap(name)) return *m;
    throw Missing(fmt::format("/maps: expected a map named \"{}\"", name));
}

// An absent "Back" in the "UI" map gives the text: /maps ("UI"): expected an action named "Back".
engine::InputAction& ActionOf(engine::InputActionMap& m, const char* name) {
    if (auto* a = m.FindAction(name)) return *a;
    throw Missing(fmt::format("/maps (\"{}\"): expected an action named \"{}\"", m.GetName(), name));
}

const engine::InputControlScheme& SchemeOf(engine::InputActionAsset& a, const char* name) {
    if (auto* s = a.FindControlScheme(name)) return *s;
    throw Missing(fmt::format("/controlSchemes: expected a control scheme named \"{}\"", name));
}

}  // namespace

// Moving the unique_ptr hands over ownership without moving the asset itself, so references bound
// before the call stay valid.
InputAsset::InputAsset(std::unique_ptr<engine::InputActionAsset> a, UIActions ui, GameplayActions gameplay,
                       GamepadDetectionActions detection, const engine::InputControlScheme& keyboard,
                       const engine::InputControlScheme& gamepad)
    : UI(ui), Gameplay(gameplay), GamepadDetection(detection), KeyboardScheme(keyboard), GamepadScheme(gamepad),
      asset(std::move(a)) {}

std::string InputAsset::DefaultPath() { return engine::Paths::Asset("input/InputAsset.json"); }

InputAsset::LoadResult InputAsset::Load(engine::InputSystem& system, const std::string& path) {
    return Wrap(engine::LoadInputActionAsset(path, system), path);
}

InputAsset::LoadResult InputAsset::Parse(engine::InputSystem& system, std::string_view json, std::string displayName) {
    return Wrap(engine::ParseInputActionAsset(json, displayName, system), displayName);
}

InputAsset::LoadResult InputAsset::Wrap(engine::InputActionLoadResult loaded, const std::string& displayName) {
    LoadResult r;
    if (!loaded.asset) {
        r.error = std::move(loaded.error);
        return r;
    }
    engine::InputActionAsset& a = *loaded.asset;
    try {
        auto& ui = MapOf(a, "UI");
        auto& gameplay = MapOf(a, "Gameplay");
        auto& detection = MapOf(a, "GamepadDetection");
        // The initialisers must keep the order in which UIActions declares its members. They all
        // have the same type, so a swapped pair would still compile and bind the wrong action.
        UIActions uiView{ui,
                         ActionOf(ui, "Navigate"),
                         ActionOf(ui, "Submit"),
                         ActionOf(ui, "Cancel"),
                         ActionOf(ui, "Point"),
                         ActionOf(ui, "Click"),
                         ActionOf(ui, "ScrollWheel"),
                         ActionOf(ui, "MiddleClick"),
                         ActionOf(ui, "RightClick"),
                         ActionOf(ui, "TrackedDevicePosition"),
                         ActionOf(ui, "TrackedDeviceOrientation"),
                         ActionOf(ui, "Settings"),
                         ActionOf(ui, "Back")};
        GameplayActions gameplayView{gameplay, ActionOf(gameplay, "Movement")};
        GamepadDetectionActions detectionView{detection, ActionOf(detection, "Detection")};
        const auto& keyboard = SchemeOf(a, "Keyboard");
        const auto& gamepad = SchemeOf(a, "Gamepad");
        r.asset = std::make_unique<InputAsset>(std::move(loaded.asset), uiView, gameplayView, detectionView, keyboard, gamepad);
    } catch (const Missing& e) {
        // Reached at the first absent name, before r.asset is assigned, so the result holds an
        // error and no half-bound asset.
        r.error = displayName + ": " + e.what();
        engine::Log::Error("{}", r.error);
    }
    return r;
}

}  // namespace nf
