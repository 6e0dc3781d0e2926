#pragma once
// SimpleEnemyProjectileBehavior: a straight-flying enemy shot with a lifetime; the base of the bosses'
// and special enemies' shots.
//
// The firer takes a shot from its pool (activating it), sets Damage (and may change Speed and LifeTime),
// then calls Init(position, direction). The shot flies direction x Speed units per second (the direction's
// length scales the speed; a Speed <= 0 leaves it in place) and is put away (Disable) once the game time
// passes Init time + LifeTime, or on its first trigger contact when hideOnHit. The player applies the
// damage in its own contact handling; which colliders a shot meets is set by the physics layers.
// Disable resets Speed and LifeTime to the template's values, clears the trail, deactivates the object
// (back to its pool) and raises onFinished(shot). Every activation also starts from the template values,
// so a shot reused from its pool never carries a previous firer's settings.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/player/PlayerHazards.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class TrailRenderer;
}

namespace nf {

class SimpleEnemyProjectileBehavior : public engine::Component, public IPlayerShotHazard {
public:
    // ---- authored
    float speed = 1;
    float lifetime = 1;
    bool hideOnHit = true;
    engine::TrailRenderer* trail = nullptr;

    virtual void Init(glm::vec2 position, glm::vec2 direction);
    virtual void SuccessfulHit();
    virtual void Disable();

    bool IsActive() const { return active; }
    float LifeTime = 1;
    float Damage = 1;
    float ShotDamage() const override { return Damage; }  // as the player's shot hazard
    float Speed = 1;
    glm::vec3 Direction() const { return direction; }
    float EndTime() const { return endTime; }

    engine::Event<SimpleEnemyProjectileBehavior&> onFinished;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void SetActiveFlag(bool a) { active = a; }

private:
    glm::vec3 direction{0, 0, 0};
    float endTime = 0;
    bool active = false;
};

}  // namespace nf
