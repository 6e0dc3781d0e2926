/*
 * Owns the single installed frame object in a function-local static and lends the engine a raw
 * pointer to it, so that each platform-events tick runs one input update.
 */
#include "platform/input/InputFrame.h"

namespace engine {
namespace {
std::unique_ptr<InputFrame>& Installed() {
    static std::unique_ptr<InputFrame> frame;
    return frame;
}
}  // namespace

void InputFrame::Install(Engine& engine, bool attachSdl, InputSystem& system) {
    Uninstall(engine);
    std::unique_ptr<InputFrame> frame(new InputFrame(system));
    if (attachSdl) {
        frame->sdl = std::make_unique<SdlInput>(system);
        frame->sdl->Attach();
    }
    engine.AddSystem(FramePhase::PlatformEvents, frame.get(), kOrder);
    Installed() = std::move(frame);
}

void InputFrame::Uninstall(Engine& engine) {
    if (!Installed()) return;
    // The engine holds a raw pointer, so it lets go before the frame is destroyed.
    engine.RemoveSystem(Installed().get());
    Installed().reset();
}

bool InputFrame::IsInstalled() { return Installed() != nullptr; }

void InputFrame::Tick(FramePhase phase) {
    if (phase == FramePhase::PlatformEvents) system.Update();
}

}  // namespace engine
