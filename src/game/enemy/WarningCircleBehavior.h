#pragma once
// WarningCircleBehavior: the flat red ellipse drawn on the ground where an attack or a boss is about to
// land. Play grows it from nothing to `size` (drawn size (v, v / 2), sine-out) over spawnDuration, keeps it
// for stayDuration seconds of game time, then calls onFinished and deactivates it (back to its pool).
// Playing again while shown restarts from size 0 and the earlier onFinished is dropped; a circle
// deactivated early never calls it. While following, after all frame updates each frame it moves
// clamp(drag, 0, 1) of the way to target + offset (1 sticks to the target). The target is held through a
// checked reference; a destroyed target ends the following.
#include <functional>

#include <glm/vec3.hpp>

#include "game/services/EasingCoroutine.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace nf {

class WarningCircleBehavior : public engine::Component {
public:
    // ---- authored: a sprite drawn with an adjustable size (sliced draw mode)
    engine::SpriteRenderer* sprite = nullptr;

    void Play(float size, float spawnDuration, float stayDuration, std::function<void()> onFinished = nullptr);
    void Follow(engine::Transform& target, glm::vec3 offset, float drag);
    void StopFollowing();

    bool IsFollowing() const { return isFollowing; }
    bool IsPlaying() const;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetDrawnSize(float v);

    IEasingCoroutine task;
    bool isFollowing = false;
    engine::WeakRef<engine::Transform> followTarget;
    glm::vec3 followOffset{0, 0, 0};
    float followDrag = 1;
    std::function<void()> finish;
};

}  // namespace nf
