#pragma once
// DropType: the kinds of pick-up an enemy can leave (SmallGem 0, MediumGem 1, BigGem 2, LargeGem 3,
// Magnet 10, Bomb 20, Food 30, Coin 40, Chest 100). The enumeration belongs to the game's vocabulary,
// with DropTypeName and ReadDropType, shared with the enemies' drop tables; this header is progression's
// way in.
#include "game/vocabulary/EnemyType.h"
