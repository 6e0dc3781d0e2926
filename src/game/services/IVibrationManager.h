#pragma once
// IVibrationManager: the game's vibration service as the rest of the game reaches it (GameController
// holds it), and the seams its implementation drives.
//
// Vibrate(duration s, intensity 0..1) does nothing when duration <= 0 or the setting is off. With a
// gamepad as the active input it runs the pad's motors for `duration` seconds of game time (a newer
// call extends the run); otherwise it asks the platform handler (the phone's vibrator; nothing on the
// desktop).
namespace nf {

class IVibrationManager {
public:
    virtual ~IVibrationManager() = default;
    virtual void Vibrate(float duration, float intensity) = 0;
    virtual bool IsVibrationEnabled() const = 0;
    virtual void SetIsVibrationEnabled(bool enabled) = 0;
    void LightVibration() { Vibrate(0.08f, 0.4f); }
    void MediumVibration() { Vibrate(0.1f, 0.6f); }
    void StrongVibration() { Vibrate(0.15f, 1.0f); }
};

// The platform's vibrator. Vibrate returns true when a vibration was started.
class IVibrationHandler {
public:
    virtual ~IVibrationHandler() = default;
    virtual bool Vibrate(float duration, float intensity) = 0;
};

// Gamepad motors, implemented by the input module (it knows the active input and the current pad).
class IGamepadRumble {
public:
    virtual ~IGamepadRumble() = default;
    virtual bool IsGamepadActive() const = 0;                   // the active input is a gamepad
    virtual void SetMotorSpeeds(float low, float high) = 0;     // current pad, if one is connected; 0..1
};

}  // namespace nf
