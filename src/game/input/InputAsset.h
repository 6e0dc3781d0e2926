#pragma once
// InputAsset: the game's action maps, loaded from assets/input/InputAsset.json ("Input Asset"), with one
// view per map and one property per action, as the game's windows use them:
//     inputAsset.UI.Settings.performed.Subscribe(this, &SettingsWindow::OnSettings);
//
// Maps and actions: "UI" (Navigate, Submit, Cancel, Point, Click, ScrollWheel, MiddleClick, RightClick,
// TrackedDevicePosition, TrackedDeviceOrientation, Settings, Back), "Gameplay" (Movement),
// "GamepadDetection" (Detection); control schemes "Keyboard" and "Gamepad". Binding groups are kept as
// authored and never used to filter.
//
// Guarantees: Load returns an asset whose every property is bound, or nullptr with one message naming the
// file, the path inside it and what was expected (also logged). Nothing is enabled until Enable().
#include <memory>
#include <string>
#include <string_view>

#include "platform/input/InputActionLoader.h"
#include "platform/input/InputSystem.h"

namespace nf {

class InputAsset {
public:
    struct UIActions {
        engine::InputActionMap& map;
        engine::InputAction &Navigate, &Submit, &Cancel, &Point, &Click, &ScrollWheel, &MiddleClick, &RightClick,
            &TrackedDevicePosition, &TrackedDeviceOrientation, &Settings, &Back;
        void Enable() { map.Enable(); }
        void Disable() { map.Disable(); }
        bool IsEnabled() const { return map.IsEnabled(); }
    };
    struct GameplayActions {
        engine::InputActionMap& map;
        engine::InputAction& Movement;
        void Enable() { map.Enable(); }
        void Disable() { map.Disable(); }
        bool IsEnabled() const { return map.IsEnabled(); }
    };
    struct GamepadDetectionActions {
        engine::InputActionMap& map;
        engine::InputAction& Detection;
        void Enable() { map.Enable(); }
        void Disable() { map.Disable(); }
        bool IsEnabled() const { return map.IsEnabled(); }
    };

    static std::string DefaultPath();  // <assets>/input/InputAsset.json
    struct LoadResult {
        std::unique_ptr<InputAsset> asset;
        std::string error;
    };
    static LoadResult Load(engine::InputSystem& system, const std::string& path = DefaultPath());
    static LoadResult Parse(engine::InputSystem& system, std::string_view json, std::string displayName);

    UIActions UI;
    GameplayActions Gameplay;
    GamepadDetectionActions GamepadDetection;
    const engine::InputControlScheme& KeyboardScheme;
    const engine::InputControlScheme& GamepadScheme;

    void Enable() { asset->Enable(); }
    void Disable() { asset->Disable(); }
    bool IsEnabled() const { return asset->IsEnabled(); }
    engine::InputAction* FindAction(std::string_view nameOrPath) const { return asset->FindAction(nameOrPath); }
    std::pair<engine::InputAction*, const engine::InputBinding*> FindBinding(std::string_view pathOrName) const {
        return asset->FindBinding(pathOrName);
    }
    engine::InputActionAsset& Asset() { return *asset; }

    InputAsset(std::unique_ptr<engine::InputActionAsset> asset, UIActions ui, GameplayActions gameplay,
               GamepadDetectionActions detection, const engine::InputControlScheme& keyboard,
               const engine::InputControlScheme& gamepad);

private:
    static LoadResult Wrap(engine::InputActionLoadResult loaded, const std::string& displayName);
    std::unique_ptr<engine::InputActionAsset> asset;
};

}  // namespace nf
