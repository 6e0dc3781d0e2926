#pragma once
// StageType: which kind of field a stage is played on. The numbers are stored in authored data.
#include <cstdint>
#include <string_view>

namespace nf {

enum class StageType : int32_t { Endless = 0, VerticalEndless = 1, HorizontalEndless = 2, Rect = 3 };

// "Endless", "VerticalEndless", ... ; "" for a value outside the enumeration.
const char* StageTypeName(StageType type);

}  // namespace nf
