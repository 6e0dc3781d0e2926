#pragma once
// TriggerShape: a collider's shape placed in the world, and the exact overlap tests between shapes.
//
// Circles and oriented boxes (rotation about z). Touching counts as overlapping, so a collider
// resting exactly on another's edge is inside it. All tests are symmetric and allocation-free.
#include <cmath>

#include <glm/vec2.hpp>

namespace engine {

enum class TriggerShapeKind : unsigned char { Circle, Box };

struct Aabb2 {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool Overlaps(const Aabb2& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

struct TriggerShape {
    TriggerShapeKind kind = TriggerShapeKind::Circle;
    glm::vec2 center{0.0f};       // world
    float radius = 0.0f;          // circle
    glm::vec2 halfExtents{0.0f};  // box, along its own axes
    float cosAngle = 1.0f;        // box orientation: its x axis is (cosAngle, sinAngle)
    float sinAngle = 0.0f;

    static TriggerShape Circle(glm::vec2 center, float radius);
    static TriggerShape Box(glm::vec2 center, glm::vec2 halfExtents, float angleDegrees = 0.0f);

    Aabb2 Bounds() const {
        glm::vec2 e;
        if (kind == TriggerShapeKind::Circle) {
            e = glm::vec2(radius);
        } else {
            float c = std::fabs(cosAngle), s = std::fabs(sinAngle);
            e = glm::vec2(c * halfExtents.x + s * halfExtents.y, s * halfExtents.x + c * halfExtents.y);
        }
        return {center - e, center + e};
    }
    bool IsAxisAligned() const { return sinAngle == 0.0f; }
};

// Inline: the grid calls it in its innermost loop.
inline bool ShapesOverlap(const TriggerShape& a, const TriggerShape& b);

namespace detail {

inline bool CircleCircle(const TriggerShape& a, const TriggerShape& b) {
    glm::vec2 d = b.center - a.center;
    float r = a.radius + b.radius;
    return d.x * d.x + d.y * d.y <= r * r;
}

inline bool CircleBox(const TriggerShape& c, const TriggerShape& box) {
    glm::vec2 d = c.center - box.center;
    // into the box's frame
    float lx = d.x * box.cosAngle + d.y * box.sinAngle;
    float ly = -d.x * box.sinAngle + d.y * box.cosAngle;
    float qx = std::fabs(lx) - box.halfExtents.x;
    float qy = std::fabs(ly) - box.halfExtents.y;
    qx = qx > 0 ? qx : 0;
    qy = qy > 0 ? qy : 0;
    return qx * qx + qy * qy <= c.radius * c.radius;
}

// Separating axes: the two axes of each box.
inline bool BoxBox(const TriggerShape& a, const TriggerShape& b) {
    if (a.IsAxisAligned() && b.IsAxisAligned()) return a.Bounds().Overlaps(b.Bounds());
    const glm::vec2 axes[4] = {{a.cosAngle, a.sinAngle}, {-a.sinAngle, a.cosAngle},
                               {b.cosAngle, b.sinAngle}, {-b.sinAngle, b.cosAngle}};
    glm::vec2 d = b.center - a.center;
    for (const glm::vec2& n : axes) {
        float ra = a.halfExtents.x * std::fabs(axes[0].x * n.x + axes[0].y * n.y) +
                   a.halfExtents.y * std::fabs(axes[1].x * n.x + axes[1].y * n.y);
        float rb = b.halfExtents.x * std::fabs(axes[2].x * n.x + axes[2].y * n.y) +
                   b.halfExtents.y * std::fabs(axes[3].x * n.x + axes[3].y * n.y);
        if (std::fabs(d.x * n.x + d.y * n.y) > ra + rb) return false;
    }
    return true;
}

}  // namespace detail

inline bool ShapesOverlap(const TriggerShape& a, const TriggerShape& b) {
    if (a.kind == TriggerShapeKind::Circle)
        return b.kind == TriggerShapeKind::Circle ? detail::CircleCircle(a, b) : detail::CircleBox(a, b);
    return b.kind == TriggerShapeKind::Circle ? detail::CircleBox(b, a) : detail::BoxBox(a, b);
}

}  // namespace engine
