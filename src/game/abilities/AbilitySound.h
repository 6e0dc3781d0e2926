#pragma once
// PlayAbilitySound: an ability's one-shot (its launch, its burst) through the game's sound player; nothing
// when there is none (a test scene). Internal to the abilities.
#include <string_view>

#include "game/services/BKMusic.h"

namespace nf {

inline void PlayAbilitySound(std::string_view sound) {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(sound);
}

}  // namespace nf
