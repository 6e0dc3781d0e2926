#pragma once
// DropType: the kinds of pick-up an enemy can leave. The numbers are fixed (authored data and the drop
// chances of enemies and waves refer to them).
#include <cstdint>
#include <string_view>

namespace nf {

enum class DropType : int32_t {
    SmallGem = 0,
    MediumGem = 1,
    BigGem = 2,
    LargeGem = 3,
    Magnet = 10,
    Bomb = 20,
    Food = 30,
    Coin = 40,
    Chest = 100,
};

// The enumeration member's name ("SmallGem"), or "" for a number outside it.
std::string_view DropTypeName(DropType type);
// The member of that name; false when there is none.
bool ParseDropType(std::string_view name, DropType& out);

}  // namespace nf
