/*
 * Hurts the enemies standing in a circle around the player, and lets a derived field attach
 * something to them while they are inside. The physics callbacks keep the list of enemies inside:
 * entering lists an enemy, runs OnEnemyEntered and hits it, and leaving undoes that. Update then
 * repeats the hits, each enemy on its own clock, and LateUpdate moves and sizes the field. Without
 * a level record no enemy is listed or hurt.
 */
#include "game/abilities/fields/FieldAbilityBehaviors.h"

#include <algorithm>

#include "game/abilities/PlayerStats.h"
#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemyBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"

namespace nf {

namespace {
// Room for the enemies a field holds at once in a thick crowd, so entering and leaving do not allocate.
constexpr size_t kReservedEnemies = 128;
}  // namespace

template <class TData, class TLevel>
void DamageFieldAbilityBehavior<TData, TLevel>::Awake() {
    enemies.reserve(kReservedEnemies);
}

template <class TData, class TLevel>
bool DamageFieldAbilityBehavior<TData, TLevel>::IsInside(const EnemyBehavior& enemy) const {
    // A destroyed enemy's reference resolves to null and so matches nothing here.
    return std::any_of(enemies.begin(), enemies.end(), [&](const Inside& in) { return in.enemy.Get() == &enemy; });
}

template <class TData, class TLevel>
void DamageFieldAbilityBehavior<TData, TLevel>::Hit(EnemyBehavior& enemy) {
    const TLevel* level = this->GetAbilityLevel();
    if (!level) return;
    // Held in a local so that it spans the TakeDamage call below, which is what ties the hit to
    // this ability.
    const DamageTally::Attribution by(static_cast<int32_t>(this->GetAbilityType()));
    enemy.TakeDamage(level->damage * PlayerStats::Damage());
}

template <class TData, class TLevel>
void DamageFieldAbilityBehavior<TData, TLevel>::OnTriggerEnter2D(engine::Collider2D& other) {
    EnemyBehavior* enemy = other.GetGameObject().GetComponent<EnemyBehavior>();
    if (!enemy || IsInside(*enemy) || !this->GetAbilityLevel()) return;
    // The time of entry is stored as the last hit because Hit runs just below; Update therefore
    // waits a full cooldown before the next one. Enemies already listed were turned away above, so
    // one enemy never has two clocks.
    enemies.push_back(Inside{engine::WeakRef<EnemyBehavior>(enemy), engine::Time::GetTime()});
    OnEnemyEntered(*enemy);
    Hit(*enemy);
}

template <class TData, class TLevel>
void DamageFieldAbilityBehavior<TData, TLevel>::OnTriggerExit2D(engine::Collider2D& other) {
    EnemyBehavior* enemy = other.GetGameObject().GetComponent<EnemyBehavior>();
    if (!enemy) return;
    // An enemy that entered while there was no level record was not listed, so its exit finds
    // nothing and OnEnemyLeft is not called for it.
    const auto it = std::find_if(enemies.begin(), enemies.end(), [&](const Inside& in) { return in.enemy.Get() == enemy; });
    if (it == enemies.end()) return;
    enemies.erase(it);
    OnEnemyLeft(*enemy);
}

template <class TData, class TLevel>
void DamageFieldAbilityBehavior<TData, TLevel>::Update() {
    const TLevel* level = this->GetAbilityLevel();
    if (!level) return;
    const float now = engine::Time::GetTime();
    const float cooldown = level->damageCooldown * PlayerStats::CooldownMultiplier();
    // An enemy destroyed from outside never says it left; it is dropped here. A hit may kill an enemy
    // (and its death may touch others), but the list changes only through the physics step's exits, so
    // walking it by index is safe.
    std::erase_if(enemies, [](const Inside& in) { return in.enemy.Get() == nullptr; });
    for (size_t i = 0; i < enemies.size(); ++i) {
        EnemyBehavior* enemy = enemies[i].enemy.Get();
        if (!enemy || !(now - enemies[i].lastHit > cooldown)) continue;
        // The clock restarts from now, not from the moment the hit fell due. With a cooldown of
        // 0.5 s and a last hit at 10.0, a frame at 10.52 hits and the next hit needs a time beyond
        // 11.02.
        enemies[i].lastHit = now;
        Hit(*enemy);
    }
}

template <class TData, class TLevel>
void DamageFieldAbilityBehavior<TData, TLevel>::Place() {
    this->GetTransform().SetPosition(glm::vec3(PlayerStats::CenterPosition(), 0));
    const TLevel* level = this->GetAbilityLevel();
    if (!level) return;
    const float radius = level->fieldRadius * PlayerStats::SizeMultiplier();
    // The picture is 1 across at scale 1, so it needs the diameter while the collider takes the
    // radius: a fieldRadius of 0.5 with a size multiplier of 1.2 gives a radius of 0.6 and a scale
    // of 1.2.
    if (visuals) visuals->SetLocalScale(glm::vec3(2 * radius, 2 * radius, 0));
    if (abilityCollider) abilityCollider->SetRadius(radius);
}

template <class TData, class TLevel>
void DamageFieldAbilityBehavior<TData, TLevel>::LateUpdate() {
    Place();
}

template <class TData, class TLevel>
void DamageFieldAbilityBehavior<TData, TLevel>::OnDestroy() {
    // Nothing the field did outlives it: the enemies still inside lose its slow.
    std::vector<Inside> inside;
    // The member list is emptied before the callbacks run, so an exit reported meanwhile finds no
    // entry and no enemy is let go twice.
    inside.swap(enemies);
    for (const Inside& in : inside)
        if (EnemyBehavior* enemy = in.enemy.Get()) OnEnemyLeft(*enemy);
    Base::OnDestroy();
}

// The member functions are defined in this source file, not in the header, so a further field
// ability needs its own instantiation line here to link.
template class DamageFieldAbilityBehavior<GuardianEyeAbilityData, GuardianEyeAbilityLevel>;
template class DamageFieldAbilityBehavior<TimeGazerAbilityData, TimeGazerAbilityLevel>;

// [SECTION] time field

void TimeZoneAbilityBehavior::Init(const std::shared_ptr<AbilityData>& data, int levelId) {
    // The base must run first, as the level is asked for right after it. With no level the effect
    // keeps the modifier of 1 it was built with.
    Base::Init(data, levelId);
    if (const TimeGazerAbilityLevel* level = GetAbilityLevel()) slowDownEffect->SetModifier(level->slowDownMultiplier);
}

// Each enemy gets the same effect object, and OnEnemyLeft passes that same reference to take it
// off again.
void TimeZoneAbilityBehavior::OnEnemyEntered(EnemyBehavior& enemy) { enemy.AddEffect(slowDownEffect); }

void TimeZoneAbilityBehavior::OnEnemyLeft(EnemyBehavior& enemy) { enemy.RemoveEffect(slowDownEffect); }

}  // namespace nf
