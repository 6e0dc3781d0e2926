/*
 * Registers one template per stat ability or endgame reward, each of which builds an object with a
 * single behaviour and no settings from data. A new ability needs just another line in the list,
 * pairing its type with its behaviour.
 */
#include "content/templates/StatAbilityTemplates.h"

#include <memory>
#include <string>

#include "game/abilities/stats/StatAbilityBehaviors.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace nf {

namespace {

template <class TBehavior>
void Put(AbilityType type) {
    // The path serves as both resource key and template name, and it comes from the type's name,
    // so renaming a type moves its template.
    const std::string path = std::string("Abilities/") + AbilityTypeName(type);
    engine::Resources::Put<engine::Template>(
        path, std::make_shared<engine::Template>(path, [](engine::GameObject& root) { root.AddComponent<TBehavior>(); }));
}

}  // namespace

void RegisterStatAbilityTemplates() {
    // Magnet stands for the whole set: if its path is already taken, the rest are skipped too.
    if (engine::Resources::Exists("Abilities/Magnet")) return;
    Put<MagnetAbilityBehavior>(AbilityType::Magnet);
    Put<SportShoesAbilityBehavior>(AbilityType::MoveSpeed);
    Put<DamageAbilityBehavior>(AbilityType::Damage);
    Put<MaxHPAbilityBehavior>(AbilityType::MaxHP);
    Put<XPAbilityBehavior>(AbilityType::XP);
    Put<CooldownAbilityBehavior>(AbilityType::Cooldown);
    Put<RestoreHPAbilityBehavior>(AbilityType::RestoreHP);
    Put<DamageReductionAbilityBehavior>(AbilityType::DamageReduction);
    Put<ProjectileSpeedAbilityBehavior>(AbilityType::ProjectileSpeed);
    Put<SizeAbilityBehavior>(AbilityType::Size);
    Put<DurationAbilityBehavior>(AbilityType::Duration);
    Put<GoldAbilityBehavior>(AbilityType::IncreasedGold);
    Put<HealEndgameAbilityBehavior>(AbilityType::HealEndgame);
    Put<GoldEndgameAbilityBehavior>(AbilityType::GoldEndgame);
}

}  // namespace nf
