/*
 * Animates a ground marker through two chained timed tasks, growing and then staying, and
 * optionally drags it after a target. Both stages share the task handle, so stopping that one
 * handle ends whichever stage is running. Following is independent of Play and runs in LateUpdate.
 */
#include "game/enemy/WarningCircleBehavior.h"

#include <algorithm>

#include "game/services/EasingExtensions.h"
#include "game/services/EasingManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

void WarningCircleBehavior::SetDrawnSize(float v) {
    if (sprite) sprite->SetSize({v, v * 0.5f});
}

bool WarningCircleBehavior::IsPlaying() const { return EasingExtensions::ExistsAndActive(task); }

void WarningCircleBehavior::Play(float size, float spawnDuration, float stayDuration, std::function<void()> onFinished) {
    // Stopped first, so an earlier animation cannot go on writing sizes or finish in the middle of
    // the new one.
    EasingExtensions::StopIfExists(task);
    SetDrawnSize(0);
    finish = std::move(onFinished);
    // The callbacks hold a weak reference because they may run after the circle is destroyed.
    engine::WeakRef<WarningCircleBehavior> self(this);
    const EasingRequests tasks = EasingManager::For(*this);
    task = tasks.DoFloat(0.0f, size, spawnDuration, [self](float v) {
                    if (WarningCircleBehavior* w = self.Get()) w->SetDrawnSize(v);
                })
               .SetEasing(EasingType::SineOut);
    // A zero spawn duration completes inside DoFloat, before a finish callback could be chained.
    auto grown = [self, stayDuration] {
        WarningCircleBehavior* w = self.Get();
        if (!w) return;
        w->task = EasingManager::For(*w).DoAfter(stayDuration, [self] {
            WarningCircleBehavior* w2 = self.Get();
            if (!w2) return;
            // Moved to a local so the callable survives its own call even if that call clears or
            // replaces finish.
            std::function<void()> done = std::move(w2->finish);
            w2->finish = nullptr;
            if (done) done();
            w2->GetGameObject().SetActive(false);
        });
    };
    if (task.IsActive()) task.SetOnFinish(grown);
    else grown();
}

void WarningCircleBehavior::Follow(engine::Transform& target, glm::vec3 offset, float drag) {
    followTarget = &target;
    followOffset = offset;
    followDrag = drag;
    isFollowing = true;
}

void WarningCircleBehavior::StopFollowing() {
    isFollowing = false;
    followTarget.Reset();
}

void WarningCircleBehavior::LateUpdate() {
    if (!isFollowing) return;
    engine::Transform* target = followTarget.Get();
    if (!target) {
        StopFollowing();
        return;
    }
    engine::Transform& t = GetTransform();
    const glm::vec3 p = t.GetPosition();
    const float k = std::clamp(followDrag, 0.0f, 1.0f);
    // With drag 0.25 and 10 units to go, this frame covers 2.5. The share is per frame, not scaled
    // by elapsed time.
    t.SetPosition(p + k * (target->GetPosition() + followOffset - p));
}

void WarningCircleBehavior::OnDisable() {
    EasingExtensions::StopIfExists(task);
    finish = nullptr;
    StopFollowing();
}

}  // namespace nf
