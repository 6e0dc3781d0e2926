#pragma once
// The templates of the twelve stat abilities and the two endgame rewards: "Abilities/<AbilityType name>"
// ("Abilities/Magnet", "Abilities/IncreasedGold", "Abilities/HealEndgame"...), each an object carrying only
// its behaviour (StatAbilityBehaviors.h). RegisterStatAbilityTemplates() is idempotent.
namespace nf {

void RegisterStatAbilityTemplates();

}  // namespace nf
