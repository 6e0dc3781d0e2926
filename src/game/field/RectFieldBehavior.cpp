/*
 * Builds a fixed field from one chunk and up to eight surrounding pieces, and answers position
 * questions from a rectangle measured once. Init copies the chunk's position and size into center
 * and size, and the bounds tests, the fallback spawn and the fence sizing read those copies, not
 * the chunk. Init therefore has to succeed before the answers mean anything: until then both are
 * zero and only the origin counts as inside. Moving or rescaling the chunk later does not change
 * the answers.
 */
#include "game/field/RectFieldBehavior.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/field/BossFenceBehavior.h"
#include "game/field/StageChunkBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace nf {

void RectFieldBehavior::Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) {
    AbstractFieldBehavior::Init(std::move(stageFieldData), spawnProp);
    borders.clear();
    if (!Data() || !Data()->BackgroundPrefab()) {
        engine::Log::Error("Rect field: the field data has no background template");
        return;
    }
    engine::GameObject* go = engine::Instantiate(*Data()->BackgroundPrefab(), glm::vec3(0.f), Root());
    StageChunkBehavior* c = go ? go->GetComponent<StageChunkBehavior>() : nullptr;
    if (!c) {
        engine::Log::Error("Rect field: template \"{}\" has no StageChunkBehavior", Data()->BackgroundPrefab()->GetName());
        return;
    }
    chunk = c;
    center = c->Position();
    size = c->Size();
    // Neighbouring pieces sit one full chunk size away, centre to centre: with a 20 x 10 chunk the
    // right wall is placed at (20, 0) and the top left corner at (-20, 10).
    const float w = size.x, h = size.y;
    const struct {
        const engine::Template* prefab;
        glm::vec2 at;
    } pieces[] = {
        {Data()->TopPrefab(), {0.f, h}},        {Data()->BottomPrefab(), {0.f, -h}},
        {Data()->LeftPrefab(), {-w, 0.f}},      {Data()->RightPrefab(), {w, 0.f}},
        {Data()->TopLeftPrefab(), {-w, h}},     {Data()->TopRightPrefab(), {w, h}},
        {Data()->BottomLeftPrefab(), {-w, -h}}, {Data()->BottomRightPrefab(), {w, -h}},
    };
    for (const auto& piece : pieces) {
        if (!piece.prefab) continue;
        if (engine::GameObject* b = engine::Instantiate(*piece.prefab, glm::vec3(piece.at, 0.f), Root()))
            borders.emplace_back(b);
    }
    SpawnProp(*c);
}

void RectFieldBehavior::Clear() {
    // The chunk's own Clear deactivates its props first, before their pools are destroyed below.
    // The chunk came from Instantiate and not from a pool, so it is destroyed too. The walls were
    // never listed on the chunk, which is why this field destroys them itself.
    if (StageChunkBehavior* c = chunk.Get()) {
        c->Clear();
        engine::Destroy(&c->GetGameObject());
    }
    chunk.Reset();
    for (auto& b : borders) engine::Destroy(b.Get());
    borders.clear();
    for (const auto& p : PropPools()) p->Destroy();
}

bool RectFieldBehavior::ValidatePosition(glm::vec2 p) {
    const glm::vec2 half = size * 0.5f;
    return p.x >= center.x - half.x && p.x <= center.x + half.x && p.y >= center.y - half.y && p.y <= center.y + half.y;
}

bool RectFieldBehavior::IsPointOutsideRight(glm::vec2 point, float& distance) {
    const float bound = center.x + size.x * 0.5f;
    // A point exactly on the bound is not outside, which agrees with ValidatePosition. With the
    // centre at x 0 and a width of 20, x = 12 gives true and distance 2, while x = 10 gives false
    // and 0.
    distance = point.x > bound ? point.x - bound : 0.f;
    return point.x > bound;
}

bool RectFieldBehavior::IsPointOutsideLeft(glm::vec2 point, float& distance) {
    const float bound = center.x - size.x * 0.5f;
    distance = point.x < bound ? bound - point.x : 0.f;
    return point.x < bound;
}

bool RectFieldBehavior::IsPointOutsideTop(glm::vec2 point, float& distance) {
    const float bound = center.y + size.y * 0.5f;
    distance = point.y > bound ? point.y - bound : 0.f;
    return point.y > bound;
}

bool RectFieldBehavior::IsPointOutsideBottom(glm::vec2 point, float& distance) {
    const float bound = center.y - size.y * 0.5f;
    distance = point.y < bound ? bound - point.y : 0.f;
    return point.y < bound;
}

glm::vec2 RectFieldBehavior::GetRandomPositionOnBorder() {
    glm::vec2 d = engine::Random::InsideUnitCircle();
    // The disc's centre has no direction; any direction serves (normalising it would give NaN).
    d = glm::length(d) > 1e-5f ? glm::normalize(d) : glm::vec2(0.f, 1.f);
    // One component of a unit vector is at least about 0.707, so scaling by the longer side pushes
    // it past half of either side and the clamp puts the point on the edge. For a 20 x 10 field, d
    // = (0.6, 0.8) scales to (12, 16) and clamps to the corner (10, 5).
    const float m = std::max(size.x, size.y);
    const float x = std::clamp(d.x * m, -size.x * 0.5f, size.x * 0.5f);
    const float y = std::clamp(d.y * m, -size.y * 0.5f, size.y * 0.5f);
    return glm::vec2(x, y) + center;
}

glm::vec2 RectFieldBehavior::GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2) {
    const float w = size.x, h = size.y;
    if (auto* circle = dynamic_cast<CircleFenceBehavior*>(&fence)) {
        // Half the diagonal reaches the corners and the factor 1.1 goes beyond them: a 20 x 10
        // field gives 11.18 x 1.1, about 12.3.
        circle->SetRadiusOverride(std::sqrt((w * 0.5f) * (w * 0.5f) + (h * 0.5f) * (h * 0.5f)) * 1.1f);
    } else if (auto* rect = dynamic_cast<RectFenceBehavior*>(&fence)) {
        rect->SetSizeOverride(w * 1.1f, h * 1.1f);
    }
    return {0.f, 0.f};
}

void RectFieldBehavior::RemovePropFromBossFence(BossFenceBehavior& fence) {
    if (StageChunkBehavior* c = chunk.Get()) c->RemovePropFromBossFence(fence);
}

}  // namespace nf
