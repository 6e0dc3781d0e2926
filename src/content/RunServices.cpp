#include "content/RunServices.h"

#include <memory>

#include "content/ui/SelectionHighlights.h"
#include "game/flow/GameController.h"
#include "game/input/GamepadRumble.h"
#include "game/input/InputManager.h"
#include "game/save/PersistenceServices.h"
#include "game/services/AudioDatabase.h"
#include "game/services/AudioManager.h"
#include "game/services/BKMusic.h"
#include "game/services/VibrationManager.h"
#include "game/ui/HighlightsParentBehavior.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"

namespace nf {

engine::GameObject* CreateRunServices() {
    engine::GameObject* root = engine::GameObject::Create("GameController");
    engine::DontDestroyOnLoad(root);
    const PersistenceServices persistence = AddPersistenceServices(*root);
    root->AddComponent<GameController>(persistence.upgradesManager);
    root->AddComponent<AudioManager>(AudioDatabase::LoadDefault());
    root->AddComponent<BKMusic>();
    VibrationManager* vibration = root->AddComponent<VibrationManager>();
    // The selection arrows for keyboard and gamepad players go to the input service from the start.
    root->AddComponent<InputManager>(BuildSelectionHighlights());
    if (vibration && GameController::InputManager()) {
        static std::unique_ptr<GamepadRumble> rumble;
        rumble = std::make_unique<GamepadRumble>(*GameController::InputManager());
        vibration->SetRumble(rumble.get());
    }
    // Every button click is heard through the shell's sound player.
    engine::Button::SetClickSound("Sounds/Button", [](const std::string& sound) {
        if (BKMusic* music = BKMusic::Instance()) music->PlaySound(sound);
    });
    static bool focusHooked = false;
    if (!focusHooked) {
        focusHooked = true;
        engine::Application::OnFocusChanged().Subscribe([](bool hasFocus) {
            if (SaveManager* saves = SaveManager::Instance()) saves->OnApplicationFocus(hasFocus);
        });
    }
    return root;
}

}  // namespace nf
