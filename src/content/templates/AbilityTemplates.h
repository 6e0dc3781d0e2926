#pragma once
// The ability templates and the abilities database resource.
//
// RegisterAbilityContent() (idempotent) registers:
//   "Data/Abilities"          the database (assets/data/abilities.json), loaded on first use;
//   "Abilities/WoodenWand"    the wand's ability object (WandWeaponAbilityBehavior);
//   "Abilities/WandProjectile" its bolt: the "fx/bolt" sprite on the world page, a warm trail, a circle
//                              trigger on the PlayerProjectile layer (meets enemies), a
//                              SimplePlayerProjectileBehavior. The enemy it hits plays "Sounds/Hit".
//   the other weapons' templates (WeaponTemplates.h) and the stat and endgame abilities' (StatAbilityTemplates.h);
//   the bouncing, orbiting, field and ray abilities' (BouncingFieldTemplates.h).
// The templates' numbers (speed, lifetime, collider, trail) come from assets/data/abilities_templates.json;
// a bad file is reported (error logged, naming the member) and the templates are then not registered, so
// acquiring the ability fails loudly instead of running on made-up numbers.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace nf {

class AbilityManager;

void RegisterAbilityContent();
// Adds the stage's ability manager to the stage controller's object, with the shipped database (the
// GameScene builder calls it; StageController::Start then calls its Init).
AbilityManager* AddAbilityManager(engine::GameObject& controllerObject);
// Reads the template settings from a text (tests); false with the error filled on a bad text.
bool RegisterAbilityTemplates(std::string_view settingsJson, const std::string& displayName, std::string& error);

}  // namespace nf
