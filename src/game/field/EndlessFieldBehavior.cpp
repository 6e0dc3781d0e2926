/*
 * Keeps an endless background by holding a rectangular grid of pooled chunks around the camera.
 * The grid is a list of rows, top row first and each row from left to right, so its corners stand
 * for its edges. Each Update first replaces a grid that has left the view entirely, then trims
 * edges that are out of sight, then grows edges that show a gap. Init must come first, since it
 * makes the pool and the first chunk. The border and position queries give fixed answers or follow
 * the player, as the field has no walls.
 */
#include "game/field/EndlessFieldBehavior.h"

#include <cmath>

#include "game/field/StageChunkBehavior.h"
#include "platform/render/Camera.h"
#include "game/camera/CameraManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
// An empty slot counts as invisible, so it does not keep its row or column from being trimmed.
bool Invisible(const StageChunkBehavior* c) { return !c || !c->IsVisible(); }
}  // namespace

void EndlessFieldBehavior::Init(std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp) {
    AbstractFieldBehavior::Init(std::move(stageFieldData), spawnProp);
    chunks.clear();
    wait = false;
    initFrame = engine::Time::FrameCount();
    if (!Data() || !Data()->BackgroundPrefab()) {
        engine::Log::Error("Endless field: the field data has no background template");
        return;
    }
    pool = std::make_unique<PoolComponent<StageChunkBehavior>>("Background", *Data()->BackgroundPrefab(), 9, Root());
    // The first chunk is where the player starts: no props on it.
    if (StageChunkBehavior* first = NewChunk({0.f, 0.f})) chunks.push_back({first});
}

StageChunkBehavior* EndlessFieldBehavior::NewChunk(glm::vec2 position) {
    StageChunkBehavior* c = pool ? pool->GetEntity() : nullptr;
    if (!c) return nullptr;
    engine::Transform& t = c->GetTransform();
    // A pooled chunk may carry a transform from earlier use, so rotation and scale are reset along
    // with the position. Props are left to the caller, which is how the first chunk stays bare.
    t.SetLocalRotation(0.f);
    t.SetLocalScale({1.f, 1.f, 1.f});
    t.SetPosition({position.x, position.y, 0.f});
    return c;
}

// Turns true on the frame after Init even if Update has not run yet; once Update sets wait, it
// stays true until the next Init.
bool EndlessFieldBehavior::IsGrowing() const { return wait || engine::Time::FrameCount() > initFrame; }

void EndlessFieldBehavior::Update() {
    if (!wait) {
        if (engine::Time::FrameCount() <= initFrame) return;  // growth starts on the frame after Init
        wait = true;
    }
    if (GridOutOfView()) Reseed();
    Trim();
    Grow();
}

bool EndlessFieldBehavior::GridOutOfView() const {
    if (RowCount() == 0 || ColumnCount() == 0) return false;
    // These two corners give the extent of the whole grid. If it ends at x = 30 and the view
    // begins at x = 35, nothing of it can be seen.
    const StageChunkBehavior* topLeft = chunks.front().front();
    const StageChunkBehavior* bottomRight = chunks.back().back();
    if (!topLeft || !bottomRight) return false;
    return topLeft->LeftBound() > CameraManager::RightBound() || bottomRight->RightBound() < CameraManager::LeftBound() ||
           topLeft->TopBound() < CameraManager::BottomBound() || bottomRight->BottomBound() > CameraManager::TopBound();
}

void EndlessFieldBehavior::Reseed() {
    // The size is read before the chunks are cleared and forgotten. GridOutOfView has already made
    // sure that this corner exists.
    const glm::vec2 size = chunks.front().front()->Size();
    for (auto& row : chunks)
        for (StageChunkBehavior* c : row)
            if (c) c->Clear();
    chunks.clear();
    const glm::vec2 view = CameraManager::Position();
    // Snapping to whole chunk sizes keeps the new chunk on the lattice that began at the origin:
    // with a width of 20 and the view at x = 47, 47 / 20 rounds to 2 and the chunk lands at x =
    // 40.
    const glm::vec2 cell(size.x > 0 ? std::round(view.x / size.x) * size.x : 0.f,
                         size.y > 0 ? std::round(view.y / size.y) * size.y : 0.f);
    if (StageChunkBehavior* c = NewChunk(cell)) {
        SpawnProp(*c);
        chunks.push_back({c});
    }
}

void EndlessFieldBehavior::Trim() {
    // Each step needs something to keep: the grid never loses its last row or column, so growth always
    // has an edge to build from (a view that jumped past every chunk is caught up with row by row).
    auto clearAll = [](std::vector<StageChunkBehavior*>& row) {
        for (StageChunkBehavior* c : row)
            if (c) c->Clear();
    };
    // A row or column is judged by its two end chunks. The tests run one after another on the grid
    // as already trimmed, so the counts are checked anew each time.
    if (RowCount() > 1 && Invisible(chunks.front().front()) && Invisible(chunks.front().back())) {
        clearAll(chunks.front());
        chunks.erase(chunks.begin());
    }
    if (ColumnCount() > 1 && Invisible(chunks.front().front()) && Invisible(chunks.back().front())) {
        // One chunk leaves every row, so all rows keep the same length.
        for (auto& row : chunks) {
            if (row.front()) row.front()->Clear();
            row.erase(row.begin());
        }
    }
    if (ColumnCount() > 1 && Invisible(chunks.back().back()) && Invisible(chunks.front().back())) {
        for (auto& row : chunks) {
            if (row.back()) row.back()->Clear();
            row.pop_back();
        }
    }
    if (RowCount() > 1 && Invisible(chunks.back().back()) && Invisible(chunks.back().front())) {
        clearAll(chunks.back());
        chunks.pop_back();
    }
}

void EndlessFieldBehavior::Grow() {
    if (RowCount() == 0 || ColumnCount() == 0) return;
    auto spawn = [this](glm::vec2 at) {
        StageChunkBehavior* c = NewChunk(at);
        if (c) SpawnProp(*c);
        return c;
    };
    // At most one row or column is added per side in a call, placed one chunk size away from its
    // neighbour. A single chunk with gaps all round becomes 3 x 3 in one call, which is the nine
    // chunks the pool starts with.
    if (chunks.front().front()->HasEmptyTop()) {
        std::vector<StageChunkBehavior*> row;
        row.reserve(chunks.front().size());
        for (StageChunkBehavior* c : chunks.front()) row.push_back(spawn(c->Position() + glm::vec2(0.f, c->Size().y)));
        chunks.insert(chunks.begin(), std::move(row));
    }
    if (chunks.back().back()->HasEmptyBottom()) {
        std::vector<StageChunkBehavior*> row;
        row.reserve(chunks.front().size());
        for (StageChunkBehavior* c : chunks.back()) row.push_back(spawn(c->Position() - glm::vec2(0.f, c->Size().y)));
        chunks.push_back(std::move(row));
    }
    // Columns come after rows, so the corner tested may be a new chunk, and the loop also extends
    // the rows just added. This keeps the grid rectangular.
    if (chunks.front().front()->HasEmptyLeft()) {
        for (auto& row : chunks) {
            StageChunkBehavior* first = row.front();
            row.insert(row.begin(), spawn(first->Position() - glm::vec2(first->Size().x, 0.f)));
        }
    }
    if (chunks.back().back()->HasEmptyRight()) {
        for (auto& row : chunks) {
            StageChunkBehavior* last = row.back();
            row.push_back(spawn(last->Position() + glm::vec2(last->Size().x, 0.f)));
        }
    }
}

void EndlessFieldBehavior::Clear() {
    for (auto& row : chunks)
        for (StageChunkBehavior* c : row)
            if (c) c->Clear();
    // The grid holds plain pointers into the pool, so they are dropped before the pool is
    // destroyed.
    chunks.clear();
    if (pool) pool->Destroy();
    for (const auto& p : PropPools()) p->Destroy();
}

bool EndlessFieldBehavior::ValidatePosition(glm::vec2) { return true; }

// The fence plays no part here: with the player at (12, 5) and an offset of (0, 3), the boss
// appears at (12, 8).
glm::vec2 EndlessFieldBehavior::GetBossSpawnPosition(BossFenceBehavior&, glm::vec2 offset) {
    return PlayerPosition() + offset;
}

// With no border to pick from, the answer is the fixed origin and not a random point.
glm::vec2 EndlessFieldBehavior::GetRandomPositionOnBorder() { return {0.f, 0.f}; }

// No point is outside on any of the four sides; distance is still written, so the caller never
// reads an unset value.
bool EndlessFieldBehavior::IsPointOutsideRight(glm::vec2, float& distance) {
    distance = 0.f;
    return false;
}
bool EndlessFieldBehavior::IsPointOutsideLeft(glm::vec2, float& distance) {
    distance = 0.f;
    return false;
}
bool EndlessFieldBehavior::IsPointOutsideTop(glm::vec2, float& distance) {
    distance = 0.f;
    return false;
}
bool EndlessFieldBehavior::IsPointOutsideBottom(glm::vec2, float& distance) {
    distance = 0.f;
    return false;
}

// Reaches only the chunks in the grid at the time of the call.
void EndlessFieldBehavior::RemovePropFromBossFence(BossFenceBehavior& fence) {
    for (auto& row : chunks)
        for (StageChunkBehavior* c : row)
            if (c) c->RemovePropFromBossFence(fence);
}

}  // namespace nf
