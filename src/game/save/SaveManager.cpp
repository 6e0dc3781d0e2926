/*
 * Ties one SaveService to the life of a component: Awake creates and starts it, Update advances
 * it, and OnDestroy shuts it down. A component that finds another instance in Awake never gets a
 * service, which is why the other methods test for null before forwarding.
 */
#include "game/save/SaveManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

void SaveManager::Awake() {
    if (SaveManager* existing = instance_.Get(); existing && existing != this) {
        engine::Destroy(&GetGameObject());  // the first service stays; this one has no database to write
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(&GetTransform().GetRoot()->GetGameObject());
    service = std::make_unique<SaveService>(settings);
    service->Start();
    engine::SceneManager::onSceneUnloading.Subscribe(this, &SaveManager::OnSceneUnloading);
}

void SaveManager::OnSceneUnloading(engine::Scene&) { engine::Prefs::SaveIfChanged(); }

void SaveManager::Update() {
    // Unscaled time keeps lock retries and the periodic save running while game time is slowed or
    // stopped.
    if (service) service->Tick(engine::Time::UnscaledDeltaTime());
}

void SaveManager::OnDestroy() {
    // A duplicate removed by Awake has no service and never subscribed, so it leaves without
    // touching the file or the instance.
    if (!service) return;
    engine::SceneManager::onSceneUnloading.Unsubscribe(this, &SaveManager::OnSceneUnloading);
    service->Shutdown();
    // Records stay valid for their holders (shared); the service itself must not be reached any more.
    if (instance_.Get() == this) instance_.Reset();
}

std::shared_ptr<ISave> SaveManager::GetSaveRecord(int32_t hash, const SaveRecordType& type) {
    if (!service) {
        engine::Log::Error("Save file has not been loaded yet");
        return nullptr;
    }
    return service->GetSaveRecord(hash, type);
}

void SaveManager::Save(bool multithreading) {
    if (service) service->Save(multithreading);
}

void SaveManager::ForceSave() {
    if (service) service->ForceSave();
}

void SaveManager::OnApplicationFocus(bool hasFocus) {
    if (service) service->OnApplicationFocus(hasFocus);
}

}  // namespace nf
