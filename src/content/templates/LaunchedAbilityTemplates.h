#pragma once
// The templates of the launched-projectile, lightning and mine abilities and of what they throw, place
// and show. RegisterLaunchedAbilityTemplates() (idempotent) registers, for each of Fireball, Meteor,
// Boomerang, FlyingDagger, TwinDagger, Recoiler, LightningAmulet, ThunderRing, MagicRune, SpikyTrap:
//   "Abilities/<Name>"   the ability object (its behaviour with its templates);
// and their parts:
//   "Abilities/FireballProjectile"  trigger circle on the player-projectile layer, a visual child turned
//                                   to face the flight, an explosion child (flipbook);
//   "Abilities/MeteorProjectile"    a tilted visual (the tilt sets where it falls from) and an explosion;
//   "Abilities/BoomerangProjectile", "Abilities/FlyingDaggerProjectile" (with its physics body),
//   "Abilities/RecoilerProjectile", "Abilities/TwinDaggerProjectile", "Abilities/BallLightning",
//   "Abilities/TrapSpike"           damaging projectiles;
//   "Abilities/LightningStrike"     the bolt (a flipbook standing on the struck point);
//   "Abilities/RuneMine", "Abilities/SpikyTrapMine"  mines: trigger circle, visual, explosion.
// Numbers and pictures come from assets/data/launched_templates.json; a bad file is reported (error
// logged, naming the member) and the templates are then not registered, so acquiring these abilities
// fails loudly. Pictures are the world page's "projectiles/..." sprites.
#include <string>
#include <string_view>

namespace nf {

void RegisterLaunchedAbilityTemplates();
// Reads the settings from a text (tests); false with the error filled on a bad text.
bool RegisterLaunchedAbilityTemplates(std::string_view settingsJson, const std::string& displayName, std::string& error);

}  // namespace nf
