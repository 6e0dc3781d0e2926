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

namespace {

// Takes the services of its object out of GameController's slots when the object goes (engine
// shutdown), so no slot outlives the service it names. A slot another object's service holds is left.
class RunServicesRegistration final : public engine::Component {
public:
    ISaveManager* saves = nullptr;
    IAudioManager* audio = nullptr;
    IVibrationManager* vibration = nullptr;
    IInputManager* input = nullptr;

protected:
    void OnDestroy() override {
        if (saves && GameController::SaveManager() == saves) GameController::RegisterSaveManager(nullptr);
        if (audio && GameController::AudioManager() == audio) GameController::RegisterAudioManager(nullptr);
        if (vibration && GameController::VibrationManager() == vibration)
            GameController::RegisterVibrationManager(nullptr);
        if (input && GameController::InputManager() == input) GameController::RegisterInputManager(nullptr);
    }
};

}  // namespace

engine::GameObject* CreateRunServices() {
    engine::GameObject* root = engine::GameObject::Create("GameController");
    engine::DontDestroyOnLoad(root);
    auto* registration = root->AddComponent<RunServicesRegistration>();
    const PersistenceServices persistence = AddPersistenceServices(*root);
    // A second service object (the run's services made again) keeps out of the first one's slots: each
    // service of it destroys its own object at creation and is not registered.
    ISaveManager* saves = SaveManager::Instance() == persistence.saveManager ? persistence.saveManager : nullptr;
    if (saves) GameController::RegisterSaveManager(registration->saves = saves);
    root->AddComponent<GameController>(persistence.upgradesManager);

    AudioManager* audio = root->AddComponent<AudioManager>(AudioDatabase::LoadDefault());
    if (audio && AudioManager::Instance() == audio) {
        GameController::RegisterAudioManager(registration->audio = audio);
        // The stored volumes come from the save service's live record (the defaults without one).
        if (saves) audio->SetSave(saves->GetSave<AudioSave>(AudioSave::kKey));
    }
    root->AddComponent<BKMusic>();
    VibrationManager* vibration = root->AddComponent<VibrationManager>();
    if (vibration && VibrationManager::Instance() == vibration) {
        GameController::RegisterVibrationManager(registration->vibration = vibration);
        if (saves) vibration->SetSave(saves->GetSave<VibrationSave>(VibrationSave::kKey));
        vibration->SetHandler(std::make_unique<HostVibrationHandler>());
    }
    // The selection arrows for keyboard and gamepad players go to the input service from the start.
    InputManager* input = root->AddComponent<InputManager>(
        BuildSelectionHighlights(), nullptr, saves ? saves->GetSave<InputSave>(InputSave::kKey) : nullptr);
    if (input && InputManager::Instance() == input)
        GameController::RegisterInputManager(registration->input = &input->Service());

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
