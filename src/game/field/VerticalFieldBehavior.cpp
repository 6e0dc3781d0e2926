#include "game/field/VerticalFieldBehavior.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/field/BossFenceBehavior.h"
#include "game/field/StageChunkBehavior.h"
#include "platform/render/Camera.h"
#include "game/flow/CameraManager.h"  // needs Camera.h first (its inline GetCamera)
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
void Place(engine::Transform& t, glm::vec2 at) {
    t.SetLocalRotation(0.f);
    t.SetLocalScale({1.f, 1.f, 1.f});
    t.SetPosition({at.x, at.y, 0.f});
}
}  // namespace

void VerticalFieldBehavior::Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) {
    AbstractFieldBehavior::Init(std::move(stageFieldData), spawnProp);
    chunks.clear();
    wait = false;
    initFrame = engine::Time::FrameCount();
    if (!Data() || !Data()->BackgroundPrefab()) {
        engine::Log::Error("Vertical field: the field data has no background template");
        return;
    }
    backgroundPool = std::make_unique<PoolComponent<StageChunkBehavior>>("Field Background", *Data()->BackgroundPrefab(), 4, Root());
    if (Data()->LeftPrefab()) leftPool = std::make_unique<PoolObject>("Field Left Border", *Data()->LeftPrefab(), 4);
    if (Data()->RightPrefab()) rightPool = std::make_unique<PoolObject>("Field Right Border", *Data()->RightPrefab(), 4);
    StageChunkBehavior* first = NewChunk({0.f, 0.f}, false);
    if (!first) return;
    chunks.push_back(first);
    size = first->Size();
    axis = first->Position().x;
}

StageChunkBehavior* VerticalFieldBehavior::NewChunk(glm::vec2 position, bool withProps) {
    StageChunkBehavior* c = backgroundPool ? backgroundPool->GetEntity() : nullptr;
    if (!c) return nullptr;
    Place(c->GetTransform(), position);
    const float w = c->Size().x;
    if (leftPool) {
        engine::GameObject* wall = leftPool->GetEntity();
        Place(wall->GetTransform(), position - glm::vec2(w, 0.f));
        c->AddBorder(wall);
    }
    if (rightPool) {
        engine::GameObject* wall = rightPool->GetEntity();
        Place(wall->GetTransform(), position + glm::vec2(w, 0.f));
        c->AddBorder(wall);
    }
    if (withProps) SpawnProp(*c);
    return c;
}

void VerticalFieldBehavior::Update() {
    if (!wait) {
        if (engine::Time::FrameCount() <= initFrame) return;
        wait = true;
    }
    if (!chunks.empty() && (chunks.front()->TopBound() < CameraManager::BottomBound() ||
                            chunks.back()->BottomBound() > CameraManager::TopBound())) {
        // The view jumped clear of the column: growing one chunk a frame towards it would be trimmed
        // again each frame, so start afresh under the view.
        for (StageChunkBehavior* c : chunks) c->Clear();
        chunks.clear();
        const float cell = size.y > 0 ? std::round(CameraManager::Position().y / size.y) * size.y : 0.f;
        if (StageChunkBehavior* c = NewChunk({axis, cell}, true)) chunks.push_back(c);
    }
    // Trim, keeping at least one chunk so that growth has an end to build from.
    if (chunks.size() > 1 && !chunks.front()->IsVisible()) {
        chunks.front()->Clear();
        chunks.erase(chunks.begin());
    }
    if (chunks.size() > 1 && !chunks.back()->IsVisible()) {
        chunks.back()->Clear();
        chunks.pop_back();
    }
    if (chunks.empty()) return;
    if (chunks.front()->HasEmptyTop()) {
        StageChunkBehavior* top = chunks.front();
        if (StageChunkBehavior* c = NewChunk(top->Position() + glm::vec2(0.f, top->Size().y), true))
            chunks.insert(chunks.begin(), c);
    }
    if (chunks.back()->HasEmptyBottom()) {
        StageChunkBehavior* bottom = chunks.back();
        if (StageChunkBehavior* c = NewChunk(bottom->Position() - glm::vec2(0.f, bottom->Size().y), true))
            chunks.push_back(c);
    }
}

void VerticalFieldBehavior::Clear() {
    for (StageChunkBehavior* c : chunks)
        if (c) c->Clear();
    chunks.clear();
    if (backgroundPool) backgroundPool->Destroy();
    if (leftPool) leftPool->Destroy();
    if (rightPool) rightPool->Destroy();
    for (const auto& p : PropPools()) p->Destroy();
}

bool VerticalFieldBehavior::ValidatePosition(glm::vec2 p) {
    return p.x >= axis - size.x * 0.5f && p.x <= axis + size.x * 0.5f;
}

bool VerticalFieldBehavior::IsPointOutsideRight(glm::vec2 point, float& distance) {
    const float bound = axis + size.x * 0.5f;
    distance = point.x > bound ? point.x - bound : 0.f;
    return point.x > bound;
}

bool VerticalFieldBehavior::IsPointOutsideLeft(glm::vec2 point, float& distance) {
    const float bound = axis - size.x * 0.5f;
    distance = point.x < bound ? bound - point.x : 0.f;
    return point.x < bound;
}

bool VerticalFieldBehavior::IsPointOutsideTop(glm::vec2, float& distance) {
    distance = 0.f;
    return false;
}

bool VerticalFieldBehavior::IsPointOutsideBottom(glm::vec2, float& distance) {
    distance = 0.f;
    return false;
}

glm::vec2 VerticalFieldBehavior::GetRandomPositionOnBorder() {
    const float x = axis + engine::Random::Range(-size.x * 0.5f, size.x * 0.5f);
    const float s = engine::Random::Value() < 0.5f ? -1.f : 1.f;
    const float y = PlayerPosition().y + s * CameraManager::HalfHeight() * 1.05f;
    return {x, y};
}

glm::vec2 VerticalFieldBehavior::GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) {
    const glm::vec2 player = PlayerPosition();
    const float y0 = player.y + offset.y;
    const float w = size.x;
    if (auto* circle = dynamic_cast<CircleFenceBehavior*>(&fence)) {
        if (circle->Radius() < w * 0.5f) circle->SetRadiusOverride(w * 0.5f * 1.1f);
        const glm::vec2 proposed(axis, y0);
        if (glm::distance(player, proposed) < circle->Radius()) return proposed;
        return {axis, player.y};
    }
    if (auto* rect = dynamic_cast<RectFenceBehavior*>(&fence)) {
        if (w > rect->Width()) rect->SetSizeOverride(w * 1.1f, rect->Height());
        return {axis, y0};
    }
    return {player.x + offset.x, y0};
}

void VerticalFieldBehavior::RemovePropFromBossFence(BossFenceBehavior& fence) {
    for (StageChunkBehavior* c : chunks)
        if (c) c->RemovePropFromBossFence(fence);
}

}  // namespace nf
