#pragma once
// The templates of the bouncing, orbiting, field and ray abilities and of their projectiles.
//
// RegisterBouncingFieldTemplates() (idempotent) registers:
//   "Abilities/IceShard", "Abilities/SilverStakes"   the shard abilities, each with its shard template
//       ("Abilities/IceShardProjectile", "Abilities/SilverStakeProjectile": IceShardProjectileBehavior, a
//       box trigger on the player-projectile layer, the picture turned so that it points along the
//       shard's up axis, which faces the flight);
//   "Abilities/MaceBall", "Abilities/RollingStone"    the ability object with its boulder as a child
//       ("Boulder": BoulderProjectileBehavior and a circle trigger; its child "Picture" spins);
//   "Abilities/ShootingStar", "Abilities/VoidStar"    the star abilities with their star templates
//       ("Abilities/ShootingStarProjectile", "Abilities/VoidStarProjectile": ShootingStarProjectile, circle trigger);
//   "Abilities/GuardianEye", "Abilities/TimeGazer"    the fields: the behaviour and its circle trigger on
//       the player-field layer on the root, the see-through picture ("Visuals", 1 x 1 unit, sliced) on the ground;
//   "Abilities/LunarProjector" with "Abilities/EclipseRay" (EclipseRayProjectileBehavior, circle trigger);
//   "Abilities/SolarMagnifier" with "Abilities/SunRay" (SunRayProjectileBehavior; the burning spot and
//       the light shaft standing on it; no trigger: it burns by ticks).
// Pictures are the world page's ("projectiles/..."); numbers come from
// assets/data/bouncing_fields_templates.json. A bad file is reported (error logged, naming the member)
// and the templates are then not registered, so acquiring these abilities fails loudly.
#include <string>
#include <string_view>

namespace nf {

void RegisterBouncingFieldTemplates();
// Reads the settings from a text (tests); false with the error filled on a bad text.
bool RegisterBouncingFieldTemplates(std::string_view settingsJson, const std::string& displayName, std::string& error);

}  // namespace nf
