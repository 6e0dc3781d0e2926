#pragma once
// SaveManager: the run-wide save service component (one per run, on an object that survives scene loads).
//
// Creation: a second SaveManager (the first scene loaded again) destroys its own object and never
// touches the file. The first becomes the instance, reads the file (or starts empty with clearSave),
// runs the periodic save when enabled. The run's composition root (RunServices) registers it with
// GameController as the run's ISaveManager.
// Every frame it advances the save routine and the periodic save in real time; losing focus and its
// destruction (engine shutdown) write at once and wait for the background writer to finish. The
// unloading of a scene is a save point of the preference store (its unsaved coins are written).
// The write rules are SaveService's (see SaveService.h). Main thread only.
// The run services route the engine's focus notification (Application::OnFocusChanged) to
// OnApplicationFocus.
#include <memory>

#include "game/save/ISaveManager.h"
#include "game/save/SaveService.h"
#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/WeakRef.h"

namespace nf {

class SaveManager final : public engine::Component, public ISaveManager {
public:
    static constexpr const char* SAVE_FILE_NAME = SaveService::SAVE_FILE_NAME;

    explicit SaveManager(SaveSettings settings = {}) : settings(settings) {}

    static SaveManager* Instance() { return instance_.Get(); }

    bool IsSaveLoaded() const { return service && service->IsSaveLoaded(); }
    SaveDatabase* GetSaveDatabase() { return service ? service->GetSaveDatabase() : nullptr; }
    // Raised once after the file has been loaded (not for InitClear).
    engine::Event<>* OnSaveLoaded() { return service ? &service->OnSaveLoaded : nullptr; }
    SaveService* Service() { return service.get(); }

    std::shared_ptr<ISave> GetSaveRecord(int32_t hash, const SaveRecordType& type) override;
    void Save(bool multithreading = false) override;
    void ForceSave();
    void OnApplicationFocus(bool hasFocus);
    static bool DeleteSaveFile() { return SaveService::DeleteSaveFile(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnSceneUnloading(engine::Scene& scene);

    SaveSettings settings;
    std::unique_ptr<SaveService> service;
    static inline engine::WeakRef<SaveManager> instance_;
};

}  // namespace nf
