#pragma once
// BossFenceBehavior: the arena of a boss fight - a ring of posts around a centre that keeps the player
// (and the boss's targets) inside while it stands. Base of CircleFenceBehavior and RectFenceBehavior.
//
// StageFieldManager makes one copy per boss type when a stage starts (deactivated; Init() prepares the
// post pool) and raises it with SpawnFence(centre) when the fight begins. Posts are purely visual and
// pooled (PoolObject of the `fenceLink` template, FencePoolSize + 1 copies, growing on demand); a post
// is only placed where the field itself accepts the point (StageFieldManager::ValidatePosition with
// offset 0 and withFence false), so a fence reaching past a wall has no posts there. RemoveFence()
// deactivates every post. The confinement comes from ValidatePosition, which the manager asks while the
// fence stands; GetRandomPointInside gives the boss its destinations.
// Authored: `fenceLink` (post template), `linkDistance` (world units between posts, > 0).
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/services/PoolObject.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/WeakRef.h"

namespace engine {
class Template;
}  // namespace engine

namespace nf {

class BossFenceBehavior : public engine::Component {
public:
    // Authoring.
    void SetFenceLink(const engine::Template* t) { fenceLink = t; }
    void SetLinkDistance(float d) { linkDistance = d; }
    const engine::Template* FenceLink() const { return fenceLink; }
    float LinkDistance() const { return linkDistance; }

    glm::vec2 Center() const { return center; }
    int FencePoolSize() const { return fencePoolSize; }
    // The posts placed by the latest SpawnFence (those still alive).
    std::vector<engine::GameObject*> FenceLinks() const;
    int FenceLinkCount() const { return static_cast<int>(fenceLinks.size()); }
    PoolObject* FenceLinkPool() const { return fenceLinkPool.get(); }

    virtual void Init();
    virtual void SpawnFence(glm::vec2 centerPosition);
    virtual void RemoveFence();
    // Inside the fence and `offset` away from it.
    virtual bool ValidatePosition(glm::vec2 position, glm::vec2 offset) const = 0;
    // A uniformly random point inside, `offset` in from the fence.
    virtual glm::vec2 GetRandomPointInside(float offset) const = 0;

protected:
    void SetFencePoolSize(int size) { fencePoolSize = size; }
    // Places one post at (x, y) when the field accepts the point.
    void PlaceLink(glm::vec2 position);

private:
    const engine::Template* fenceLink = nullptr;
    float linkDistance = 1.f;
    std::unique_ptr<PoolObject> fenceLinkPool;
    std::vector<engine::WeakRef<engine::GameObject>> fenceLinks;
    glm::vec2 center{0.f};
    int fencePoolSize = 0;
};

// A round arena. Posts: ceil(Radius x 2 pi / linkDistance), evenly spaced counter-clockwise from straight
// above the centre. Inside = distance to the centre strictly below Radius - max(offset.x, offset.y).
// A radius override (the field widening the arena) lasts until RemoveFence.
class CircleFenceBehavior : public BossFenceBehavior {
public:
    void SetRadius(float r) { radius = r; }  // authoring (default 5)
    float AuthoredRadius() const { return radius; }
    float Radius() const { return currentRadius; }

    void Init() override;
    void SpawnFence(glm::vec2 centerPosition) override;
    void RemoveFence() override;
    bool ValidatePosition(glm::vec2 position, glm::vec2 offset) const override;
    glm::vec2 GetRandomPointInside(float offset) const override;

    void SetRadiusOverride(float radiusOverride);
    void ResetRadiusOverride();

private:
    static int PostsFor(float radius, float linkDistance);
    float radius = 5.f;
    float currentRadius = 5.f;
};

// A rectangular arena. Posts per horizontal side = round(Width / linkDistance) and per vertical side =
// round(Height / linkDistance), halves to the even neighbour; they start at the left and bottom edges
// (the bottom-left corner gets two posts, the top-right none). Inside = within the rectangle shrunk by
// offset on each axis, edges included. A size override lasts until RemoveFence.
class RectFenceBehavior : public BossFenceBehavior {
public:
    void SetWidth(float w) { width = w; }    // authoring
    void SetHeight(float h) { height = h; }  // authoring
    float Width() const { return currentWidth; }
    float Height() const { return currentHeight; }
    int HoryzontalCount() const { return horyzontalCount; }
    int VerticalCount() const { return verticalCount; }

    void Init() override;
    void SpawnFence(glm::vec2 centerPosition) override;
    void RemoveFence() override;
    bool ValidatePosition(glm::vec2 position, glm::vec2 offset) const override;
    glm::vec2 GetRandomPointInside(float offset) const override;

    void SetSizeOverride(float widthOverride, float heightOverride);
    void ResetSizeOverride();

private:
    void ApplySize(float w, float h);
    float width = 10.f;
    float height = 10.f;
    float currentWidth = 10.f;
    float currentHeight = 10.f;
    int horyzontalCount = 0;
    int verticalCount = 0;
    float halfHeight = 5.f;
    float halfWidth = 5.f;
};

}  // namespace nf
