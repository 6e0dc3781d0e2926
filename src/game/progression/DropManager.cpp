/*
 * Owns the drop pools and the list of drops lying on the field, and moves each drop from one to
 * the other. Drop takes a copy from its pool and lists it; Update or a magnet takes it off the
 * list and hands it to FlyToPlayer; its arrival runs OnPickedUp, which switches it off. The list
 * holds weak references, so entries are checked before use. Init has to run before anything can
 * drop, since it builds the pools.
 */
#include "game/progression/DropManager.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "game/progression/DropBehavior.h"
#include "game/progression/ProgressionStage.h"
#include "game/services/EasingExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace nf {

namespace {
DropManager* gInstance = nullptr;
}  // namespace

DropManager::~DropManager() {
    if (gInstance == this) gInstance = nullptr;
}

DropManager* DropManager::Instance() { return gInstance; }

void DropManager::Awake() { gInstance = this; }

// Both links are cut only if they still point here: a newer manager may be the instance by now,
// and the spawner may have been given another target.
void DropManager::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
    if (EnemiesSpawner* spawner = installedIn.Get())
        if (spawner->dropTarget == this) spawner->dropTarget = nullptr;
}

IProgressionStage& DropManager::Progression() const { return stage ? *stage : RunProgression(); }

// Starts over with empty pools, times and list. The spawner is linked before the database check,
// so it has a target even when nothing can drop. A record without a template gets no pool, and
// Drop then returns nullptr for its kind.
void DropManager::Init(EnemiesSpawner* spawner) {
    dropPools.clear();
    lastTimeDropped.clear();
    dropList.clear();
    if (spawner && !spawner->dropTarget) {
        spawner->dropTarget = this;
        installedIn = engine::WeakRef<EnemiesSpawner>(spawner);
    }
    if (!database) {
        engine::Log::Error("DropManager: no drop database; nothing can drop");
        return;
    }
    for (const DropData& data : database->gems) {
        if (!data.prefab) {
            engine::Log::Error("DropManager: the {} record has no template", DropTypeName(data.dropType));
            continue;
        }
        const std::string name = "Drop_" + std::string(DropTypeName(data.dropType));
        dropPools[data.dropType] = std::make_unique<PoolComponent<DropBehavior>>(name, *data.prefab, kPoolStartingSize);
        lastTimeDropped[data.dropType] = 0;
    }
}

// An unknown kind is refused. With a cooldown of 5 and a last drop at time 10, the kind is refused
// at 14 (5 <= 4 fails) and allowed from 15 on.
bool DropManager::CheckDropCooldown(DropType dropType) const {
    const DropData* data = database ? database->GetGemData(dropType) : nullptr;
    if (!data) return false;
    return data->dropCooldown <= engine::Time::GetTime() - LastTimeDropped(dropType);
}

float DropManager::LastTimeDropped(DropType dropType) const {
    auto it = lastTimeDropped.find(dropType);
    return it == lastTimeDropped.end() ? 0.0f : it->second;
}

PoolComponent<DropBehavior>* DropManager::GetPool(DropType dropType) const {
    auto it = dropPools.find(dropType);
    return it == dropPools.end() ? nullptr : it->second.get();
}

DropBehavior* DropManager::Drop(DropType dropType, glm::vec3 position) {
    PoolComponent<DropBehavior>* pool = GetPool(dropType);
    const DropData* data = database ? database->GetGemData(dropType) : nullptr;
    if (!pool || !data) {
        engine::Log::Warning("DropManager: no pool for drop kind {}", static_cast<int>(dropType));
        return nullptr;
    }
    // The larger count decides: 1000 lying and 3000 flying make 4000 copies out, which is full
    // although the list is short. Room is made before GetEntity so that a copy freed by the merge
    // is available to it.
    if (std::max(DropsOnField(), copiesOut) >= kMaxDropsOnField) MergeFarDrops(dropType);
    DropBehavior* drop = pool->GetEntity();
    if (!drop) return nullptr;
    drop->SetManager(this);
    if (drop->CountAsOut(this)) ++copiesOut;
    drop->Init(*data);
    drop->GetTransform().SetPosition(position);
    dropList.emplace_back(drop);
    lastTimeDropped[dropType] = engine::Time::GetTime();
    return drop;
}

// Frees at most one copy per call. When the window holds no pair to merge, the new drop is placed
// all the same, so the limit can be exceeded.
void DropManager::MergeFarDrops(DropType placing) {
    // A window over the older half of the list (drop order: what fell lately, near the player, is
    // spared), moving on at every merge so that merges spread over the field. In it, per group, the two
    // drops farthest from the player, and the farthest of the kind being placed (its copy is then the one
    // the new drop takes, so no pool grows). That one merges into the farthest other of its group; else
    // the farther pair merges.
    const size_t older = dropList.size() / 2;
    if (older < 2) return;
    IPickUpPlayer* player = Progression().Player();
    const glm::vec3 at = player ? player->Position() : glm::vec3(0);
    const size_t window = std::min(older, static_cast<size_t>(kMergeWindow));
    constexpr size_t kNone = static_cast<size_t>(-1);
    // Keeps the two largest distances seen. Offering 4, 9 and 6 gives first (4, none), then (9,
    // 4), then (9, 6).
    struct Far {
        size_t index[2] = {kNone, kNone};
        float distance[2] = {-1, -1};
        void Offer(size_t i, float d2) {
            if (d2 > distance[0]) {
                index[1] = index[0], distance[1] = distance[0];
                index[0] = i, distance[0] = d2;
            } else if (d2 > distance[1]) {
                index[1] = i, distance[1] = d2;
            }
        }
    } far[2];  // groups 1 and 2
    size_t same = kNone;
    float sameDistance = -1;
    for (size_t k = 0; k < window; ++k) {
        const size_t i = (mergeCursor + k) % older;
        DropBehavior* d = dropList[i].Get();
        if (!d || !d->GetGameObject().ActiveSelf()) continue;
        const int group = d->MergeGroup();
        // far has one slot per group, so a new merge group needs a larger array as well as a wider
        // check here.
        if (group < 1 || group > 2) continue;
        const glm::vec3 v = d->GetTransform().GetPosition() - at;
        const float d2 = glm::dot(v, v);
        far[group - 1].Offer(i, d2);
        if (d->GetDropType() == placing && d2 > sameDistance) same = i, sameDistance = d2;
    }
    // With 2000 older entries and the cursor at 1992, a window of 16 covers 1992 to 1999 and 0 to
    // 7, and the next search begins at 8.
    mergeCursor = (mergeCursor + window) % older;
    size_t from = kNone, into = kNone;
    if (same != kNone) {
        const Far& f = far[dropList[same].Get()->MergeGroup() - 1];
        // A drop cannot merge into itself: if it is the farthest of its group, the second farthest
        // takes its worth. If it is alone in its group, from stays unset and the general pair is
        // tried.
        into = f.index[0] == same ? f.index[1] : f.index[0];
        if (into != kNone) from = same;
    }
    if (from == kNone) {
        const Far* pick = nullptr;
        for (const Far& f : far)
            if (f.index[1] != kNone && (!pick || f.distance[0] > pick->distance[0])) pick = &f;
        if (!pick) return;
        from = pick->index[0];
        into = pick->index[1];
    }
    // The worth is added before the erase because erasing shifts later entries and could make the
    // index in into point at another drop. Switching the object off runs OnDisable, which lowers
    // copiesOut.
    DropBehavior* gone = dropList[from].Get();
    dropList[into].Get()->AddWorth(gone->Worth());
    dropList.erase(dropList.begin() + static_cast<std::ptrdiff_t>(from));
    gone->GetGameObject().SetActive(false);  // back in its pool, for the drop being placed
}

bool DropManager::RollDrop(DropType dropType, float chance, glm::vec3 position) {
    // Needed because u can be 0, and 0 >= 0 would let a chance of 0 through.
    if (chance == 0) return false;
    const float u = engine::Random::Value();
    // Chance is a percentage: 25 drops at u = 0.2 (25 >= 20) but not at u = 0.3 (25 < 30).
    if (!(chance >= u * 100) || !CheckDropCooldown(dropType)) return false;
    const glm::vec2 offset = engine::Random::InsideUnitCircle() * kDropScatterRadius;
    return Drop(dropType, position + glm::vec3(offset, 0)) != nullptr;
}

void DropManager::Update() {
    // Advances even without a player. With 7 entries, start 1 visits 1 and 4, start 2 visits 2 and
    // 5, and start 0 visits 0, 3 and 6.
    startIndex = (startIndex + 1) % 3;
    IPickUpPlayer* player = Progression().Player();
    if (!player) return;
    const glm::vec3 playerPosition = player->Position();
    const float radiusSqr = player->MagnetRadiusSqr();
    // Every third entry from the start index is looked at; those that leave the list are dropped in one
    // pass at the end (in order), not one by one, which would move the whole list for each.
    reached.clear();
    bool anyLeaving = false;
    for (size_t i = static_cast<size_t>(startIndex); i < dropList.size(); i += 3) {
        DropBehavior* drop = dropList[i].Get();
        if (!drop || !drop->GetGameObject().ActiveSelf()) {
            // Gone from outside (destroyed, or switched off by a pool reset): forget it.
            dropList[i] = {};
            anyLeaving = true;
            continue;
        }
        const glm::vec3 d = drop->GetTransform().GetPosition() - playerPosition;
        if (glm::dot(d, d) <= radiusSqr) {
            reached.push_back(dropList[i]);
            // The slot is emptied rather than erased, so the indices this loop steps through do
            // not shift.
            dropList[i] = {};
            anyLeaving = true;
        }
    }
    if (anyLeaving) std::erase_if(dropList, [](const engine::WeakRef<DropBehavior>& r) { return r.IsUnset(); });
    // Flights start only once the list is compact, since FlyToPlayer may pick a drop up at once
    // and a magnet's effect changes dropList. The second check catches drops switched off by an
    // earlier pick-up in this loop.
    for (const engine::WeakRef<DropBehavior>& r : reached)
        if (DropBehavior* drop = r.Get(); drop && drop->GetGameObject().ActiveSelf()) FlyToPlayer(*drop, kRadiusFlightSeconds);
    reached.clear();
}

// The caller must have taken the drop off dropList first, or it could be collected again in
// flight. With no centre point to fly to, it takes effect immediately.
void DropManager::FlyToPlayer(DropBehavior& drop, float duration) {
    IPickUpPlayer* player = Progression().Player();
    engine::Transform* center = player ? player->CenterTransform() : nullptr;
    if (!center) {
        drop.OnPickedUp();
        return;
    }
    engine::WeakRef<DropBehavior> weak(&drop);
    const uint32_t life = drop.LifeId();
    IEasingCoroutine flight = EasingExtensions::DoPosition(drop.GetTransform(), *center, duration);
    flight.SetEasing(EasingType::BackIn).SetOnFinish([weak, life] {
        DropBehavior* d = weak.Get();
        // The weak reference covers a destroyed drop, the life number a copy that was reused in
        // the meantime.
        if (d && d->LifeId() == life && d->GetGameObject().ActiveSelf()) {
            // Cleared first because OnPickedUp switches the drop off, and OnDisable would
            // otherwise try to stop the flight that is just finishing.
            d->SetFlight({});
            d->OnPickedUp();
        }
    });
    drop.SetFlight(flight);
}

void DropManager::PickUpAllDrop() {
    // On an inactive manager the magnet has no effect and the drops stay listed.
    if (!IsActiveAndEnabled()) return;
    StartRoutine(MagnetRoutine());
}

engine::Routine DropManager::MagnetRoutine() {
    std::vector<engine::WeakRef<DropBehavior>> pulled;
    // Done before the first wait, so Update cannot also collect these drops while they queue for
    // their flight.
    std::erase_if(dropList, [&pulled](const engine::WeakRef<DropBehavior>& r) {
        DropBehavior* drop = r.Get();
        if (!drop || !drop->GetDropData().affectedByMagnet) return false;
        pulled.push_back(r);
        return true;
    });
    for (size_t i = 0; i < pulled.size(); ++i) {
        // Waits before drops 0, 10, 20 and so on: 25 drops leave as 10, 10 and 5 over three
        // frames. A drop may be switched off during these waits, hence the check before each
        // flight.
        if (i % kMagnetDropsPerFrame == 0) co_await engine::NextFrame{};
        DropBehavior* drop = pulled[i].Get();
        if (drop && drop->GetGameObject().ActiveSelf()) FlyToPlayer(*drop, kMagnetFlightSeconds);
    }
    pulled.clear();
}

}  // namespace nf
