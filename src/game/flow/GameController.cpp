/*
 * Keeps the run's shared services and switches scenes through routines on the one surviving
 * instance. Awake settles which component that is and Start fetches the stage record, so the save
 * service has to be registered before Start. SwitchScenes finishes the unload before it begins the
 * load, while the save request does not wait for either.
 */
#include "game/flow/GameController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"

#include "game/flow/StageSave.h"
#include "game/save/ISaveManager.h"

namespace nf {

// nullptr either without an instance or when the instance was built without the service.
nf::UpgradesManager* GameController::UpgradesManager() {
    GameController* c = instance_.Get();
    return c ? c->upgradesManager : nullptr;
}

void GameController::Awake() {
    if (GameController* existing = instance_.Get(); existing && existing != this) {
        // The menu scene was loaded again: keep the first controller, drop only this component.
        firstTimeLoaded_ = false;
        engine::Destroy(this);
        return;
    }
    instance_ = this;
    firstTimeLoaded_ = true;
    // Scene switches run as routines on this instance, so its object has to outlive the scene it
    // came from. Passing the root takes the whole hierarchy along.
    engine::DontDestroyOnLoad(&GetTransform().GetRoot()->GetGameObject());
}

void GameController::Start() { FetchStageRecord(); }

void GameController::LoadStage() {
    if (GameController* c = instance_.Get()) {
        c->StartRoutine(SwitchScenes(kMainScene, kStageScene));
    } else {
        engine::Log::Error("GameController.LoadStage: no GameController in the run; the stage is not loaded");
    }
    RequestSave();
}

void GameController::LoadMainMenu() {
    if (GameController* c = instance_.Get()) c->StartRoutine(SwitchScenes(kStageScene, kMainScene));
    RequestSave();
}

// Only drops the pointers, deleting no service; the instance and its upgradesManager stay.
void GameController::ClearRegistry() {
    saveManager_ = nullptr;
    audioManager_ = nullptr;
    vibrationManager_ = nullptr;
    inputManager_ = nullptr;
    stageSave_ = nullptr;
}

// The names are taken by value because the routine outlives the call that started it.
engine::Routine GameController::SwitchScenes(std::string unloadName, std::string loadName) {
    co_await UnloadScene(std::move(unloadName));
    co_await LoadScene(std::move(loadName));
}

engine::Routine GameController::UnloadScene(std::string name) {
    engine::AsyncOperation* op = engine::SceneManager::UnloadSceneAsync(name);
    if (!op) {
        // Not loaded (or the only scene): wait one frame and go on with the load.
        co_await engine::NextFrame{};
        co_return;
    }
    while (!op->isDone) co_await engine::NextFrame{};
}

engine::Routine GameController::LoadScene(std::string name) {
    engine::AsyncOperation* op = engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Single);
    if (!op) co_return;  // unknown scene: the scene manager has logged it
    op->allowSceneActivation = false;
    while (true) {
        if (op->isDone) co_return;
        // Releases the activation held back above; the loop then continues until isDone, so the
        // routine ends only when the load has.
        if (op->progress >= 0.9f) op->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

void GameController::RequestSave() {
    if (saveManager_) {
        saveManager_->Save(false);
        return;
    }
    engine::Log::Warning("GameController: no save service registered; nothing saved");
}

void GameController::FetchStageRecord() {
    if (saveManager_) {
        // nullptr when the file is not loaded yet; the save service has logged why.
        stageSave_ = saveManager_->GetSave<StageSave>(kStageSaveKey);
        // Changes the shared record in place; nothing is saved here.
        if (stageSave_ && !stageSave_->loadedBefore) stageSave_->loadedBefore = true;
        return;
    }
    engine::Log::Warning("GameController: no save service registered; no stage record");
}

}  // namespace nf
