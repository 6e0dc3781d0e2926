#pragma once
// The projectiles of the bouncing and orbiting abilities. All of them hurt an enemy by touching it
// (ProjectileBehavior).
//
// CameraSpaceProjectile: flies in a straight line and reflects off the edges of what the player sees
// and of the stage field, so it stays inside both while the camera follows the player. Every frame:
//   1. position += Direction x scaled frame time x Speed x ProjectileSpeedMultiplier;
//   2. with the projectile's bounds (GetBounds), horizontally: the upper-right corner beyond the view's
//      right edge or the field's turns a rightward Direction.x round; otherwise the lower-left corner
//      beyond the left edge of either turns a leftward one round. The first edge found outside tells
//      by how much; the projectile is moved back along its new path until it is inside by exactly that
//      much in x. Then the same vertically (top / bottom).
//   A projectile outside an edge while already heading back in is only moved in, not turned. Without a
//   stage camera only the field's edges count.
// IceShardProjectileBehavior: a shard (ice shard and silver stake). It faces its flight (its up axis
//   along Direction); its bounds are its box collider's world bounds, so the whole shard stays in.
//   SetData(size, damage, speed): scale = size x SizeMultiplier, damage multiplier, speed (no effects,
//   no knock-back).
// BoulderProjectileBehavior: a rolling boulder (mace ball, rolling stone). Its bounds are a square of
//   side Size on the boulder's picture; after the move its scale is Size x SizeMultiplier and the
//   picture (boulderTransform) turns by -sign(Direction.x) x frame time x AngularSpeed x
//   ProjectileSpeedMultiplier degrees: clockwise while rolling right, counter-clockwise while rolling left.
// ShootingStarProjectile: an orbiting star; its owner places it. Spawn grows it from 0 to SizeMultiplier
//   over 0.5 s (sine out); Hide shrinks it to 0 over 0.5 s (sine in) and then deactivates it; Clear stops
//   the easing, puts the scale back to 1 and deactivates it at once.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/abilities/ProjectileBehavior.h"
#include "game/services/EasingCoroutine.h"

namespace engine {
class BoxCollider2D;
class Transform;
}  // namespace engine

namespace nf {

class CameraSpaceProjectile : public ProjectileBehavior {
public:
    struct Rect {
        glm::vec2 min{0, 0};
        glm::vec2 max{0, 0};
    };

    glm::vec3 Direction() const { return direction; }
    void SetDirection(glm::vec3 d) { direction = d; }
    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }

    virtual Rect GetBounds() const = 0;

    // A uniformly random direction in the plane ((0,0,0) in the vanishing case of a point of the unit
    // sphere that projects onto the plane's origin).
    static glm::vec3 RandomPlanarDirection();

protected:
    void Update() override;
    // Step 1 (the move) and step 2 (the reflection) on their own, for subclasses that turn in between.
    void Move();
    void Reflect();
    // One axis (0: x, 1: y) of the reflection; true when the projectile was moved back in.
    bool ReflectAxis(int axis);

    glm::vec3 direction{0, 0, 0};
    float speed = 0;
};

class IceShardProjectileBehavior final : public CameraSpaceProjectile {
public:
    // ---- authored
    engine::BoxCollider2D* boxCollider = nullptr;

    Rect GetBounds() const override;
    void SetData(float size, float damageMultiplier, float speed);

protected:
    void Update() override;

private:
    void FaceDirection();
};

class BoulderProjectileBehavior final : public CameraSpaceProjectile {
public:
    // ---- authored
    bool kickBack = true;
    engine::Transform* boulderTransform = nullptr;  // the spinning picture

    Rect GetBounds() const override;
    void SetData(float size, float damageMultiplier, float speed, float angularSpeed);

    float Size() const { return size; }
    float AngularSpeed() const { return angularSpeed; }

protected:
    void Update() override;

private:
    float size = 1;
    float angularSpeed = 180;
};

class ShootingStarProjectile final : public ProjectileBehavior {
public:
    static constexpr float kScaleDuration = 0.5f;

    void Spawn();
    void Hide();
    void Clear();
    bool IsScaling() const;

private:
    IEasingCoroutine scaleEasing;
};

}  // namespace nf
