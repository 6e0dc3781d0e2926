#pragma once
// The player template "Player", built from the "player" member of assets/data/characters.json:
// PlayerBehavior with its tuning; children "Center" (the point enemies and abilities aim at),
// "Collision" (trigger circle on the "Player" layer with PlayerEnemyCollisionHelper), "Healthbar" (back,
// fill - which is also the mask - and frame sprites), "ReviveParticle", and the two death sprites
// "ReviveBackground" (dark backdrop) and "ReviveBottom" (glow under the avatar), both inactive.
// The character itself is instantiated by PlayerBehavior at creation from the chosen record.
// A bad data file is reported (error logged), nothing is registered, and the call returns false.
#include <string>

namespace nf {

bool RegisterPlayerTemplate();
bool RegisterPlayerTemplate(const std::string& charactersFile);

}  // namespace nf
