#pragma once
// Boss templates: one per boss ("Bosses/<Name>") with the pieces it throws ("Bosses/<Name>/<Piece>"),
// built from assets/data/bosses_templates.json, and the boss records' database ("Data/Bossfights",
// assets/data/bossfights.json). RegisterEnemyTemplates calls RegisterBossTemplates.
//
// The tuning file has one member per boss: "body" (what every boss has - art, animation, hp, speed,
// damage, collider, shadow, dissolve) and "numbers" (the behaviour's own authored values by name; a value
// left out keeps the behaviour's default). A boss copy: root on the "Enemy" layer with a body (no gravity),
// the body trigger, the animator (its clips drive child "Visuals") and the boss behaviour; child "Visuals"
// with the sprite ("Characters" layer), child "Shadow" with the ground shadow.
//
// A new boss is added here by one builder in the table of BossTemplates.cpp (its name, the function that
// adds its behaviour and pieces to the common body) plus its member in the tuning file, its record in
// bossfights.json and, for its animations, a controller under assets/anim/bosses.
#include <string>

namespace nf {

bool RegisterBossTemplates();
bool RegisterBossTemplates(const std::string& tuningFile, const std::string& bossfightsFile);

}  // namespace nf
