// The shell's scenes after the privacy screen: "StartScene" (build index 1), "MainScene" (2) and the two
// loading scenes "LoadScene" (3, towards the stage) and "LoadHomeScene" (4, towards the home). Their
// screens are shell panels on the persistent shell canvas; each scene holds a camera and the component
// that runs its start steps.
#include "content/shell/ShellContent.h"
#include "content/shell/ShellUi.h"
#include "game/shell/panels/ShellScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"

namespace nf {

namespace {

engine::GameObject* SceneRoot(const char* name) {
    EnsureShellServices();
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetBackgroundColor(shellui::colors::Night);
    return engine::GameObject::Create(name);
}

}  // namespace

void RegisterStartScene() {
    engine::SceneManager::Register(kStartSceneName, kStartSceneIndex,
                                   [](engine::Scene&) { SceneRoot("StartScene")->AddComponent<StartSceneBehavior>(); });
}

void RegisterMainScene() {
    engine::SceneManager::Register(kMainSceneName, kMainSceneIndex,
                                   [](engine::Scene&) { SceneRoot("MenuScene")->AddComponent<MenuScene>(); });
}

void RegisterLoadScenes() {
    engine::SceneManager::Register(kLoadSceneName, kLoadSceneIndex, [](engine::Scene&) {
        SceneRoot("LoadScene")->AddComponent<LoadSceneBehavior>()->toGame = true;
    });
    engine::SceneManager::Register(kLoadHomeSceneName, kLoadHomeSceneIndex, [](engine::Scene&) {
        SceneRoot("LoadHomeScene")->AddComponent<LoadSceneBehavior>()->toGame = false;
    });
}

}  // namespace nf
