#pragma once
// Collider2D: a trigger shape on a scene object - CircleCollider2D or BoxCollider2D. Every contact in
// this game is a trigger: colliders report when they begin and stop overlapping, nothing is pushed.
//
// Guarantees (the physics step in Physics2D.h does the work):
// - A collider takes part while its component is enabled and its object active in the hierarchy; it is
//   on its object's layer, and meets only colliders whose layer interacts with it (PhysicsLayers.h).
//   Colliders of the same object never meet each other.
// - Overlaps are computed in each physics step from the placement at that moment: moving an object,
//   or changing offset, radius or size, takes effect at the next step. Nothing is raised inside
//   SetEnabled / SetActive / AddComponent calls.
// - OnTriggerEnter2D / OnTriggerExit2D reach every component of each party's object (so a helper
//   component can forward them), disabled components included, for both parties of every contact,
//   even when an earlier handler deactivated one of them.
// - Disabling the collider or deactivating its object ends its contacts at the next step (and
//   re-enabling begins again those that still overlap, even within the same frame). Destroying it
//   ends them when the end-of-frame sweep tears it down, while both parties still exist; the
//   surviving party hears the exit, never a reference to freed memory.
// - GetBounds() uses the current placement (a move earlier in the frame is seen).
// Main thread only.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/physics/TriggerShape.h"
#include "platform/physics/TriggerWorld.h"

namespace engine {

class Rigidbody2D;

// World-space axis-aligned bounds of a collider (x, y).
struct Bounds2D {
    glm::vec2 center{0.0f};
    glm::vec2 extents{0.0f};
    glm::vec2 Min() const { return center - extents; }
    glm::vec2 Max() const { return center + extents; }
    glm::vec2 Size() const { return extents * 2.0f; }
    bool Contains(glm::vec2 p) const;  // inclusive
    bool Intersects(const Bounds2D& o) const;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    glm::vec2 GetOffset() const { return offset; }
    void SetOffset(glm::vec2 o) { offset = o; }

    int GetLayer() const;  // the object's layer
    Bounds2D GetBounds() const;
    // The shape placed in the world now.
    TriggerShape GetWorldShape() const;
    bool OverlapPoint(glm::vec2 worldPoint) const;
    // Whether the last physics step found these two touching.
    bool IsTouching(const Collider2D& other) const;
    // The body on this object or on an ancestor, or nullptr.
    Rigidbody2D* GetAttachedRigidbody();

protected:
    Collider2D() = default;
    virtual TriggerShape ComputeShape(const glm::mat4& localToWorld) const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    glm::vec2 offset{0.0f};
    ProxyId proxy = kNullProxy;
    int enabledIndex = -1;  // place in Physics2D's list of colliders taking part
    uint64_t serial = 0;    // creation order: events go to the older party first
};

class CircleCollider2D final : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : radius(radius) {}
    float GetRadius() const { return radius; }
    void SetRadius(float r) { radius = r; }

protected:
    // Scaled by the larger of the object's absolute x and y scale.
    TriggerShape ComputeShape(const glm::mat4& localToWorld) const override;

private:
    float radius;
};

class BoxCollider2D final : public Collider2D {
public:
    explicit BoxCollider2D(glm::vec2 size = glm::vec2(1.0f)) : size(size) {}
    glm::vec2 GetSize() const { return size; }
    void SetSize(glm::vec2 s) { size = s; }

protected:
    // Scaled by the object's scale and turned with its world rotation.
    TriggerShape ComputeShape(const glm::mat4& localToWorld) const override;

private:
    glm::vec2 size;
};

}  // namespace engine
