/*
 * Runs one slash from Init to Disable on two timers: one ends its hits, the other ends the slash
 * itself. Update fades the sprite in between, measured from startTime, and StopTasks cancels both
 * timers when the slash is restarted, put away or destroyed.
 */
#include "game/abilities/weapons/SwordSlashBehavior.h"

#include <algorithm>

#include "game/abilities/PlayerStats.h"
#include "game/services/EasingExtensions.h"
#include "game/services/EasingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

void SwordSlashBehavior::Init() {
    ProjectileBehavior::Init();
    const float scale = size * PlayerStats::SizeMultiplier();
    GetTransform().SetLocalScale(glm::vec3(scale, scale, scale));
    startTime = engine::Time::GetTime();
    if (sprite) {
        engine::Color c = sprite->GetColor();
        // Read only once: by the next use Update has lowered the sprite's alpha, and reading it
        // again would start that use fainter.
        if (!alphaRead) {
            spriteAlpha = c.a;
            alphaRead = true;
        }
        c.a = spriteAlpha;
        sprite->SetColor(c);
    }
    if (slashCollider) slashCollider->SetEnabled(true);

    // A timer left from an earlier use would end this one early.
    StopTasks();
    const engine::WeakRef<engine::Component> self = Weak();
    colliderCoroutine = EasingManager::For(this).DoAfter(kColliderTime, [self] {
        if (auto* s = static_cast<SwordSlashBehavior*>(self.Get()); s && s->slashCollider)
            s->slashCollider->SetEnabled(false);
    });
    waitingCoroutine = EasingManager::For(this).DoAfter(duration, [self] {
        auto* s = static_cast<SwordSlashBehavior*>(self.Get());
        if (!s) return;
        // Listeners hear the end while the object is still active; Disable deactivates it
        // afterwards.
        s->onFinished.Invoke(*s);
        s->Disable();
    });
}

void SwordSlashBehavior::Disable() {
    StopTasks();
    GetGameObject().SetActive(false);
    if (slashCollider) slashCollider->SetEnabled(true);
}

void SwordSlashBehavior::StopTasks() {
    EasingExtensions::StopIfExists(waitingCoroutine);
    EasingExtensions::StopIfExists(colliderCoroutine);
}

void SwordSlashBehavior::Update() {
    if (!sprite || !(duration > 0)) return;
    // With a duration of 0.25, 0.125 s after Init gives t = 0.5 and so 75 % of the authored alpha.
    const float t = std::clamp((engine::Time::GetTime() - startTime) / duration, 0.0f, 1.0f);
    engine::Color c = sprite->GetColor();
    c.a = spriteAlpha * (1 - t * t);  // holds, then fades quickly at the end
    sprite->SetColor(c);
}

void SwordSlashBehavior::OnDestroy() { StopTasks(); }

}  // namespace nf
