/*
 * Runs an endless strip of ground along either axis: layout.along picks the vector component that
 * grows and Across() the other, so one body serves both directions. Init has to come first, as it
 * makes the pools and fixes size and axis. Update then keeps the line of chunks under the view,
 * taking new ones through NewChunk and dropping those out of sight with Clear. The position tests
 * read only size and axis, not the chunk list.
 */
#include "game/field/StripFieldBehavior.h"

#include <cmath>

#include "game/field/StageChunkBehavior.h"
#include "platform/render/Camera.h"
#include "game/camera/CameraManager.h"  // needs Camera.h first (its inline GetCamera)
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
// Sets the whole pose, because an object reused from a pool could otherwise keep the rotation or
// scale of its last use.
void Place(engine::Transform& t, glm::vec2 at) {
    t.SetLocalRotation(0.f);
    t.SetLocalScale({1.f, 1.f, 1.f});
    t.SetPosition({at.x, at.y, 0.f});
}

// OnAxis(1, 5) gives (0, 5), which lets callers offset along or across the strip without branching
// on its direction.
glm::vec2 OnAxis(int axisIndex, float value) {
    glm::vec2 v(0.f);
    v[axisIndex] = value;
    return v;
}

// The ends of a chunk and of the view along the strip: "high" is right or up, "low" left or down.
float HighBound(const StageChunkBehavior& c, int along) { return along == 0 ? c.RightBound() : c.TopBound(); }
float LowBound(const StageChunkBehavior& c, int along) { return along == 0 ? c.LeftBound() : c.BottomBound(); }
bool HasEmptyHigh(const StageChunkBehavior& c, int along) { return along == 0 ? c.HasEmptyRight() : c.HasEmptyTop(); }
bool HasEmptyLow(const StageChunkBehavior& c, int along) { return along == 0 ? c.HasEmptyLeft() : c.HasEmptyBottom(); }
float ViewHighBound(int along) { return along == 0 ? CameraManager::RightBound() : CameraManager::TopBound(); }
float ViewLowBound(int along) { return along == 0 ? CameraManager::LeftBound() : CameraManager::BottomBound(); }
float ViewHalfExtent(int along) { return along == 0 ? CameraManager::HalfWidth() : CameraManager::HalfHeight(); }
}  // namespace

void StripFieldBehavior::Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) {
    // stageFieldData is moved into the base call, so everything after it has to read through
    // Data().
    AbstractFieldBehavior::Init(std::move(stageFieldData), spawnProp);
    chunks.clear();
    wait = false;
    initFrame = engine::Time::FrameCount();
    if (!Data() || !Data()->BackgroundPrefab()) {
        engine::Log::Error("{} field: the field data has no background template", layout.logName);
        return;
    }
    backgroundPool = std::make_unique<PoolComponent<StageChunkBehavior>>("Field Background", *Data()->BackgroundPrefab(), 4, Root());
    // The layout's member pointer selects which StageFieldData getter to call. A null template
    // makes no pool, and NewChunk builds a wall only for a pool that exists.
    if (const engine::Template* t = (Data()->*layout.first.prefab)())
        firstWallPool = std::make_unique<PoolObject>(layout.first.poolName, *t, 4);
    if (const engine::Template* t = (Data()->*layout.second.prefab)())
        secondWallPool = std::make_unique<PoolObject>(layout.second.poolName, *t, 4);
    StageChunkBehavior* first = NewChunk({0.f, 0.f}, false);
    if (!first) return;
    chunks.push_back(first);
    // Size and axis are copied because they are still needed after the first chunk has been
    // trimmed. A chunk 10 across at 0 gives a strip from -5 to 5.
    size = first->Size();
    axis = first->Position()[Across()];
}

// Returns nullptr when there is no pool or it yields nothing; the caller adds the result to
// chunks. Walls sit a full chunk away, not half: for a chunk 10 wide at (0, 20) in a vertical
// strip, sides -1 and +1 give (-10, 20) and (10, 20). AddBorder ties each wall to the chunk, so
// clearing the chunk releases both.
StageChunkBehavior* StripFieldBehavior::NewChunk(glm::vec2 position, bool withProps) {
    StageChunkBehavior* c = backgroundPool ? backgroundPool->GetEntity() : nullptr;
    if (!c) return nullptr;
    Place(c->GetTransform(), position);
    const float across = c->Size()[Across()];
    if (firstWallPool) {
        engine::GameObject* wall = firstWallPool->GetEntity();
        Place(wall->GetTransform(), position + OnAxis(Across(), layout.first.side * across));
        c->AddBorder(wall);
    }
    if (secondWallPool) {
        engine::GameObject* wall = secondWallPool->GetEntity();
        Place(wall->GetTransform(), position + OnAxis(Across(), layout.second.side * across));
        c->AddBorder(wall);
    }
    if (withProps) SpawnProp(*c);
    return c;
}

void StripFieldBehavior::Update() {
    // True means the waiting is over: the frame count is compared only until the first frame after
    // Init.
    if (!wait) {
        if (engine::Time::FrameCount() <= initFrame) return;
        wait = true;
    }
    const int along = layout.along;
    // The front chunk holds the line's high end and the back chunk its low end, so these two tests
    // find a line and view that do not overlap. A line from -10 to 30 and a view from 50 to 70
    // gives 30 < 50 and restarts.
    if (!chunks.empty() && (HighBound(*chunks.front(), along) < ViewLowBound(along) ||
                            LowBound(*chunks.back(), along) > ViewHighBound(along))) {
        // The view jumped clear of the line: growing one chunk a frame towards it would be trimmed
        // again each frame, so start afresh under the view.
        for (StageChunkBehavior* c : chunks) c->Clear();
        chunks.clear();
        const float length = size[along];
        // Rounds to the nearest whole chunk: length 20 and a view centre of 47 give 2.35, then 2,
        // then 40. A zero length would divide by zero, so it falls back to 0.
        const float cell = length > 0 ? std::round(CameraManager::Position()[along] / length) * length : 0.f;
        glm::vec2 at(0.f);
        at[along] = cell;
        at[Across()] = axis;
        if (StageChunkBehavior* c = NewChunk(at, true)) chunks.push_back(c);
    }
    // Trim the first, then the last chunk, keeping at least one so that growth has an end to build from.
    if (chunks.size() > 1 && !chunks.front()->IsVisible()) {
        chunks.front()->Clear();
        chunks.erase(chunks.begin());
    }
    // The size is tested again because trimming the front may have left a single chunk.
    if (chunks.size() > 1 && !chunks.back()->IsVisible()) {
        chunks.back()->Clear();
        chunks.pop_back();
    }
    // Still empty when Init or a restart got no chunk; front() and back() below need at least one.
    if (chunks.empty()) return;
    // Stepping by the chunk's own length makes the pieces abut: a chunk at 40 with length 20 puts
    // the next at 60. Inserting at the front keeps the highest chunk first, which the trimming and
    // jump tests rely on.
    if (HasEmptyHigh(*chunks.front(), along)) {
        StageChunkBehavior* high = chunks.front();
        if (StageChunkBehavior* c = NewChunk(high->Position() + OnAxis(along, high->Size()[along]), true))
            chunks.insert(chunks.begin(), c);
    }
    if (HasEmptyLow(*chunks.back(), along)) {
        StageChunkBehavior* low = chunks.back();
        if (StageChunkBehavior* c = NewChunk(low->Position() - OnAxis(along, low->Size()[along]), true))
            chunks.push_back(c);
    }
}

// Chunks are cleared before the pools are destroyed, since their walls go back to those pools.
void StripFieldBehavior::Clear() {
    for (StageChunkBehavior* c : chunks)
        if (c) c->Clear();
    chunks.clear();
    if (backgroundPool) backgroundPool->Destroy();
    if (firstWallPool) firstWallPool->Destroy();
    if (secondWallPool) secondWallPool->Destroy();
    for (const auto& p : PropPools()) p->Destroy();
}

bool StripFieldBehavior::ValidatePosition(glm::vec2 p) {
    const float half = size[Across()] * 0.5f;
    return p[Across()] >= axis - half && p[Across()] <= axis + half;
}

// The comparison is strict, so a point exactly on the edge is not outside, in agreement with
// ValidatePosition. With axis 0 and size 10, v = 7 on side +1 gives 2 and v = -8 on side -1 gives
// 3; distance is 0 when inside.
bool StripFieldBehavior::IsPointOutsideSide(glm::vec2 point, float side, float& distance) const {
    const float bound = axis + side * size[Across()] * 0.5f;
    const float v = point[Across()];
    const bool outside = side > 0 ? v > bound : v < bound;
    distance = outside ? (side > 0 ? v - bound : bound - v) : 0.f;
    return outside;
}

// Right is a long side only when the strip grows along y; otherwise it is an open end, and
// distance is still written as 0.
bool StripFieldBehavior::IsPointOutsideRight(glm::vec2 point, float& distance) {
    if (Across() == 0) return IsPointOutsideSide(point, 1.f, distance);
    distance = 0.f;
    return false;
}

bool StripFieldBehavior::IsPointOutsideLeft(glm::vec2 point, float& distance) {
    if (Across() == 0) return IsPointOutsideSide(point, -1.f, distance);
    distance = 0.f;
    return false;
}

bool StripFieldBehavior::IsPointOutsideTop(glm::vec2 point, float& distance) {
    if (Across() == 1) return IsPointOutsideSide(point, 1.f, distance);
    distance = 0.f;
    return false;
}

bool StripFieldBehavior::IsPointOutsideBottom(glm::vec2 point, float& distance) {
    if (Across() == 1) return IsPointOutsideSide(point, -1.f, distance);
    distance = 0.f;
    return false;
}

glm::vec2 StripFieldBehavior::GetRandomPositionOnBorder() {
    const int along = layout.along;
    const float half = size[Across()] * 0.5f;
    glm::vec2 at(0.f);
    at[Across()] = axis + engine::Random::Range(-half, half);
    const float s = engine::Random::Value() < 0.5f ? -1.f : 1.f;
    // Measured from the player, not the camera: a half extent of 10 and a player at 100 give 89.5
    // or 110.5, just past the view's edge when the view is centred on the player.
    at[along] = PlayerPosition()[along] + s * ViewHalfExtent(along) * 1.05f;
    return at;
}

void StripFieldBehavior::RemovePropFromBossFence(BossFenceBehavior& fence) {
    for (StageChunkBehavior* c : chunks)
        if (c) c->RemovePropFromBossFence(fence);
}

}  // namespace nf
