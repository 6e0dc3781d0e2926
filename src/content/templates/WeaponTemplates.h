#pragma once
// The templates of the steel sword, the ancient scepter and the sacred blade, and of their slashes,
// orbs and waves (the wooden wand's are in AbilityTemplates.h).
//
// RegisterWeaponTemplates() (idempotent) registers:
//   "Abilities/SteelSword"       SwordWeaponAbilityBehavior with its slash directions (children
//                                 "Slash Direction i", local rotation = the authored angle);
//   "Abilities/SwordSlash"       a slash: SwordSlashBehavior with a box trigger ahead of the player on the
//                                 PlayerProjectile layer and the "fx/slash" sprite;
//   "Abilities/AncientScepter"   ScepterWeaponAvilityBehavior;
//   "Abilities/ScepterProjectile" its orb: SimplePlayerProjectileBehavior, circle trigger, warm trail;
//   "Abilities/SacredBlade"      SacredBladeAbilityBehavior with the same directions;
//   "Abilities/BladeSlash", "Abilities/BladeWave" its slash and the wave each slash sends (the wave passes
//                                 through enemies; its visual is the rotating part that widens on launch).
// Sprites are the world page's (art "projectiles/..." and "fx/slash"). A slash points along its local x
// axis; a wave's or orb's art is turned by artRotation inside the part that faces the flight (up axis).
// Numbers come from assets/data/weapons_templates.json; a bad file is reported (error logged, naming the
// member) and the templates are then not registered, so acquiring these weapons fails loudly. The
// enemies they hit play "Sounds/Hit" themselves.
#include <string>
#include <string_view>

namespace nf {

void RegisterWeaponTemplates();
// Reads the settings from a text (tests); false with the error filled on a bad text.
bool RegisterWeaponTemplates(std::string_view settingsJson, const std::string& displayName, std::string& error);

}  // namespace nf
