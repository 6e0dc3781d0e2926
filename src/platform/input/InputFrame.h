#pragma once
// InputFrame: plugs the input system into the engine's frame.
//
// Install() registers a system in the platform-events phase, ordered after the SDL pump (order 100), that
// runs InputSystem::Update() once per frame - so input queued by SDL or injected during frame N is seen
// in frame N + 1 by the updates, the UI and the performed notifications. With attachSdl (windowed runs,
// and headless runs that still want real pads) it also creates the SDL source. Uninstall() undoes both.
// The game's InputManager installs it at creation when nobody has (SDL attached unless headless).
//
// Needs: the engine loop (core).
#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInput.h"

namespace engine {

class InputFrame final : public ISystem {
public:
    static constexpr int kOrder = 100;
    static void Install(Engine& engine, bool attachSdl, InputSystem& system = InputSystem::Get());
    static void Uninstall(Engine& engine);
    static bool IsInstalled();
    void Tick(FramePhase phase) override;

private:
    explicit InputFrame(InputSystem& s) : system(s) {}
    InputSystem& system;
    std::unique_ptr<SdlInput> sdl;
};

}  // namespace engine
