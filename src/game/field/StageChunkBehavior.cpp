/*
 * Measures a ground piece from its sprite, compares its edges with the camera's view, and keeps
 * weak lists of the walls and props placed on it. Size and Position feed the four bounds, which in
 * turn feed both the view tests and the random placement of props. Props inside a boss fence leave
 * the list early; Clear switches off what is still listed.
 */
#include "game/field/StageChunkBehavior.h"

#include <cmath>

#include "game/field/BossFenceBehavior.h"
#include "game/field/PropBehavior.h"
#include "platform/render/Camera.h"
#include "game/camera/CameraManager.h"  // needs Camera.h first (its inline GetCamera)
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

glm::vec2 StageChunkBehavior::Size() const {
    engine::SpriteRenderer* r = sprite.Get();
    // Without a sprite the size is zero, so all four bounds fall together on the chunk's position.
    if (!r) return {0.f, 0.f};
    // The drawn size under the chunk's scale (chunks are never rotated), so it holds even before the
    // sprite's picture is there.
    const glm::vec3 scale = r->GetTransform().GetLossyScale();
    const glm::vec2 drawn = r->GetSize();
    // fabs keeps a mirrored scale from giving a negative size: 10 x 4 drawn under scale (-2, 1)
    // measures 20 x 4.
    return {std::fabs(drawn.x * scale.x), std::fabs(drawn.y * scale.y)};
}

bool StageChunkBehavior::IsVisible() const {
    engine::SpriteRenderer* r = sprite.Get();
    return r && r->IsVisible();
}

glm::vec2 StageChunkBehavior::Position() const {
    const glm::vec3 p = GetTransform().GetPosition();
    return {p.x, p.y};
}

float StageChunkBehavior::LeftBound() const { return Position().x - Size().x * 0.5f; }
float StageChunkBehavior::RightBound() const { return Position().x + Size().x * 0.5f; }
float StageChunkBehavior::TopBound() const { return Position().y + Size().y * 0.5f; }
float StageChunkBehavior::BottomBound() const { return Position().y - Size().y * 0.5f; }

// The comparisons are strict: a chunk 10 wide at x 0 has its left bound at -5, so a view starting
// at -6 gives true and one starting at -5 false.
bool StageChunkBehavior::HasEmptyLeft() const { return LeftBound() > CameraManager::LeftBound(); }
bool StageChunkBehavior::HasEmptyRight() const { return RightBound() < CameraManager::RightBound(); }
bool StageChunkBehavior::HasEmptyTop() const { return TopBound() < CameraManager::TopBound(); }
bool StageChunkBehavior::HasEmptyBottom() const { return BottomBound() > CameraManager::BottomBound(); }

void StageChunkBehavior::AddProp(PropBehavior* p) {
    if (!p) return;
    prop.emplace_back(p);
    const float x = engine::Random::Range(LeftBound(), RightBound());
    const float y = engine::Random::Range(BottomBound(), TopBound());
    p->GetTransform().SetPosition({x, y, 0.f});
}

void StageChunkBehavior::AddBorder(engine::GameObject* border) {
    if (border) borders.emplace_back(border);
}

void StageChunkBehavior::RemovePropFromBossFence(const BossFenceBehavior& fence) {
    // i advances only when an entry stays; erasing moves the next entry into slot i, and stepping
    // on would skip it.
    for (size_t i = 0; i < prop.size();) {
        PropBehavior* p = prop[i].Get();
        if (!p) {
            prop.erase(prop.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const glm::vec3 at = p->GetTransform().GetPosition();
        if (fence.ValidatePosition({at.x, at.y}, {0.f, 0.f})) {
            p->Dissolve();
            // The dissolve deactivates the prop at its end, so the chunk lets go of it now; a
            // later Clear could otherwise switch off a prop the pool has already handed out again.
            prop.erase(prop.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void StageChunkBehavior::Clear() {
    for (auto& b : borders)
        if (engine::GameObject* go = b.Get()) go->SetActive(false);
    for (auto& p : prop)
        if (PropBehavior* pb = p.Get()) pb->GetGameObject().SetActive(false);
    // A pooled chunk object is used again, so old entries must not stay listed for its next
    // placement.
    borders.clear();
    prop.clear();
    GetGameObject().SetActive(false);
}

}  // namespace nf
