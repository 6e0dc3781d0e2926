#pragma once
// BossType: the six bosses. The numbers are stored in authored data (boss clips, boss records).
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace nf {

enum class BossType : int32_t { Mask = 0, MegaSlime = 1, QueenWasp = 2, Crab = 3, Void = 4, Bell = 5 };

// Names as authored ("Mask", "MegaSlime", ...), for reading data files.
const std::vector<std::pair<std::string_view, BossType>>& BossTypeNames();
// "" for a value outside the enumeration.
const char* BossTypeName(BossType type);

}  // namespace nf
