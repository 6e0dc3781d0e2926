/*
 * Turns a transform animation into one easing task whose callback writes the property. The calls
 * read the start value immediately, obtain the scheduler through EasingManager::For with the
 * animated object, and return the task's handle. Callbacks run after the call has returned, so
 * they hold weak references and look the transform up again at each step.
 */
#include "game/services/EasingExtensions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/WeakRef.h"

namespace nf::EasingExtensions {

IEasingCoroutine DoPosition(engine::Transform& transform, glm::vec3 targetPosition, float duration, float delay) {
    engine::WeakRef<engine::Transform> target(&transform);
    return EasingManager::For(transform.GetGameObject())
        .DoValue<glm::vec3>(
            transform.GetPosition(), targetPosition, duration,
            [target](glm::vec3 p) {
                if (engine::Transform* t = target.Get()) t->SetPosition(p);
            },
            delay);
}

IEasingCoroutine DoPosition(engine::Transform& transform, engine::Transform& targetTransform, float duration,
                            float delay) {
    // Eases a plain factor instead of a position, so the end point can change during the run. With
    // start x 0 and a target that has moved from 10 to 20, a factor of 0.5 gives x 10.
    struct Homing {
        engine::WeakRef<engine::Transform> self;
        engine::WeakRef<engine::Transform> target;
        glm::vec3 start;
        glm::vec3 lastTarget;
        void operator()(float v) {
            engine::Transform* t = self.Get();
            if (!t) return;
            // The last position read is kept, so a destroyed target still leaves a point to move
            // to.
            if (engine::Transform* to = target.Get()) lastTarget = to->GetPosition();
            // v == 1 is the final step: land on the target itself, not on start + (target - start).
            t->SetPosition(v == 1.0f ? lastTarget : start + (lastTarget - start) * v);
        }
    };
    // Fails the build if added fields would push this callback out of the task's inline storage
    // and make creation allocate.
    static_assert(TaskFunction<void(float)>::StoresInline<Homing>());
    Homing homing{&transform, &targetTransform, transform.GetPosition(), targetTransform.GetPosition()};
    return EasingManager::For(transform.GetGameObject()).DoFloat(0.0f, 1.0f, duration, homing, delay);
}

IEasingCoroutine DoLocalScale(engine::Transform& transform, glm::vec3 targetScale, float duration, float delay) {
    engine::WeakRef<engine::Transform> target(&transform);
    return EasingManager::For(transform.GetGameObject())
        .DoValue<glm::vec3>(
            transform.GetLocalScale(), targetScale, duration,
            [target](glm::vec3 s) {
                if (engine::Transform* t = target.Get()) t->SetLocalScale(s);
            },
            delay);
}

void StopIfExists(const IEasingCoroutine& coroutine) {
    if (coroutine && coroutine.IsActive()) coroutine.Stop();
}

bool ExistsAndActive(const IEasingCoroutine& coroutine) { return coroutine && coroutine.IsActive(); }

}  // namespace nf::EasingExtensions
