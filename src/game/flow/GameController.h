#pragma once
// GameController: the run-wide registry and the switch between the menu scene and the stage scene.
//
// - The four run-wide services (save, audio, vibration, input) are registered here by the run's
//   composition root (RunServices) as it makes them; GameController never creates them. Registration
//   overwrites the slot; the composition root empties its slots when its object goes (ClearRegistry
//   empties them all, for tests).
// - The first GameController created becomes the instance, sets FirstTimeLoaded and moves its object into
//   the persistent set. A later one (the menu scene loaded again) removes only its own component - its
//   object stays - and sets FirstTimeLoaded to false; the instance and every registered service remain.
// - LoadStage / LoadMainMenu start a routine on the instance (unload the scene being left, then load the
//   other one in single mode with activation held until the load reaches 0.9) and then request a save;
//   because the routine's first step runs inside the start call, the unload is asked for before the save.
//   LoadMainMenu saves even without an instance.
// - At its start the instance fetches the stage record ("Stage") from the save service and marks it
//   loaded before; it is the same live record every other holder fetches.
// Main thread only.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/WeakRef.h"

namespace nf {

class ISaveManager;
class IAudioManager;
class IVibrationManager;
class IInputManager;
class UpgradesManager;
class StageSave;

class GameController final : public engine::Component {
public:
    static constexpr const char* kMainScene = "MainScene";
    static constexpr const char* kStageScene = "GameScene";
    static constexpr const char* kStageSaveKey = "Stage";

    // The permanent-upgrades service; the run services' builder passes it.
    explicit GameController(nf::UpgradesManager* upgradesManager = nullptr) : upgradesManager(upgradesManager) {}

    static void RegisterSaveManager(ISaveManager* saveManager) { saveManager_ = saveManager; }
    static void RegisterAudioManager(IAudioManager* audioManager) { audioManager_ = audioManager; }
    static void RegisterVibrationManager(IVibrationManager* vibrationManager) { vibrationManager_ = vibrationManager; }
    static void RegisterInputManager(IInputManager* inputManager) { inputManager_ = inputManager; }

    static ISaveManager* SaveManager() { return saveManager_; }
    static IAudioManager* AudioManager() { return audioManager_; }
    static IVibrationManager* VibrationManager() { return vibrationManager_; }
    static IInputManager* InputManager() { return inputManager_; }
    // The surviving instance's reference, or nullptr.
    static nf::UpgradesManager* UpgradesManager();
    static bool FirstTimeLoaded() { return firstTimeLoaded_; }
    // The surviving instance, or nullptr.
    static GameController* Instance() { return instance_.Get(); }
    // The stage record fetched at start: the same live record every other holder of "Stage" gets
    // (empty before the start, or when no save service was there to give it).
    static std::shared_ptr<StageSave> StageRecord() { return stageSave_; }

    // Unload "MainScene", then load "GameScene"; then request a save.
    static void LoadStage();
    // Unload "GameScene", then load "MainScene" (when an instance exists); in every case request a save.
    static void LoadMainMenu();

    // Empties the service slots and the stage record (engine shutdown, tests).
    static void ClearRegistry();

protected:
    void Awake() override;
    void Start() override;

private:
    static engine::Routine SwitchScenes(std::string unloadName, std::string loadName);
    static engine::Routine UnloadScene(std::string name);
    static engine::Routine LoadScene(std::string name);
    static void RequestSave();
    static void FetchStageRecord();

    nf::UpgradesManager* upgradesManager;

    static inline engine::WeakRef<GameController> instance_;
    static inline bool firstTimeLoaded_ = false;
    static inline ISaveManager* saveManager_ = nullptr;
    static inline IAudioManager* audioManager_ = nullptr;
    static inline IVibrationManager* vibrationManager_ = nullptr;
    static inline IInputManager* inputManager_ = nullptr;
    static inline std::shared_ptr<StageSave> stageSave_;
};

}  // namespace nf
