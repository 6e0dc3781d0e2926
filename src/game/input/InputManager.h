#pragma once
// InputManager: the scene object of the game's input service, one for the whole run.
//
// At creation: a second InputManager destroys its own object and does nothing else (its destruction hook
// does nothing either). The first survives scene loads and initialises its service (InputService.h):
// maps from assets/input/InputAsset.json, the record "Input" it was given (a fresh record without one:
// tests, tools), the starting input honouring the stored choice, gamepad detection. The run's
// composition root (RunServices) registers the service with GameController. Enabling the component enables every action map, disabling it
// disables them; every frame it applies the switching rules and reads the movement.
//
// Needs: the object model (core) and the input frame system in the platform-events phase
// (platform/input/InputFrame.h), which it installs itself when the application has not.
#include "game/input/InputService.h"
#include "platform/core/Component.h"

namespace nf {

class InputManager final : public engine::Component {
public:
    // highlightsParent: the selection arrows (the scene builder's reference), or nullptr; record: the save
    // service's live "Input" record, or nullptr.
    explicit InputManager(IHighlights* highlightsParent = nullptr, engine::InputSystem* system = nullptr,
                          std::shared_ptr<InputSave> record = nullptr);
    ~InputManager() override;

    static InputManager* Instance() { return instance; }
    InputService& Service() { return service; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline InputManager* instance = nullptr;
    InputService service;
    IHighlights* highlightsParent;
    std::shared_ptr<InputSave> record;
    bool initialised = false;
};

}  // namespace nf
