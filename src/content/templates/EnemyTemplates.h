#pragma once
// Enemy templates: one per record of assets/data/enemies.json ("Enemies/<Type>"), built from the
// record's "tuning" member, plus the enemy shot ("Enemies/Shot") and the warning circle
// ("Enemies/WarningCircle"). Registers the enemies database ("Data/Enemies"), the dissolve settings
// ("Data/Dissolve/<name>") and the animation controllers with Resources.
//
// An enemy copy: root on the "Enemy" layer with EnemyBehavior, a body (no gravity), the body trigger
// (circle) and the walk animator; child "Visuals" with the body sprite (shared sprite material, "Characters"
// sorting layer) and child "Shadow" with the ground shadow (fx/shadow, "Ground" layer).
// A bad data file is reported (error logged) and registers nothing from it; RegisterEnemyTemplates
// returns false then.
#include <string>

namespace nf {

bool RegisterEnemyTemplates();
bool RegisterEnemyTemplates(const std::string& enemiesFile);

}  // namespace nf
