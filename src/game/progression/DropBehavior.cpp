/*
 * Carries a pooled drop through one life, from placement to pick-up. Init opens a new life for the
 * copy, OnPickedUp plays the effect and sound before the kind's own result, and switching the
 * object off leads to OnDisable, which reports to the counting manager and stops a running flight.
 * The particle pools and the coin fraction are shared state outside the objects, so they outlast a
 * single drop's life.
 */
#include "game/progression/DropBehavior.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "game/progression/DropManager.h"
#include "game/progression/ExperienceManager.h"
#include "game/progression/ProgressionStage.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingExtensions.h"
#include "game/services/EasingManager.h"
#include "game/services/PoolComponent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextHash.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace nf {

namespace {

using ParticlePool = PoolComponent<engine::ParticleSystem>;

// Pick-up effects of one kind on at once. A magnet brings thousands of gems in within a second or two: one
// sparkle per gem would grow the pool by as many effects (megabytes, kept for the rest of the run) for a
// burst nobody can tell from a few dozen. The copies are made with the pool, so no pick-up allocates.
constexpr int kPickUpEffects = 64;

// The map is built on first call. Destroying a drop empties it, and a later Init can fill it
// again.
std::unordered_map<DropType, std::unique_ptr<ParticlePool>>& ParticlePools() {
    static std::unordered_map<DropType, std::unique_ptr<ParticlePool>> pools;
    return pools;
}

// Outlives the coins and their pools; nothing in this code resets it except a call to SetLeftover.
float gCoinLeftover = 0;

}  // namespace

// [SECTION] common step

const char* DropBehavior::PickUpSoundPath(int32_t soundHash) {
    switch (soundHash) {
        case kHealSoundHash: return "Sounds/Heal";
        case kFDBtnSoundHash: return "Sounds/FDBtn";
        case kGemSoundHash: return "Sounds/Gem";
        case kMagnetSoundHash: return "Sounds/Magnet";
        default: return "Sounds/Bomb";
    }
}

void DropBehavior::Awake() { pickUpSoundHash = engine::TextHash(pickUpSoundName); }

// The new lifeId makes arrival callbacks from an earlier life of this copy do nothing. The
// particle pool is made only when the kind has none yet, so a later drop of the same kind shares
// it, even if its own template differs.
void DropBehavior::Init(const nf::DropData& data) {
    dropData = data;
    ++lifeId;
    auto& pools = ParticlePools();
    if (pickUpParticle && pools.find(data.dropType) == pools.end()) {
        auto pool = std::make_unique<ParticlePool>("", *pickUpParticle, 2);
        pool->Reserve(kPickUpEffects);
        for (int i = 0; i < pool->Count(); ++i)
            if (engine::ParticleSystem* effect = pool->EntityAt(i)) effect->ReserveParticles();
        pools.emplace(data.dropType, std::move(pool));
    }
}

void DropBehavior::SetManager(DropManager* m) { manager = engine::WeakRef<DropManager>(m); }

// Returns true only when the count has to go up, so placing a copy that this manager already
// counts does not add it twice. If another manager was counting the copy, that one is told it is
// gone before the new one takes over.
bool DropBehavior::CountAsOut(DropManager* m) {
    if (countedBy.Get() == m) return false;
    if (DropManager* before = countedBy.Get()) before->OnCopyReturned();
    countedBy = engine::WeakRef<DropManager>(m);
    return true;
}

DropManager* DropBehavior::Manager() const { return manager.Get(); }

IProgressionStage& DropBehavior::Progression() const {
    DropManager* m = Manager();
    return m ? m->Progression() : RunProgression();
}

void DropBehavior::OnPickedUp() {
    auto& pools = ParticlePools();
    auto it = pools.find(GetDropType());
    if (it != pools.end()) {
        // With the limit reached this can yield no effect; the pick-up then goes on with its sound
        // and result, just without a sparkle.
        if (engine::ParticleSystem* effect = it->second->GetEntityUpTo(kPickUpEffects)) {
            effect->GetTransform().SetPosition(GetTransform().GetPosition());
            effect->Play();
            // The delayed call holds only a weak reference, because the pool and its effects may
            // be destroyed before the delay has run out.
            engine::WeakRef<engine::ParticleSystem> weak(effect);
            EasingManager::For(&effect->GetGameObject()).DoAfter(particleDisableDelay, [weak] {
                if (engine::ParticleSystem* e = weak.Get()) e->GetGameObject().SetActive(false);
            });
        }
    }
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(PickUpSoundPath(pickUpSoundHash));
}

// Clearing countedBy makes each return count once and lets CountAsOut answer true the next time
// the copy is placed.
void DropBehavior::OnDisable() {
    if (DropManager* m = countedBy.Get()) m->OnCopyReturned();
    countedBy.Reset();
    // A drop switched off in flight (pool reset, stage teardown) must not keep moving once reused.
    EasingExtensions::StopIfExists(flight);
    flight = {};
}

// The first drop destroyed clears the pools for every kind; those destroyed after it find an empty
// map and do nothing here.
void DropBehavior::OnDestroy() {
    auto& pools = ParticlePools();
    for (auto& [type, pool] : pools) pool->Destroy();
    pools.clear();
}

int DropBehavior::ParticlePoolCount() { return static_cast<int>(ParticlePools().size()); }

int DropBehavior::PickUpEffectCount() {
    int n = 0;
    for (auto& [type, pool] : ParticlePools()) n += pool->Count();
    return n;
}

// [SECTION] kinds

void GemBehavior::Init(const nf::DropData& data) {
    // merged must go back to 0 here, or a reused copy would still carry the experience of gems
    // merged into it in its last life.
    DropBehavior::Init(data);
    merged = 0;
}

void GemBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    // Switching off does not touch merged, which is cleared only in Init, so XP() below still
    // gives the full worth.
    GetGameObject().SetActive(false);
    if (ExperienceManager* experience = ExperienceManager::Current())
        experience->AddXP(XP());
    else
        engine::Log::Warning("Gem picked up without an experience manager");
}

float CoinDropBehavior::Leftover() { return gCoinLeftover; }
void CoinDropBehavior::SetLeftover(float value) { gCoinLeftover = value; }

void CoinDropBehavior::Init(const nf::DropData& data) {
    DropBehavior::Init(data);
    merged = 0;
}

// Pays out whole coins and keeps the rest. With a multiplier of 1.5, an amount of 1 and nothing
// merged or left over, the total is 1.5: 1 coin is paid and 0.5 kept. The next such coin totals
// 2.0, so 2 are paid and 0 is kept. Without a player the multiplier counts as 1.
void CoinDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    GetGameObject().SetActive(false);
    const IPickUpPlayer* player = Progression().Player();
    const float total =
        (player ? player->GoldMultiplier() : 1.0f) * static_cast<float>(amount + merged) + gCoinLeftover;
    const float whole = std::floor(total);
    gCoinLeftover = total - whole;
    const int32_t coins = static_cast<int32_t>(whole);
    Progression().Coins()->AddCoins(coins);
    engine::Log::Info("金币奖励:{}", coins);
    if (ICoinLabel* label = Progression().CoinLabel()) label->ChangeCoins();
}

void FoodDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    if (IPickUpPlayer* player = Progression().Player()) player->Heal(hp);
    GetGameObject().SetActive(false);
}

// The manager that placed the drop comes first; the class-wide instance is only the fallback. The
// pull runs as a routine on the manager, so this drop can be switched off right after asking for
// it.
void MagnetDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    DropManager* m = Manager();
    if (!m) m = DropManager::Instance();
    if (m) m->PickUpAllDrop();
    GetGameObject().SetActive(false);
}

void BombDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    const IPickUpPlayer* player = Progression().Player();
    if (IStageEnemies* enemies = Progression().Enemies())
        enemies->DealDamageToAllEnemies(damageMultiplier * (player ? player->Damage() : 0.0f));
    else
        engine::Log::Warning("Bomb picked up without enemies to hurt");
    GetGameObject().SetActive(false);
}

void ChestDropBehavior::OnPickedUp() {
    DropBehavior::OnPickedUp();
    GetGameObject().SetActive(false);
    Progression().Chest()->ShowChest();
}

}  // namespace nf
