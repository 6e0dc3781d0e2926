#include "game/field/HorizontalFieldBehavior.h"

#include <cmath>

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

void HorizontalFieldBehavior::Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) {
    AbstractFieldBehavior::Init(std::move(stageFieldData), spawnProp);
    chunks.clear();
    wait = false;
    initFrame = engine::Time::FrameCount();
    if (!Data() || !Data()->BackgroundPrefab()) {
        engine::Log::Error("Horizontal field: the field data has no background template");
        return;
    }
    backgroundPool = std::make_unique<PoolComponent<StageChunkBehavior>>("Field Background", *Data()->BackgroundPrefab(), 4, Root());
    if (Data()->TopPrefab()) topPool = std::make_unique<PoolObject>("Field Top Border", *Data()->TopPrefab(), 4);
    if (Data()->BottomPrefab()) bottomPool = std::make_unique<PoolObject>("Field Bottom Border", *Data()->BottomPrefab(), 4);
    StageChunkBehavior* first = NewChunk({0.f, 0.f}, false);
    if (!first) return;
    chunks.push_back(first);
    size = first->Size();
    axis = first->Position().y;
}

StageChunkBehavior* HorizontalFieldBehavior::NewChunk(glm::vec2 position, bool withProps) {
    StageChunkBehavior* c = backgroundPool ? backgroundPool->GetEntity() : nullptr;
    if (!c) return nullptr;
    Place(c->GetTransform(), position);
    const float h = c->Size().y;
    if (topPool) {
        engine::GameObject* wall = topPool->GetEntity();
        Place(wall->GetTransform(), position + glm::vec2(0.f, h));
        c->AddBorder(wall);
    }
    if (bottomPool) {
        engine::GameObject* wall = bottomPool->GetEntity();
        Place(wall->GetTransform(), position - glm::vec2(0.f, h));
        c->AddBorder(wall);
    }
    if (withProps) SpawnProp(*c);
    return c;
}

void HorizontalFieldBehavior::Update() {
    if (!wait) {
        if (engine::Time::FrameCount() <= initFrame) return;
        wait = true;
    }
    if (!chunks.empty() && (chunks.front()->RightBound() < CameraManager::LeftBound() ||
                            chunks.back()->LeftBound() > CameraManager::RightBound())) {
        // The view jumped clear of the row: start afresh under it (see the vertical strip).
        for (StageChunkBehavior* c : chunks) c->Clear();
        chunks.clear();
        const float cell = size.x > 0 ? std::round(CameraManager::Position().x / size.x) * size.x : 0.f;
        if (StageChunkBehavior* c = NewChunk({cell, axis}, true)) chunks.push_back(c);
    }
    // Trim the rightmost, then the leftmost chunk, keeping at least one to grow from.
    if (chunks.size() > 1 && !chunks.front()->IsVisible()) {
        chunks.front()->Clear();
        chunks.erase(chunks.begin());
    }
    if (chunks.size() > 1 && !chunks.back()->IsVisible()) {
        chunks.back()->Clear();
        chunks.pop_back();
    }
    if (chunks.empty()) return;
    if (chunks.front()->HasEmptyRight()) {
        StageChunkBehavior* right = chunks.front();
        if (StageChunkBehavior* c = NewChunk(right->Position() + glm::vec2(right->Size().x, 0.f), true))
            chunks.insert(chunks.begin(), c);
    }
    if (chunks.back()->HasEmptyLeft()) {
        StageChunkBehavior* left = chunks.back();
        if (StageChunkBehavior* c = NewChunk(left->Position() - glm::vec2(left->Size().x, 0.f), true))
            chunks.push_back(c);
    }
}

void HorizontalFieldBehavior::Clear() {
    for (StageChunkBehavior* c : chunks)
        if (c) c->Clear();
    chunks.clear();
    if (backgroundPool) backgroundPool->Destroy();
    if (topPool) topPool->Destroy();
    if (bottomPool) bottomPool->Destroy();
    for (const auto& p : PropPools()) p->Destroy();
}

bool HorizontalFieldBehavior::ValidatePosition(glm::vec2 p) {
    return p.y >= axis - size.y * 0.5f && p.y <= axis + size.y * 0.5f;
}

bool HorizontalFieldBehavior::IsPointOutsideTop(glm::vec2 point, float& distance) {
    const float bound = axis + size.y * 0.5f;
    distance = point.y > bound ? point.y - bound : 0.f;
    return point.y > bound;
}

bool HorizontalFieldBehavior::IsPointOutsideBottom(glm::vec2 point, float& distance) {
    const float bound = axis - size.y * 0.5f;
    distance = point.y < bound ? bound - point.y : 0.f;
    return point.y < bound;
}

bool HorizontalFieldBehavior::IsPointOutsideRight(glm::vec2, float& distance) {
    distance = 0.f;
    return false;
}

bool HorizontalFieldBehavior::IsPointOutsideLeft(glm::vec2, float& distance) {
    distance = 0.f;
    return false;
}

glm::vec2 HorizontalFieldBehavior::GetRandomPositionOnBorder() {
    const float y = axis + engine::Random::Range(-size.y * 0.5f, size.y * 0.5f);
    const float s = engine::Random::Value() < 0.5f ? -1.f : 1.f;
    const float x = PlayerPosition().x + s * CameraManager::HalfWidth() * 1.05f;
    return {x, y};
}

glm::vec2 HorizontalFieldBehavior::GetBossSpawnPosition(BossFenceBehavior& fence, glm::vec2 offset) {
    const glm::vec2 player = PlayerPosition();
    const float h = size.y;
    if (auto* circle = dynamic_cast<CircleFenceBehavior*>(&fence)) {
        if (circle->Radius() < h * 0.5f) circle->SetRadiusOverride(h * 0.5f * 1.1f);
        // The offset's y is read as a height on the strip, not as a distance from the player.
        if (std::fabs(offset.y - player.y) < circle->Radius()) return {player.x, offset.y};
        return {player.x, axis};
    }
    if (auto* rect = dynamic_cast<RectFenceBehavior*>(&fence)) {
        if (h > rect->Height()) rect->SetSizeOverride(rect->Width(), h * 1.1f);
        return {player.x, axis};
    }
    return player + offset;
}

void HorizontalFieldBehavior::RemovePropFromBossFence(BossFenceBehavior& fence) {
    for (StageChunkBehavior* c : chunks)
        if (c) c->RemovePropFromBossFence(fence);
}

}  // namespace nf
