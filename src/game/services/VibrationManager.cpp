/*
 * Turns a vibration request of seconds and strength into either gamepad motor speeds or a one-shot
 * call on the installed handler. The first manager to wake claims the file-wide instance pointer,
 * which its destruction clears again. Handler calls are fire and forget, while a gamepad rumble
 * leaves a stop time behind that the per-frame update must reach to silence the motors.
 */
#include "game/services/VibrationManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/host/HostBridge.h"

#include "game/save/ISaveManager.h"

namespace nf {

namespace {
VibrationManager* gInstance = nullptr;
}

int64_t VibrationMilliseconds(float duration) {
    // In 32-bit floats, as the phone side computes it: 0.08 s is 80 ms, not 79.
    const float ms = duration * 1000.0f;
    // Written as a negated comparison so that NaN also gives 0.
    if (!(ms > 0)) return 0;
    // A float beyond the int64 range has no defined conversion, so huge durations saturate
    // instead.
    return ms >= 9.2e18f ? INT64_MAX : static_cast<int64_t>(ms);
}

int VibrationAmplitude(float intensity) {
    const float i = std::isfinite(intensity) ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f;
    // Intensity 0.5 gives 0.5 x 254 + 1 = 128.
    return static_cast<int>(i * 254 + 1);
}

bool HostVibrationHandler::Vibrate(float duration, float intensity) {
    const int64_t ms = VibrationMilliseconds(duration);
    if (ms <= 0) return false;  // under a millisecond: nothing the platform could play
    return engine::HostBridge::Vibrate(ms, VibrationAmplitude(intensity));
}

VibrationManager::~VibrationManager() {
    // A duplicate destroyed in Awake also ends here; the check keeps it from clearing the
    // surviving manager's pointer.
    if (gInstance == this) gInstance = nullptr;
}

VibrationManager* VibrationManager::Instance() { return gInstance; }

void VibrationManager::Awake() {
    if (gInstance && gInstance != this) {
        engine::Destroy(&GetGameObject());
        return;
    }
    gInstance = this;
    engine::GameObject& root = GetGameObject();
    if (!root.GetTransform().GetParent()) engine::DontDestroyOnLoad(&root);
}

void VibrationManager::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

void VibrationManager::SetSave(std::shared_ptr<VibrationSave> record) {
    // A null record is ignored, because the setting is read through this pointer without a check.
    if (record) save = std::move(record);
}

void VibrationManager::SetHandler(std::unique_ptr<IVibrationHandler> h) {
    handler = h ? std::move(h) : std::make_unique<DesktopVibrationHandler>();
}

void VibrationManager::SetRumble(IGamepadRumble* r) { rumble = r; }

void VibrationManager::Vibrate(float duration, float intensity) {
    if (!(duration > 0) || !IsVibrationEnabled()) return;
    if (!rumble || !rumble->IsGamepadActive()) {
        handler->Vibrate(duration, intensity);
        return;
    }
    const float speed = std::isfinite(intensity) ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f;
    rumble->SetMotorSpeeds(speed, speed);
    rumbleStopAt = static_cast<double>(engine::Time::GetTime()) + duration;
}

void VibrationManager::Update() {
    // A negative stop time means nothing is pending; otherwise the motors stop on the first frame
    // at or past it.
    if (rumbleStopAt < 0 || static_cast<double>(engine::Time::GetTime()) < rumbleStopAt) return;
    rumbleStopAt = -1;
    if (rumble) rumble->SetMotorSpeeds(0, 0);
}

}  // namespace nf
