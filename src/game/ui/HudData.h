#pragma once
// HudData: the authored tuning of the in-stage HUD (assets/data/hud.json) - the damage numbers' curves,
// size and lifetime, and both on-screen joysticks' handle range, dead zone and size.
//
// Load() is strict: an unknown member, a missing one, a value out of range or curve keys out of order
// throw a DataError naming the file and the path inside it. Get() loads the game's file once and keeps
// it for the run; if the file is bad it logs the error and returns the built-in values, so the stage
// still plays (and the error shows in the run's summary).
#include <memory>
#include <string>

#include "platform/core/Curve.h"

namespace nf {

struct DamageNumbersData {
    int prepared = 500;      // indicators made before the first frame
    float duration = 0.6f;   // seconds of game time each number lives
    float maxScale = 1.f;
    float maxY = 90.f;       // canvas units the number rises at the top of positionCurve
    float fontSize = 42.f;
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::Constant(0, 1, 1);
    engine::AnimationCurve positionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
};

struct JoystickData {
    std::string placement = "Fixed";  // moveBar only: Fixed, Floating or Dynamic
    float handleRange = 1.f;
    float deadZone = 0.f;
    float backgroundSize = 320.f;  // canvas units
    float handleSize = 140.f;
};

struct HudData {
    DamageNumbersData damageNumbers;
    JoystickData joystick;  // the game's own (JoystickBehavior)
    JoystickData moveBar;   // the shell panel's

    static std::string DefaultPath();  // <assets>/data/hud.json
    static std::shared_ptr<const HudData> Load(const std::string& path);
    static std::shared_ptr<const HudData> Get();
};

}  // namespace nf
