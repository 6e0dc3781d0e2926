/*
 * Binds the task scheduler to the engine: it works out which scene a request belongs to, hosts
 * callers' routines and passes the engine's frame phases on to the scheduler. A scope is a scene's
 * handle, recorded with a task or routine when it is requested, so that an unloading scene can end
 * what was requested under it. The scheduler knows nothing of routines, so they are listed here
 * and CancelScope goes through both. The one instance is created by the first request that needs
 * it.
 */
#include "game/services/EasingManager.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace nf {

// The component that callers' routines run on: one object in the persistent set, made on first need.
class EasingRoutineHost final : public engine::Component {};

namespace {
EasingManager* gInstance = nullptr;

// Null gives kPersistentScope, whereas a persistent scene gives its own handle; OnSceneUnloading
// therefore cancels both.
TaskScope ScopeOf(const engine::Scene* scene) {
    return scene ? static_cast<TaskScope>(scene->GetHandle()) : kPersistentScope;
}
}  // namespace

// ---- owners

TaskOwner::TaskOwner(const engine::GameObject* requester)
    : scope_(requester ? ScopeOf(requester->GetScene()) : ActiveScene().Scope()) {}

TaskOwner::TaskOwner(const engine::Component* requester)
    : TaskOwner(requester ? &requester->GetGameObject() : static_cast<const engine::GameObject*>(nullptr)) {}

// A null scene here means the active scene, unlike in ScopeOf, where null means no scene at all.
TaskOwner::TaskOwner(const engine::Scene* scene) : scope_(scene ? ScopeOf(scene) : ActiveScene().Scope()) {}

TaskOwner TaskOwner::ActiveScene() {
    // While a scene is being built its objects' requests belong to it, not to the scene still active.
    return TaskOwner(ScopeOf(engine::SceneManager::SceneForNewObjects()));
}

TaskOwner TaskOwner::Persistent() { return TaskOwner(ScopeOf(engine::SceneManager::GetPersistentScene())); }

// ---- requests

engine::RoutineHandle EasingRequests::StartCustomCoroutine(engine::Routine routine) const {
    EasingManager& m = EasingManager::Instance();
    EasingRoutineHost* host = m.RoutineHost();
    if (!host) {
        engine::Log::Error("EasingManager: no scene to host a routine in (engine not initialised)");
        return {};
    }
    engine::RoutineHandle h = host->StartRoutine(std::move(routine));
    // The first step has already run inside StartRoutine, so a routine that ended there is not
    // listed; one still running is stored with the scope that CancelScope looks for.
    if (h.IsRunning()) m.routines_.push_back({h, scope_});
    return h;
}

// ---- manager

int64_t EasingManager::EngineClock::FrameCount() const { return engine::Time::FrameCount(); }
float EasingManager::EngineClock::DeltaTime() const { return engine::Time::DeltaTime(); }
float EasingManager::EngineClock::UnscaledDeltaTime() const { return engine::Time::UnscaledDeltaTime(); }

EasingManager::EasingManager() {
    routines_.reserve(64);
    unloadingSubscription_ = engine::SceneManager::onSceneUnloading.Subscribe(this, &EasingManager::OnSceneUnloading);
    engine::Engine::Get().AddSystem(engine::FramePhase::Tasks, this);
    engine::Engine::Get().AddSystem(engine::FramePhase::AfterPhysics, this);
}

EasingManager::~EasingManager() {
    // Unregistering comes first, so that no tick or unloading event reaches the manager while its
    // routines and tasks are being ended.
    engine::Engine::Get().RemoveSystem(this);
    engine::SceneManager::onSceneUnloading.Unsubscribe(unloadingSubscription_);
    for (ScopedRoutine& r : routines_) engine::detail::StopRoutine(r.handle);
    routines_.clear();
    scheduler_.CancelAll();
}

EasingManager& EasingManager::Install() {
    if (!gInstance) gInstance = new EasingManager();
    return *gInstance;
}

void EasingManager::Uninstall() {
    delete gInstance;
    gInstance = nullptr;
}

bool EasingManager::IsInstalled() { return gInstance != nullptr; }

EasingManager& EasingManager::Instance() { return gInstance ? *gInstance : Install(); }

void EasingManager::StopCustomCoroutine(engine::RoutineHandle& coroutine) {
    // Tests the pointer instead of calling Instance(), which would create a manager merely to stop
    // something. The entry in routines_ stays until the next Tick or CancelScope erases it.
    if (!gInstance) return;
    engine::detail::StopRoutine(coroutine);
}

void EasingManager::Tick(engine::FramePhase phase) {
    if (phase == engine::FramePhase::AfterPhysics) {
        scheduler_.TickAfterPhysics();
        return;
    }
    scheduler_.TickFrame();
    // Drops routines that ended by themselves or were stopped through their handle, which would
    // otherwise leave their entries behind.
    std::erase_if(routines_, [](const ScopedRoutine& r) { return !r.handle.IsRunning(); });
}

void EasingManager::CancelScope(TaskScope scope) {
    scheduler_.CancelScope(scope);
    for (ScopedRoutine& r : routines_) {
        if (r.scope == scope) engine::detail::StopRoutine(r.handle);
    }
    std::erase_if(routines_, [](const ScopedRoutine& r) { return !r.handle.IsRunning(); });
}

void EasingManager::OnSceneUnloading(engine::Scene& scene) {
    CancelScope(ScopeOf(&scene));
    // The persistent set goes only when the run ends: tasks bound to no scene at all end with it.
    if (scene.IsPersistent()) CancelScope(kPersistentScope);
}

EasingRoutineHost* EasingManager::RoutineHost() {
    if (EasingRoutineHost* h = host_.Get()) return h;
    if (!engine::Engine::Get().IsInitialized()) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("EasingManager");
    // The host must outlive scene loads, because routines of different scopes share it.
    engine::DontDestroyOnLoad(go);
    EasingRoutineHost* h = go->AddComponent<EasingRoutineHost>();
    host_ = h;
    return h;
}

}  // namespace nf
