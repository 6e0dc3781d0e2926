// The built-in boot scene: a root with a heartbeat behaviour, so the loop has a real scene to run
// (start steps, updates, a routine, a fixed step) before the game's own scenes are registered.
#include "app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace nf {

namespace {

class HeartbeatBehavior final : public engine::Component {
public:
    int beats = 0;

protected:
    void Start() override { StartRoutine(Beat()); }
    void FixedUpdate() override { ++fixedSteps_; }
    void Update() override { GetTransform().SetLocalRotation(engine::Time::GetTime() * 90.0f); }

private:
    engine::Routine Beat() {
        while (true) {
            co_await engine::WaitSeconds{1.0f};
            ++beats;
        }
    }
    int fixedSteps_ = 0;
};

}  // namespace

void RegisterBootScene() {
    engine::SceneManager::Register(kBootSceneName, -1, [](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("Heartbeat");
        root->AddComponent<HeartbeatBehavior>();
    });
}

}  // namespace nf
