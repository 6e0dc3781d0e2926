#include "game/input/InputManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputFrame.h"

namespace nf {

InputManager::InputManager(IHighlights* highlightsParent, engine::InputSystem* system, std::shared_ptr<InputSave> record)
    : service(system ? *system : engine::InputSystem::Get()), highlightsParent(highlightsParent), record(std::move(record)) {}

InputManager::~InputManager() {
    if (instance == this) instance = nullptr;
}

void InputManager::Awake() {
    if (instance && instance != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    engine::GameObject& root = GetGameObject();
    if (!root.GetTransform().GetParent()) engine::DontDestroyOnLoad(&root);

    // Input must be read every frame for the service to see anything; the application may have set it up.
    if (!engine::InputFrame::IsInstalled()) {
        engine::Engine& eng = engine::Engine::Get();
        engine::InputFrame::Install(eng, !eng.Config().headless, service.System());
    }
    service.Initialise(std::move(record), highlightsParent);
    initialised = true;
}

void InputManager::OnEnable() {
    if (initialised) service.Activate();
}

void InputManager::OnDisable() {
    if (initialised) service.Deactivate();
}

void InputManager::Update() {
    if (initialised) service.Tick();
}

void InputManager::OnDestroy() {
    if (instance != this) return;  // a duplicate: nothing was set up
    instance = nullptr;
}

}  // namespace nf
