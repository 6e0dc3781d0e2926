#pragma once
// SlashWeaponAbilityBehavior<TData, TLevel>: the attack shared by the slash weapons (the steel sword and
// the sacred blade) - series of slashes around the player, aimed along the player's look direction.
//
// Attack routine (started by every SetAbilityLevel, so an upgrade cancels the rest of a series, takes
// back every slash still out and starts the new series at once), in game time:
//   for i in 0 .. slashesCount - 1: a slash from the pool at the player's centre (z 0), turned by the
//   look direction's angle plus the local rotation of shashDirections[i]; no knock-back, the level's
//   damage and slashSize; Init; then OnSlash(i, angle) for what a weapon adds (the blade's wave); then a
//   wait of timeBetweenSlashes x CooldownMultiplier.
//   After the series: a wait of (abilityCooldown - timeBetweenSlashes x slashesCount) x CooldownMultiplier,
//   so a full cycle lasts the cooldown whenever that is longer than the series; a wait that is not above
//   0 resumes on the next frame that is not paused. The look direction and the multiplier are read
//   afresh for every slash.
// shashDirections are child transforms of the ability object (the template makes them). A level with
// more slashes than directions is an authoring error: it is logged once per level and the extra slashes
// take the last direction; with no directions at all every slash goes straight along the look direction.
// Live slashes are listed from Init until they finish (or Disable takes them back). The slash pool is
// made when the component is created and destroyed with it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "game/abilities/AbilityBehavior.h"
#include "game/abilities/PlayerStats.h"
#include "game/abilities/weapons/SwordSlashBehavior.h"
#include "game/services/PoolComponent.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/WeakRef.h"

namespace nf {

template <class TData, class TLevel>
class SlashWeaponAbilityBehavior : public AbilityBehavior<TData, TLevel> {
    using Base = AbilityBehavior<TData, TLevel>;

public:
    // ---- authored
    std::shared_ptr<const engine::Template> slashPrefab;  // carries a SwordSlashBehavior
    std::vector<engine::Transform*> shashDirections;      // local rotation of entry i = angle of slash i

    const std::shared_ptr<const engine::Template>& SlashPrefab() const { return slashPrefab; }
    // The level's cooldown x the player's cooldown multiplier, now.
    float AbilityCooldown() const {
        const TLevel* level = this->GetAbilityLevel();
        return (level ? level->abilityCooldown : 1.0f) * PlayerStats::CooldownMultiplier();
    }
    // World angle (degrees) of slash i for a look direction: the look direction's angle plus the local
    // rotation of the i-th direction (the last one for i beyond the list).
    float SlashAngle(int i, glm::vec2 lookDirection) const {
        const float look = (lookDirection.x == 0 && lookDirection.y == 0)
                               ? 0.0f
                               : glm::degrees(std::atan2(lookDirection.y, lookDirection.x));
        if (shashDirections.empty()) return look;
        const int index = std::clamp(i, 0, static_cast<int>(shashDirections.size()) - 1);
        engine::Transform* d = shashDirections[static_cast<size_t>(index)];
        return look + (d ? d->GetLocalRotation() : 0.0f);
    }

    void Clear() override {
        Disable();
        Base::Clear();
    }
    // Takes every live slash back and stops the attack routine.
    virtual void Disable() {
        std::vector<engine::WeakRef<SwordSlashBehavior>> live;
        live.swap(slashes);
        for (const auto& ref : live) {
            SwordSlashBehavior* s = ref.Get();
            if (!s) continue;
            s->onFinished.Unsubscribe(this, &SlashWeaponAbilityBehavior::OnProjectileFinished);
            if (s->GetGameObject().ActiveSelf()) s->Disable();
        }
        this->StopRoutine(abilityCoroutine);
    }

    int LiveSlashCount() const { return static_cast<int>(slashes.size()); }
    // Slashes made since the ability was acquired (every level counted).
    int SlashCount() const { return slashCount; }
    bool IsAttacking() const { return abilityCoroutine.IsRunning(); }
    PoolComponent<SwordSlashBehavior>* SlashPool() const { return slashPool.get(); }

protected:
    virtual const char* SlashPoolName() const = 0;
    virtual int SlashPoolSize() const = 0;
    // After slash i (already placed and started) at that world angle.
    virtual void OnSlash(int /*i*/, float /*angle*/) {}
    // The slash damage of a level.
    virtual float SlashDamage(const TLevel& level) const { return level.damage; }

    void Awake() override {
        if (!slashPrefab) {
            engine::Log::Error("{}: no slash template; the weapon cannot slash", this->GetGameObject().GetName());
            return;
        }
        slashPool = std::make_unique<PoolComponent<SwordSlashBehavior>>(SlashPoolName(), *slashPrefab, SlashPoolSize());
    }

    void OnDestroy() override {
        for (const auto& ref : slashes)
            if (SwordSlashBehavior* s = ref.Get())
                s->onFinished.Unsubscribe(this, &SlashWeaponAbilityBehavior::OnProjectileFinished);
        slashes.clear();
        // The slashes belong to this ability: they go with it.
        DestroySlashPool();
        Base::OnDestroy();
    }

    void DestroySlashPool() {
        if (slashPool) slashPool->Destroy();
    }

    void SetAbilityLevel(int levelId) override {
        Base::SetAbilityLevel(levelId);
        const TLevel* level = this->GetAbilityLevel();
        if (!level) return;
        if (level->slashesCount > static_cast<int>(shashDirections.size()))
            engine::Log::Error("{} level {}: {} slashes but {} slash directions; the extra slashes take the last one",
                               AbilityTypeName(this->GetAbilityType()), this->LevelId(), level->slashesCount,
                               shashDirections.size());
        if (abilityCoroutine.IsRunning()) Disable();
        abilityCoroutine = this->StartRoutine(AttackRoutine());
    }

private:
    engine::Routine AttackRoutine() {
        while (true) {
            const TLevel* level = this->GetAbilityLevel();
            if (!level) co_return;
            const int count = level->slashesCount;
            for (int i = 0; i < count; ++i) {
                Slash(*level, i);
                const float between = level->timeBetweenSlashes * PlayerStats::CooldownMultiplier();
                if (between > 0) {
                    co_await engine::WaitSeconds{between};
                } else {
                    do co_await engine::NextFrame{};
                    while (!(engine::Time::GetTimeScale() > 0));
                }
            }
            const float multiplier = PlayerStats::CooldownMultiplier();
            const float rest = level->abilityCooldown * multiplier - level->timeBetweenSlashes * multiplier * count;
            if (rest > 0) {
                co_await engine::WaitSeconds{rest};
            } else {
                do co_await engine::NextFrame{};
                while (!(engine::Time::GetTimeScale() > 0));
            }
        }
    }

    void Slash(const TLevel& level, int i) {
        if (!slashPool) return;
        SwordSlashBehavior* slash = slashPool->GetEntity();
        if (!slash) return;
        Forget(*slash);  // the copy may still be listed from a use that ended without finishing
        const float angle = SlashAngle(i, PlayerStats::LookDirection());
        engine::Transform& t = slash->GetTransform();
        t.SetPosition(glm::vec3(PlayerStats::CenterPosition(), 0));
        t.SetRotation(angle);
        slash->SetKickBack(false);
        slash->SetDamageMultiplier(SlashDamage(level));
        slash->SetDamageSource(static_cast<int32_t>(this->GetAbilityType()));
        slash->SetSize(level.slashSize);
        slash->Init();
        slash->onFinished.Subscribe(this, &SlashWeaponAbilityBehavior::OnProjectileFinished);
        slashes.emplace_back(slash);
        ++slashCount;
        OnSlash(i, angle);
    }

    void OnProjectileFinished(SwordSlashBehavior& slash) { Forget(slash); }

    void Forget(SwordSlashBehavior& slash) {
        slash.onFinished.Unsubscribe(this, &SlashWeaponAbilityBehavior::OnProjectileFinished);
        const engine::WeakRef<SwordSlashBehavior> ref(&slash);
        slashes.erase(std::remove(slashes.begin(), slashes.end(), ref), slashes.end());
    }

    std::unique_ptr<PoolComponent<SwordSlashBehavior>> slashPool;
    std::vector<engine::WeakRef<SwordSlashBehavior>> slashes;
    engine::RoutineHandle abilityCoroutine;
    int slashCount = 0;
};

}  // namespace nf
