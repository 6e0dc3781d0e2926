#pragma once
// SwordSlashBehavior: one slash of the sword or the sacred blade - a short-lived arc in front of the
// player that hurts the enemies it begins touching in its first moments.
//
// Pooled (the weapon's slash pool): taken from the pool (activated), placed and turned by its weapon,
// given DamageMultiplier, KickBack and Size, then Init():
//   - fresh effects; scale = Size x the player's SizeMultiplier;
//   - the slash collider is switched on, and off again after kColliderTime (0.1 s) of game time, so the
//     slash hurts only the enemies that start touching it during that time (each of them once);
//   - after `duration` seconds of game time onFinished(self) is raised and the slash is put away (Disable).
// Disable(): stops both timed tasks, deactivates the object (back to its pool) and switches the collider
// on again so the next use starts with it on. The optional sprite fades out over the duration.
// Both timed tasks are easing tasks of the slash's scene; they hold a checked reference, so a slash
// destroyed with its pool never hears them.
#include "game/abilities/ProjectileBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/Event.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace nf {

class SwordSlashBehavior : public ProjectileBehavior {
public:
    static constexpr float kColliderTime = 0.1f;  // seconds of game time the slash can hit

    // ---- authored
    engine::Collider2D* slashCollider = nullptr;
    float duration = 0.25f;                      // seconds the slash stays out
    engine::SpriteRenderer* sprite = nullptr;    // optional: faded out over the duration

    float Size() const { return size; }
    void SetSize(float s) { size = s; }

    void Init() override;
    void Disable();
    // Game time of the last Init.
    float StartTime() const { return startTime; }

    engine::Event<SwordSlashBehavior&> onFinished;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void StopTasks();

    float size = 1;
    float startTime = 0;
    float spriteAlpha = 1;  // the sprite's authored alpha, restored at every Init
    bool alphaRead = false;
    IEasingCoroutine waitingCoroutine;
    IEasingCoroutine colliderCoroutine;
};

}  // namespace nf
