#include "platform/physics/TriggerShape.h"

#include <cmath>

namespace engine {

TriggerShape TriggerShape::Circle(glm::vec2 center, float radius) {
    TriggerShape s;
    s.kind = TriggerShapeKind::Circle;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

TriggerShape TriggerShape::Box(glm::vec2 center, glm::vec2 halfExtents, float angleDegrees) {
    TriggerShape s;
    s.kind = TriggerShapeKind::Box;
    s.center = center;
    s.halfExtents = glm::vec2(std::fabs(halfExtents.x), std::fabs(halfExtents.y));
    // Whole quarter turns are common (mirrored or turned sprites); keep them exact so that such boxes
    // stay on the cheap axis-aligned path.
    float a = std::fmod(angleDegrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a == 0.0f) {
        s.cosAngle = 1; s.sinAngle = 0;
    } else if (a == 90.0f) {
        s.cosAngle = 1; s.sinAngle = 0; s.halfExtents = {s.halfExtents.y, s.halfExtents.x};
    } else if (a == 180.0f) {
        s.cosAngle = 1; s.sinAngle = 0;
    } else if (a == 270.0f) {
        s.cosAngle = 1; s.sinAngle = 0; s.halfExtents = {s.halfExtents.y, s.halfExtents.x};
    } else {
        float r = a * 3.14159265358979323846f / 180.0f;
        s.cosAngle = std::cos(r);
        s.sinAngle = std::sin(r);
    }
    return s;
}

}  // namespace engine
