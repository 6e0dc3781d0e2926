#pragma once
// VibrationManager: the game's vibration service (IVibrationManager), one for the whole run.
//
// Keeps the player's setting in the saved record VibrationSave ("Vibration"); what was stored is
// honoured at start (not switched back on). Vibrate(duration, intensity):
//   - nothing when duration <= 0 or the setting is off;
//   - with a gamepad as the active input (IGamepadRumble, given by the input module): both motors at
//     `intensity`, stopped after `duration` seconds of game time; a newer call before that replaces the
//     pending stop, so the motors run until the newer duration has passed;
//   - otherwise the platform handler: HostVibrationHandler, installed by the run's services, asks the
//     host through its bridge (the phone's activity makes the platform's vibrator call; the simulated
//     desktop host has no vibrator and answers false). Without one, DesktopVibrationHandler (nothing
//     happens, returns false).
// A second VibrationManager destroys its own object at creation. The run's composition root
// (RunServices) registers it with GameController and hands it the save service's live record.
#include <memory>

#include "game/services/IVibrationManager.h"
#include "game/services/VibrationSave.h"
#include "platform/core/Component.h"

namespace nf {

// The desktop has no vibrator.
class DesktopVibrationHandler final : public IVibrationHandler {
public:
    bool Vibrate(float, float) override { return false; }
};

// The device's vibrator through the host bridge: one one-shot vibration of VibrationMilliseconds(duration)
// at VibrationAmplitude(intensity); true when the host started it.
class HostVibrationHandler final : public IVibrationHandler {
public:
    bool Vibrate(float duration, float intensity) override;
};

// The phone vibrator's one-shot parameters: milliseconds = duration x 1000 truncated; amplitude =
// clamp(intensity, 0, 1) x 254 + 1 truncated, so 1..255 (0 would mean "device default").
int64_t VibrationMilliseconds(float duration);
int VibrationAmplitude(float intensity);

class VibrationManager : public engine::Component, public IVibrationManager {
public:
    ~VibrationManager() override;
    static VibrationManager* Instance();

    void Vibrate(float duration, float intensity) override;
    bool IsVibrationEnabled() const override { return save->isVibrationEnabled; }
    void SetIsVibrationEnabled(bool enabled) override { save->isVibrationEnabled = enabled; }

    void SetSave(std::shared_ptr<VibrationSave> record);  // the save service's live record
    void SetHandler(std::unique_ptr<IVibrationHandler> handler);
    void SetRumble(IGamepadRumble* rumble);  // nullptr = no gamepad support
    bool IsRumbling() const { return rumbleStopAt >= 0; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<VibrationSave> save = std::make_shared<VibrationSave>();
    std::unique_ptr<IVibrationHandler> handler = std::make_unique<DesktopVibrationHandler>();
    IGamepadRumble* rumble = nullptr;
    double rumbleStopAt = -1;  // game time of the pending motor stop; -1 = none
};

}  // namespace nf
