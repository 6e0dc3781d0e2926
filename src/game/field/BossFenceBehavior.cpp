/*
 * Raises arenas out of pooled posts and answers whether a point lies inside them. A derived Init
 * works out its post count before the base Init builds the pool, and a derived SpawnFence lets the
 * base store the centre before it places posts around it. The inside tests and random points use
 * only the centre and the current dimensions, never the posts, so they hold even where posts are
 * missing. Removing a fence also drops any size override.
 */
#include "game/field/BossFenceBehavior.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/field/StageFieldManager.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
constexpr float kTwoPi = 6.2831855f;
}

// [SECTION] Base

std::vector<engine::GameObject*> BossFenceBehavior::FenceLinks() const {
    std::vector<engine::GameObject*> out;
    out.reserve(fenceLinks.size());
    // Destroyed posts are skipped, so the result can be shorter than FenceLinkCount.
    for (const auto& l : fenceLinks)
        if (engine::GameObject* go = l.Get()) out.push_back(go);
    return out;
}

void BossFenceBehavior::Init() {
    // A very small arena can round to zero posts; the pool is still asked for at least one.
    if (fencePoolSize <= 0) fencePoolSize = 1;
    if (!fenceLink) {
        engine::Log::Error("Fence '{}' has no post template", GetGameObject().GetName());
        return;
    }
    fenceLinkPool = std::make_unique<PoolObject>(*fenceLink, fencePoolSize);
}

void BossFenceBehavior::SpawnFence(glm::vec2 centerPosition) {
    center = centerPosition;
    // Only the references are dropped here; deactivating posts that still stand is the job of
    // RemoveFence.
    fenceLinks.clear();
}

void BossFenceBehavior::RemoveFence() {
    if (fenceLinkPool) fenceLinkPool->DisableAllEntities();
}

void BossFenceBehavior::PlaceLink(glm::vec2 position) {
    // Posts only stand on the field: where a fence reaches past a wall it simply has none.
    if (StageFieldManager* field = StageFieldManager::Instance())
        if (!field->ValidatePosition(position, {0.f, 0.f}, false)) return;
    if (!fenceLinkPool) return;
    // Taken after the field check, so a refused point uses up no post.
    engine::GameObject* post = fenceLinkPool->GetEntity();
    if (!post) return;
    post->GetTransform().SetPosition({position.x, position.y, 0.f});
    // A reused post may still carry a rotation from earlier use.
    post->GetTransform().SetRotation(0.f);
    fenceLinks.emplace_back(post);
}

// [SECTION] Circle

int CircleFenceBehavior::PostsFor(float r, float linkDistance) {
    // Radius 5 with posts 1 apart: 31.4 rounds up to 32, so the spacing along the circle never
    // exceeds linkDistance.
    return static_cast<int>(std::ceil(r * kTwoPi / linkDistance));
}

void CircleFenceBehavior::Init() {
    currentRadius = radius;
    // Must precede the base Init, which sizes the pool from this count.
    SetFencePoolSize(PostsFor(currentRadius, LinkDistance()));
    BossFenceBehavior::Init();
}

void CircleFenceBehavior::SpawnFence(glm::vec2 centerPosition) {
    BossFenceBehavior::SpawnFence(centerPosition);
    // The pool size doubles as the number of posts, so a radius override set before spawning also
    // changes the count.
    const int count = FencePoolSize();
    for (int i = 0; i < count; ++i) {
        const float angle = glm::radians(360.f / static_cast<float>(count) * static_cast<float>(i));
        // The up vector turned counter-clockwise about the view axis.
        const glm::vec2 direction(-std::sin(angle), std::cos(angle));
        PlaceLink(Center() + direction * currentRadius);
    }
}

void CircleFenceBehavior::RemoveFence() {
    BossFenceBehavior::RemoveFence();
    ResetRadiusOverride();
}

bool CircleFenceBehavior::ValidatePosition(glm::vec2 position, glm::vec2 offset) const {
    // The larger offset component counts in all directions: radius 5 with offset (1, 0.5) accepts
    // distances below 4.
    return glm::distance(Center(), position) < currentRadius - std::max(offset.x, offset.y);
}

glm::vec2 CircleFenceBehavior::GetRandomPointInside(float offset) const {
    return Center() + engine::Random::InsideUnitCircle() * (currentRadius - offset);
}

void CircleFenceBehavior::SetRadiusOverride(float radiusOverride) {
    currentRadius = radiusOverride;
    SetFencePoolSize(PostsFor(radiusOverride, LinkDistance()));  // the pool grows when the posts are placed
}

void CircleFenceBehavior::ResetRadiusOverride() { SetRadiusOverride(radius); }

// [SECTION] Rectangle

void RectFenceBehavior::ApplySize(float w, float h) {
    currentWidth = w;
    currentHeight = h;
    // Halves go to the even neighbour: width 10 with posts 4 apart is 2.5, giving 2 columns.
    horyzontalCount = engine::RoundToInt(currentWidth / LinkDistance());
    verticalCount = engine::RoundToInt(currentHeight / LinkDistance());
    halfHeight = currentHeight / 2.f;
    halfWidth = currentWidth / 2.f;
}

void RectFenceBehavior::Init() {
    ApplySize(width, height);
    // A later size override leaves this number alone; SpawnFence loops over the side counts
    // instead, and the pool grows if they need more.
    SetFencePoolSize(2 * (horyzontalCount + verticalCount));
    BossFenceBehavior::Init();
}

void RectFenceBehavior::SpawnFence(glm::vec2 centerPosition) {
    BossFenceBehavior::SpawnFence(centerPosition);
    const glm::vec2 c = Center();
    const float d = LinkDistance();
    for (int i = 0; i < horyzontalCount; ++i) {
        // Width 10 with posts 1 apart runs from -5 to 4 around the centre; the post column at +5
        // belongs to the vertical side.
        const float x = c.x + (d * static_cast<float>(i) - halfWidth);
        PlaceLink({x, c.y + halfHeight});
        PlaceLink({x, c.y - halfHeight});
    }
    for (int i = 0; i < verticalCount; ++i) {
        const float y = c.y + (d * static_cast<float>(i) - halfHeight);
        PlaceLink({c.x - halfWidth, y});
        PlaceLink({c.x + halfWidth, y});
    }
}

void RectFenceBehavior::RemoveFence() {
    BossFenceBehavior::RemoveFence();
    ResetSizeOverride();
}

bool RectFenceBehavior::ValidatePosition(glm::vec2 position, glm::vec2 offset) const {
    const glm::vec2 c = Center();
    // Half width 5 and offset 1 accept x from -4 to 4 around the centre. An offset larger than the
    // half size rejects every point.
    if (position.x > c.x + (halfWidth - offset.x) || position.x < c.x - (halfWidth - offset.x)) return false;
    if (position.y > c.y + (halfHeight - offset.y) || position.y < c.y - (halfHeight - offset.y)) return false;
    return true;
}

glm::vec2 RectFenceBehavior::GetRandomPointInside(float offset) const {
    // Drawn in separate statements, so x always gets the first value; as arguments of one call
    // their order would be unspecified.
    const float r1 = engine::Random::Range(-1.f, 1.f);
    const float r2 = engine::Random::Range(-1.f, 1.f);
    return Center() + glm::vec2((halfWidth - offset) * r1, (halfHeight - offset) * r2);
}

void RectFenceBehavior::SetSizeOverride(float widthOverride, float heightOverride) {
    ApplySize(widthOverride, heightOverride);
}

void RectFenceBehavior::ResetSizeOverride() { ApplySize(width, height); }

}  // namespace nf
