#pragma once
// Number and time formatting shared by gameplay and UI texts.
//
// - RoundToInt: round half to even (2.5 -> 2, 3.5 -> 4), as damage numbers and counts require.
// - FormatMinutesSeconds: "mm:ss" from seconds; minutes wrap at 60 (61 min -> "01:00"), negative -> "00:00".
// - FormatPlainMinutesSeconds: "m:s" without zero padding ("4:7").
// - FormatFloat: the shortest text that reads back as the same float ("0.1", "12.3", "1E+20" style avoided:
//   plain digits with '.' when needed).
#include <string>

namespace engine {

int RoundToInt(float value);
std::string FormatMinutesSeconds(double seconds);
std::string FormatPlainMinutesSeconds(double seconds);
std::string FormatFloat(float value);

}  // namespace engine
