#pragma once
// Rigidbody2D: a body that the physics step moves - velocity, angular velocity, gravity, drag and
// impulses - for the few things that fly by themselves (the flying dagger).
//
// Each physics step (dt = the fixed step), for an active, enabled, simulated body:
//   v += (gravity x gravityScale + forces / mass) x dt;  v *= 1 / (1 + dt x drag)
//   w *= 1 / (1 + dt x angularDrag);  position += v x dt;  rotation += w x dt
// and the object's world position (z kept) and rotation are written, before the step's triggers are
// computed. Forces added with AddForce(Force) act for one step; AddForce(Impulse) changes the
// velocity at once by impulse / mass.
// Not simulated (knock-back): the body is neither moved nor accelerated, and its colliders keep their
// trigger contacts - switching simulation off neither ends nor restarts a contact.
// There is no collision response: bodies pass through everything.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    bool IsSimulated() const { return simulated; }
    void SetSimulated(bool s) { simulated = s; }

    glm::vec2 GetVelocity() const { return velocity; }
    void SetVelocity(glm::vec2 v) { velocity = v; }
    float GetAngularVelocity() const { return angularVelocity; }  // degrees per second
    void SetAngularVelocity(float w) { angularVelocity = w; }
    float GetGravityScale() const { return gravityScale; }
    void SetGravityScale(float g) { gravityScale = g; }
    float GetDrag() const { return drag; }
    void SetDrag(float d) { drag = d < 0 ? 0 : d; }
    float GetAngularDrag() const { return angularDrag; }
    void SetAngularDrag(float d) { angularDrag = d < 0 ? 0 : d; }
    float GetMass() const { return mass; }
    void SetMass(float m) { mass = m > 1e-6f ? m : 1e-6f; }

    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    void Integrate(float dt, glm::vec2 gravity);

    bool simulated = true;
    glm::vec2 velocity{0.0f};
    float angularVelocity = 0;
    float gravityScale = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    float mass = 1;
    glm::vec2 force{0.0f};
    int enabledIndex = -1;
};

}  // namespace engine
