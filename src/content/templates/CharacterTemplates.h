#pragma once
// Character templates: one per record of assets/data/characters.json (its "prefab" path, e.g.
// "Characters/Hunter"), built from the record's "visual" member - CharacterBehavior and the animator on
// the root, children "Sprite" (animated sprite; the hit flash writes a private copy of its material) and
// "Shadow". Also registers the characters database ("Data/Characters") with Resources.
// A bad data file is reported (error logged), nothing from it is registered, and the call returns false.
#include <string>

namespace nf {

bool RegisterCharacterTemplates();
bool RegisterCharacterTemplates(const std::string& charactersFile);

}  // namespace nf
