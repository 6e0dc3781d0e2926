/*
 * Runs a stage's enemies from pool to death. Timeline wave tracks size the pools, waves and
 * summons take copies from them through Place, and bosses are instantiated on their own. One
 * ordered list of checked references holds them all, and the cap, the target queries, the
 * straggler pass and the wipes work on it. A single death comes back through the enemy's event,
 * which unlists it, drops loot, counts the kill and then calls the placer's callback; the two
 * mass-kill methods unhook that event and do the bookkeeping themselves. Init has to run before
 * wave spawns, since those only look pools up.
 */
#include "game/enemy/EnemiesSpawner.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/enemy/BossfightData.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/EnemyData.h"
#include "game/field/BossFenceBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/camera/CameraManager.h"
#include "game/flow/GameController.h"
#include "game/player/PlayerBehavior.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "game/services/PoolComponent.h"
#include "game/timeline/ToolkitExtensions.h"
#include "game/timeline/WaveTrack.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timeline/PlayableDirector.h"

namespace nf {

namespace {

constexpr int kPositionAttempts = 10;
constexpr float kOutsideViewPadding = 0.5f;
constexpr float kCircleRadiusFactor = 1.05f;
// Caps the estimate before it is doubled, so a prepared pool can start with up to 200 copies.
constexpr int kMaxPoolStartingSize = 100;
constexpr int kSinglePoolStartingSize = 10;

// Falls back to the origin without a player, so a circular spawn is then centred on (0, 0).
glm::vec2 PlayerPosition() {
    PlayerBehavior* player = PlayerBehavior::Player();
    if (!player) return {0, 0};
    const glm::vec3 p = player->GetTransform().GetPosition();
    return {p.x, p.y};
}

glm::vec2 PositionOf(EnemyBehavior& enemy) {
    const glm::vec3 p = enemy.GetTransform().GetPosition();
    return {p.x, p.y};
}

// Without a stage field every position is accepted, so the first candidate of ChooseSpawnPosition
// is taken.
bool FieldAccepts(glm::vec2 p) {
    StageFieldManager* field = StageFieldManager::Instance();
    return !field || field->ValidatePosition(p, {0, 0}, true);
}


}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// PoolComponent and EnemyDropData; destroying the pool map and the drop buffer needs the complete
// types.
EnemiesSpawner::EnemiesSpawner() = default;
EnemiesSpawner::~EnemiesSpawner() { IWaveSpawner::ClearCurrent(this); }

// [SECTION] set-up

int EnemiesSpawner::TeleportStride(int aliveCount) { return std::clamp(aliveCount / 20, 1, 100); }

PoolComponent<EnemyBehavior>* EnemiesSpawner::GetPool(EnemyType type) const {
    auto it = enemyPools.find(static_cast<int32_t>(type));
    return it == enemyPools.end() ? nullptr : it->second.get();
}

// startingSize counts only when the pool is created; an existing pool comes back unchanged, which
// is why PreparePools also calls Reserve. A failed type is not remembered, so each later call for
// it logs again and returns nullptr.
PoolComponent<EnemyBehavior>* EnemiesSpawner::EnsurePool(EnemyType type, int startingSize) {
    if (PoolComponent<EnemyBehavior>* existing = GetPool(type)) return existing;
    const EnemyData* data = database ? database->GetEnemyData(type) : nullptr;
    const engine::Template* prefab = data ? data->Prefab() : nullptr;
    if (!prefab) {
        engine::Log::Error("EnemiesSpawner: no enemy record with a template for {}; its waves spawn nothing",
                           EnemyTypeName(type));
        return nullptr;
    }
    auto pool = std::make_unique<PoolComponent<EnemyBehavior>>(fmt::format("Enemy {}", EnemyTypeName(type)), *prefab,
                                                                startingSize);
    // Taken before the move below, which leaves the local pointer empty; the map owns the pool
    // from then on.
    PoolComponent<EnemyBehavior>* raw = pool.get();
    enemyPools[static_cast<int32_t>(type)] = std::move(pool);
    return raw;
}

void EnemiesSpawner::PreparePools(const engine::PlayableDirector& timelinePlayer) {
    // Recorded before the null check, so a director without a timeline is remembered as nullptr
    // and Update does not call this again every frame.
    poolsPreparedFor = timelinePlayer.GetAsset().get();
    if (!timelinePlayer.GetAsset()) return;
    // Pool sizes from the wave clips' estimates, largest per type. The track carries the type (the
    // clips get it only when the director builds its graph).
    std::map<int32_t, int> largest;
    // Collected apart from the estimates, so that a track without wave clips still gets a pool
    // from the last loop.
    std::vector<EnemyType> trackTypes;
    for (const auto& track : timelinePlayer.GetAsset()->Tracks()) {
        const auto* waveTrack = dynamic_cast<const WaveTrack*>(track.get());
        if (!waveTrack) continue;
        if (std::find(trackTypes.begin(), trackTypes.end(), waveTrack->enemyType) == trackTypes.end())
            trackTypes.push_back(waveTrack->enemyType);
        for (const engine::TimelineClip& clip : track->Clips()) {
            const auto* wave = dynamic_cast<const WaveAsset*>(clip.asset.get());
            if (!wave) continue;
            const int estimate = wave->EnemiesCountFor(clip.duration);
            // The first clip of a type inserts its estimate and later ones can only raise it:
            // clips of 12, 30 and 20 leave 30. Estimates are not summed across clips or tracks.
            auto [it, inserted] = largest.try_emplace(static_cast<int32_t>(waveTrack->enemyType), estimate);
            if (!inserted) it->second = std::max(it->second, estimate);
        }
    }
    // Room for the living ones and as many dissolving behind them (see the header); a pool made for an
    // earlier timeline grows to that size.
    for (auto& [type, estimate] : largest) {
        // An estimate of 30 gives 60, one of 250 is cut to 100 and gives 200, and a negative one
        // counts as 1 and gives 2.
        const int startingSize = 2 * (estimate < 0 ? 1 : std::min(estimate, kMaxPoolStartingSize));
        if (PoolComponent<EnemyBehavior>* pool = EnsurePool(static_cast<EnemyType>(type), startingSize))
            pool->Reserve(startingSize + 1);
    }
    // Types handled above already have their pool and pass through untouched; this creates the
    // ones that had no estimate.
    for (EnemyType type : trackTypes) EnsurePool(type, 1);
}

void EnemiesSpawner::Init(engine::PlayableDirector* timelinePlayer) {
    // Fetched first because the kill counter below starts from it. Without a save manager
    // stageSave keeps its value, and the code that uses it checks for null.
    if (ISaveManager* saves = GameController::SaveManager()) stageSave = saves->GetSave<StageSave>(GameController::kStageSaveKey);

    director = engine::WeakRef<engine::PlayableDirector>(timelinePlayer);
    if (timelinePlayer) PreparePools(*timelinePlayer);

    // Continues the saved count only when the record is not marked for reset; a reset or a missing
    // record starts at 0.
    enemiesDiedCounter = stageSave && !stageSave->ResetStageData() ? stageSave->EnemiesKilled() : 0;
    // Written back at once, so a fresh run replaces the count left in the record by the run
    // before.
    if (stageSave) stageSave->SetEnemiesKilled(enemiesDiedCounter);
    onKillsChanged.Invoke(enemiesDiedCounter);
    // Installed last, once the pools and the counter are ready for the waves that will call Spawn
    // through it.
    IWaveSpawner::SetCurrent(this);
}

void EnemiesSpawner::OnDestroy() {
    IWaveSpawner::ClearCurrent(this);
    // Enemies can outlive the spawner, so its handlers are taken off the ones still listed; an
    // enemy that died earlier was unsubscribed at its death.
    for (const auto& ref : enemies)
        if (EnemyBehavior* e = ref.Get()) e->onEnemyDied.UnsubscribeAll(this);
    enemies.clear();
    diedCallbacks.clear();
}

// A caller's callback for one placed enemy, heard once at its death right after the spawner's own
// handler. Kept here rather than subscribed to the enemy: a subscription of a callback with its
// captures would allocate for every enemy placed, many times a second at the cap.
void EnemiesSpawner::SetDiedCallback(EnemyBehavior& enemy, EnemyDiedCallback callback) {
    // Entries are keyed by the enemy's address, with at most one per enemy. A pooled copy comes
    // back at the same address, so a leftover entry is found here and replaced or removed.
    auto it = std::find_if(diedCallbacks.begin(), diedCallbacks.end(), [&](const auto& d) { return d.enemy == &enemy; });
    if (it == diedCallbacks.end()) {
        if (callback) diedCallbacks.push_back({&enemy, std::move(callback)});
        return;
    }
    // A copy placed again replaces what it carried from its last life.
    if (callback) {
        it->callback = std::move(callback);
    } else {
        *it = std::move(diedCallbacks.back());
        // The last entry was moved into the gap; order does not matter because entries are looked
        // up by enemy. An empty callback thus also wipes one left from an earlier life.
        diedCallbacks.pop_back();
    }
}

void EnemiesSpawner::CallDiedCallback(EnemyBehavior& enemy) {
    auto it = std::find_if(diedCallbacks.begin(), diedCallbacks.end(), [&](const auto& d) { return d.enemy == &enemy; });
    if (it == diedCallbacks.end()) return;
    // Moved out and its entry removed before the call, because the callback may place another
    // enemy, and the push into diedCallbacks could invalidate the iterator. It also ensures the
    // callback is heard only once.
    EnemyDiedCallback callback = std::move(it->callback);
    *it = std::move(diedCallbacks.back());
    diedCallbacks.pop_back();
    callback(enemy);
}

// [SECTION] spawning

glm::vec2 EnemiesSpawner::ChooseSpawnPosition(bool circularSpawn) const {
    const glm::vec2 player = PlayerPosition();
    glm::vec2 candidate = player;
    for (int attempt = 0; attempt < kPositionAttempts; ++attempt) {
        if (circularSpawn) {
            const float hw = CameraManager::HalfWidth(), hh = CameraManager::HalfHeight();
            // Half the view's diagonal, so a circle of this radius around the view's centre passes
            // through its corners. With half sizes 8 and 6 it is 10, and the factor puts the enemy
            // 10.5 from the player.
            const float r = std::sqrt(hh * hh + hw * hw);
            const glm::vec3 s = engine::Random::OnUnitSphere();
            glm::vec2 dir{s.x, s.y};
            const float len = glm::length(dir);
            // Dropping z from the sphere point leaves a vector of varying length, so it is
            // normalised to land on the circle. Near a pole the length is almost 0, and a fixed
            // direction avoids dividing by it.
            dir = len > 1e-6f ? dir / len : glm::vec2(1, 0);
            candidate = player + dir * r * kCircleRadiusFactor;
        } else {
            candidate = CameraManager::GetRandomPointOutsideCamera(kOutsideViewPadding);
        }
        if (FieldAccepts(candidate)) return candidate;
    }
    // Walk from the last candidate towards the player: 90 % of the way, then 80 %, ... 10 %.
    for (int j = 1; j <= 9; ++j) {
        // The factor shrinks from 0.9 to 0.1, so the tries start close to the player and go back
        // outwards. With the player at x = 0 and the candidate at x = 20 they are 2, 4, ... 18,
        // and the first accepted one wins, even inside the view.
        const glm::vec2 p = candidate + (1.f - static_cast<float>(j) / 10.f) * (player - candidate);
        if (FieldAccepts(p)) return p;
    }
    // Reached when the field refused all ten candidates and all nine points on the way.
    StageFieldManager* field = StageFieldManager::Instance();
    return field ? field->GetRandomPositionOnBorder() : candidate;
}

engine::PlayableDirector* EnemiesSpawner::Director() const { return director.Get(); }

void EnemiesSpawner::SetStage(IEnemyStage* enemyStage) {
    // Kept as well as handed out, because Place and SpawnBoss pass it to enemies made later.
    // nullptr goes the same way, which is how a departing stage is taken off the living enemies.
    stage = enemyStage;
    for (const auto& ref : enemies)
        if (EnemyBehavior* enemy = ref.Get()) enemy->SetStage(enemyStage);
}

// Shared end of both Spawn overloads, which must set the data and the wave override first. The
// death handler and callback are attached before Play, and the enemy is listed before
// onEnemySpawned, so observers already find it in the list and in AliveCount.
void EnemiesSpawner::Place(EnemyBehavior& enemy, glm::vec2 position, EnemyDiedCallback onEnemyDied) {
    enemy.GetTransform().SetPosition({position.x, position.y, 0});
    enemy.SetStage(stage);
    enemy.onEnemyDied.Subscribe(this, &EnemiesSpawner::OnEnemyDied);
    SetDiedCallback(enemy, std::move(onEnemyDied));
    enemy.Play();
    enemies.emplace_back(&enemy);
    onEnemySpawned.Invoke(enemy);
}

int EnemiesSpawner::Spawn(EnemyType type, const WaveOverride& waveOverride, bool circularSpawn, int amount,
                          EnemyDiedCallback onEnemyDied) {
    PoolComponent<EnemyBehavior>* pool = GetPool(type);
    if (!pool) return 0;  // Init logged why (no record or template for the type)
    const EnemyData* data = database ? database->GetEnemyData(type) : nullptr;
    int placed = 0;
    // The cap is checked again for each enemy because Place lengthens the list: with 495 listed, a
    // cap of 500 and an amount of 10, five are placed and 5 is returned.
    for (int i = 0; i < amount && AliveCount() < enemiesCap; ++i) {
        EnemyBehavior* enemy = pool->GetEntity();
        if (!enemy) break;
        enemy->SetData(data);
        enemy->SetWaveOverride(&waveOverride);
        Place(*enemy, ChooseSpawnPosition(circularSpawn), onEnemyDied);
        ++placed;
    }
    return placed;
}

EnemyBehavior* EnemiesSpawner::Spawn(EnemyType enemyType, glm::vec2 position, EnemyDiedCallback onEnemyDied) {
    if (AliveCount() >= enemiesCap) return nullptr;
    // A summoned type may have no wave track, so its pool is made on first use, unlike in the wave
    // overload, which only looks it up.
    PoolComponent<EnemyBehavior>* pool = EnsurePool(enemyType, kSinglePoolStartingSize);
    if (!pool) return nullptr;
    EnemyBehavior* enemy = pool->GetEntity();
    if (!enemy) return nullptr;
    enemy->SetData(database ? database->GetEnemyData(enemyType) : nullptr);
    // Clears what a reused copy may carry from a wave; having no override is also what makes
    // TeleportStragglers leave summoned enemies where they are.
    enemy->SetWaveOverride(nullptr);
    Place(*enemy, position, std::move(onEnemyDied));
    return enemy;
}

const BossfightData* EnemiesSpawner::GetBossData(BossType bossType) const {
    return bossfightDatabase ? bossfightDatabase->GetBossfight(bossType) : nullptr;
}

// Follows Place's steps on an instantiated copy, with OnBossDied as the handler and without
// raising onEnemySpawned. The cap is not checked, though the boss takes a place in the list and so
// counts towards it.
EnemyBehavior* EnemiesSpawner::SpawnBoss(BossType bossType, glm::vec2 spawnPosition, EnemyDiedCallback onBossDied) {
    const BossfightData* data = GetBossData(bossType);
    const engine::Template* prefab = data ? data->BossPrefab() : nullptr;
    if (!prefab) {
        engine::Log::Error("EnemiesSpawner: no boss record with a template for {}; no boss spawned",
                           BossTypeName(bossType));
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*prefab, glm::vec3(spawnPosition, 0));
    EnemyBehavior* boss = copy ? copy->GetComponent<EnemyBehavior>() : nullptr;
    if (!boss) {
        engine::Log::Error("EnemiesSpawner: boss template \"{}\" has no enemy component", prefab->GetName());
        if (copy) engine::Destroy(copy);
        return nullptr;
    }
    // No data is what marks a boss in the list: DealDamageToAllEnemies spares entries whose Data()
    // is null.
    boss->SetData(nullptr);
    boss->SetWaveOverride(nullptr);
    boss->GetTransform().SetPosition({spawnPosition.x, spawnPosition.y, 0});
    boss->SetStage(stage);
    boss->Play();
    boss->onEnemyDied.Subscribe(this, &EnemiesSpawner::OnBossDied);
    SetDiedCallback(*boss, std::move(onBossDied));
    enemies.emplace_back(boss);
    return boss;
}

// [SECTION] deaths and kills

// The list keeps its order (the straggler pass and the random pick walk it by index). Its entries are
// compared as references, which needs no look-up per entry; an enemy already destroyed is listed under
// no live reference, so there is nothing to take out (its entry reads empty and is dropped later).
void EnemiesSpawner::Unlist(EnemyBehavior& enemy) {
    const engine::WeakRef<EnemyBehavior> ref(&enemy);
    if (ref.Get() != &enemy) return;
    auto it = std::find(enemies.begin(), enemies.end(), ref);
    if (it != enemies.end()) enemies.erase(it);
}

// Unlisting comes first, so whatever the drops, the kill event or the callback set off no longer
// sees this enemy, and a callback that spawns finds its place under the cap free. Unsubscribing
// matters because Place subscribes again when the pooled copy is reused; otherwise one death would
// be handled twice.
void EnemiesSpawner::OnEnemyDied(EnemyBehavior& enemy) {
    Unlist(enemy);
    enemy.onEnemyDied.Unsubscribe(this, &EnemiesSpawner::OnEnemyDied);
    RollDrops(enemy, PositionOf(enemy));
    AddKills(1);
    CallDiedCallback(enemy);
}

void EnemiesSpawner::OnBossDied(EnemyBehavior& boss) {
    Unlist(boss);
    boss.onEnemyDied.Unsubscribe(this, &EnemiesSpawner::OnBossDied);
    const glm::vec2 position = PositionOf(boss);
    if (dropTarget) {
        if (boss.ShouldSpawnChestOnDeath && (!stage || stage->CanGrantBossChest()))
            dropTarget->Drop(static_cast<int32_t>(DropType::Chest), position + engine::Random::InsideUnitCircle());
        dropTarget->Drop(static_cast<int32_t>(DropType::Magnet), position + engine::Random::InsideUnitCircle());
        dropTarget->Drop(static_cast<int32_t>(DropType::Food), position + engine::Random::InsideUnitCircle());
    }
    // Raised before the kill event and the callback, so both already read a BossesKilled that
    // includes this boss.
    ++bossesKilled;
    AddKills(1);
    CallDiedCallback(boss);
}

void EnemiesSpawner::RollDrops(EnemyBehavior& enemy, glm::vec2 position) {
    if (!dropTarget) return;
    // A copy: dying clears the wave override, whose drop list this may be. Into a kept buffer, taken
    // for the roll so that a roll set off inside a drop still has its own.
    std::vector<EnemyDropData> drops = std::move(dropScratch);
    const std::vector<EnemyDropData>& source = enemy.GetDropData();
    drops.assign(source.begin(), source.end());
    for (const EnemyDropData& drop : drops) {
        // A roll of exactly 0 would pass the test below even for a chance of 0, so such entries
        // are skipped outright.
        if (drop.chance == 0) continue;
        const float u = engine::Random::Value();
        const auto type = static_cast<int32_t>(drop.dropType);
        // chance is a percentage: at 25, u = 0.20 gives 20 and passes, u = 0.30 gives 30 and
        // fails. The cooldown is asked only after a successful roll.
        if (drop.chance >= u * 100 && dropTarget->CheckDropCooldown(type))
            dropTarget->Drop(type, position + engine::Random::InsideUnitCircle() * 0.2f);
    }
    drops.clear();
    // Hands the emptied buffer back with its capacity, so later rolls can fill it without
    // allocating.
    dropScratch = std::move(drops);
}

// The record is updated before the event, so listeners see both agree. A count of 0, as from a
// wipe that met no enemy, still writes and announces.
void EnemiesSpawner::AddKills(int count) {
    enemiesDiedCounter += count;
    if (stageSave) stageSave->SetEnemiesKilled(enemiesDiedCounter);
    onKillsChanged.Invoke(enemiesDiedCounter);
}

void EnemiesSpawner::KillEveryEnemy() {
    // Taken out of the list first: whatever the deaths set off sees only the enemies still alive.
    std::vector<engine::WeakRef<EnemyBehavior>> dying = std::move(enemies);
    // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly.
    // Enemies placed by the death callbacks collect here and survive the wipe.
    enemies.clear();
    int killed = 0;
    for (const auto& ref : dying) {
        EnemyBehavior* enemy = ref.Get();
        if (!enemy) continue;
        // The list mixes bosses and ordinary enemies, so both handlers are taken off. Left on,
        // they would drop loot and count each kill a second time; a boss killed here adds to the
        // kill counter but not to BossesKilled.
        enemy->onEnemyDied.Unsubscribe(this, &EnemiesSpawner::OnEnemyDied);
        enemy->onEnemyDied.Unsubscribe(this, &EnemiesSpawner::OnBossDied);
        enemy->Kill();
        // The spawner's handler normally makes this call; with it unsubscribed the placer would
        // otherwise never hear of the death.
        CallDiedCallback(*enemy);
        ++killed;
    }
    AddKills(killed);
}

// Splits the list into killed and survivors. Enemies the damage would finish are unhooked and
// handled here, so the pass ends in one AddKills with the total instead of one event per death.
void EnemiesSpawner::DealDamageToAllEnemies(float damage) {
    std::vector<engine::WeakRef<EnemyBehavior>> all = std::move(enemies);
    enemies.clear();
    std::vector<engine::WeakRef<EnemyBehavior>> survivors;
    int killed = 0;
    for (const auto& ref : all) {
        EnemyBehavior* enemy = ref.Get();
        if (!enemy) continue;
        if (!enemy->Data()) {  // bosses are spared
            survivors.push_back(ref);
            continue;
        }
        // Damage equal to the remaining hit points kills: 10 against 10 HP takes this branch, 10
        // against 11 goes to TakeDamage.
        if (damage >= enemy->HP()) {
            enemy->onEnemyDied.Unsubscribe(this, &EnemiesSpawner::OnEnemyDied);
            const glm::vec2 position = PositionOf(*enemy);
            // Copied before Kill, because dying clears the wave override that may own this list. A
            // local copy rather than dropScratch, and rolled after the callback, whereas
            // OnEnemyDied rolls first.
            const std::vector<EnemyDropData> drops = enemy->GetDropData();
            enemy->Kill();
            CallDiedCallback(*enemy);
            if (dropTarget) {
                for (const EnemyDropData& drop : drops) {
                    if (drop.chance == 0) continue;
                    const float u = engine::Random::Value();
                    const auto type = static_cast<int32_t>(drop.dropType);
                    if (drop.chance >= u * 100 && dropTarget->CheckDropCooldown(type))
                        dropTarget->Drop(type, position + engine::Random::InsideUnitCircle() * 0.2f);
                }
            }
            ++killed;
        } else {
            enemy->TakeDamage(damage);
            survivors.push_back(ref);
        }
    }
    // Enemies spawned by death handlers during the pass come after the survivors.
    survivors.insert(survivors.end(), enemies.begin(), enemies.end());
    // Survivors keep their relative order, which the index-based straggler pass relies on to reach
    // entries evenly.
    enemies = std::move(survivors);
    AddKills(killed);
}

// [SECTION] queries

EnemyBehavior* EnemiesSpawner::GetClosestEnemy(glm::vec2 point) {
    // Drops entries of destroyed enemies first, so the loop can use Get() without a null check.
    // This changes the list, so do not call it while iterating over Enemies().
    std::erase_if(enemies, [](const auto& ref) { return ref.Get() == nullptr; });
    EnemyBehavior* closest = nullptr;
    float best = 0;
    for (const auto& ref : enemies) {
        EnemyBehavior* enemy = ref.Get();
        if (!enemy->IsAlive()) continue;
        const glm::vec2 d = PositionOf(*enemy) - point;
        // Squared distances order the same way as real ones and save the root. On a tie the enemy
        // listed earlier stays.
        const float distance = glm::dot(d, d);
        if (!closest || distance < best) {
            closest = enemy;
            best = distance;
        }
    }
    return closest;
}

EnemyBehavior* EnemiesSpawner::GetRandomVisibleEnemy() {
    if (enemies.empty()) return nullptr;
    // Ten random picks come first; if all miss, the scan below returns the first visible enemy in
    // list order, so nullptr means that none is visible.
    for (int i = 0; i < 10; ++i) {
        EnemyBehavior* enemy = enemies[static_cast<size_t>(engine::Random::Range(0, AliveCount()))].Get();
        if (enemy && enemy->IsAlive() && enemy->IsVisible()) return enemy;
    }
    for (const auto& ref : enemies) {
        EnemyBehavior* enemy = ref.Get();
        if (enemy && enemy->IsAlive() && enemy->IsVisible()) return enemy;
    }
    return nullptr;
}

std::vector<EnemyBehavior*> EnemiesSpawner::GetEnemiesInRadius(glm::vec2 position, float radius) {
    std::vector<EnemyBehavior*> out;
    GetEnemiesInRadius(position, radius, out);
    return out;
}

// Appends without clearing out, so a caller reusing its buffer has to empty it first. The edge is
// included: at radius 3 an enemy exactly 3 away compares 9 <= 9 and is taken.
void EnemiesSpawner::GetEnemiesInRadius(glm::vec2 position, float radius, std::vector<EnemyBehavior*>& out) {
    const float r2 = radius * radius;
    for (const auto& ref : enemies) {
        EnemyBehavior* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        const glm::vec2 d = PositionOf(*enemy) - position;
        if (glm::dot(d, d) <= r2) out.push_back(enemy);
    }
}

// [SECTION] stragglers

void EnemiesSpawner::Update() {
    // Compares timeline addresses, so the pools are prepared again only in the frame after the
    // director's asset changes.
    if (const engine::PlayableDirector* d = director.Get(); d && d->GetAsset().get() != poolsPreparedFor) PreparePools(*d);
    if (isOffscreenTeleportEnabled) TeleportStragglers();
}

void EnemiesSpawner::TeleportStragglers() {
    PlayerBehavior* player = PlayerBehavior::Player();
    if (!player || enemies.empty()) return;
    const int count = AliveCount();
    const int step = TeleportStride(count);
    const float hw = CameraManager::HalfWidth(), hh = CameraManager::HalfHeight();
    // A squared distance, so the multiplier acts on the square: with half sizes 8 and 6 and 1.3 it
    // is 130, a distance of about 11.4 against a half diagonal of 10.
    const float threshold = diagonalDistanceMultiplier * (hw * hw + hh * hh);
    const glm::vec2 playerPosition = PlayerPosition();
    const glm::vec2 look = player->LookDirection();
    // The starting index moves on with the frame number, so a steady list is covered once every
    // step frames. With 500 enemies the step is 25, and frame 1003 checks 3, 28, 53 and so on, 20
    // in all.
    for (int i = engine::Time::FrameCount() % step; i < count; i += step) {
        EnemyBehavior* enemy = enemies[static_cast<size_t>(i)].Get();
        if (!enemy || !enemy->IsAlive()) continue;
        // Summoned enemies have no wave override: skipped, and the pass goes on.
        const WaveOverride* waveOverride = enemy->GetWaveOverride();
        if (!waveOverride || waveOverride->DisableOffscreenTeleport()) continue;
        const glm::vec2 d = PositionOf(*enemy) - playerPosition;
        const float distanceSqr = glm::dot(d, d);
        if (distanceSqr <= threshold) continue;
        // Cannot divide by zero while the threshold is not negative, since the distance is above
        // it here.
        const glm::vec2 away = d / std::sqrt(distanceSqr);
        // With the cone at 0.8 the limit is -0.2, so for a unit look direction only enemies more
        // than about 101.5 degrees off it are moved; those ahead or beside the player stay.
        if (glm::dot(away, look) >= teleportConeSize - 1) continue;
        const float degrees = static_cast<float>(engine::Random::Range(-45, 45));
        const float a = glm::radians(degrees);
        const glm::vec2 turned{look.x * std::cos(a) - look.y * std::sin(a), look.x * std::sin(a) + look.y * std::cos(a)};
        // Rotates the look direction by up to 45 degrees either way and goes out to the threshold
        // distance. For a unit look direction the enemy lands at the limit rather than beyond it,
        // ahead of the player. The field is not asked about this position.
        const glm::vec2 target = playerPosition + std::sqrt(threshold) * turned;
        const glm::vec3 old = enemy->GetTransform().GetPosition();
        enemy->GetTransform().SetPosition({target.x, target.y, old.z});
    }
}

}  // namespace nf
