#pragma once
// BossType: which boss a boss fight brings. The numbers are stored in authored data (timelines, the
// bossfight records) and must not change. The field keeps one fence per boss type.
#include <cstdint>
#include <optional>
#include <string_view>

namespace nf {

enum class BossType : int32_t { Mask = 0, MegaSlime = 1, QueenWasp = 2, Crab = 3, Void = 4, Bell = 5 };

inline constexpr int kBossTypeCount = 6;

// "Mask", "MegaSlime", ... ; "" for a value outside the enumeration.
inline const char* BossTypeName(BossType type) {
    switch (type) {
        case BossType::Mask: return "Mask";
        case BossType::MegaSlime: return "MegaSlime";
        case BossType::QueenWasp: return "QueenWasp";
        case BossType::Crab: return "Crab";
        case BossType::Void: return "Void";
        case BossType::Bell: return "Bell";
    }
    return "";
}

// The type with that exact name, or nothing.
inline std::optional<BossType> BossTypeFromName(std::string_view name) {
    for (int i = 0; i < kBossTypeCount; ++i) {
        const auto t = static_cast<BossType>(i);
        if (name == BossTypeName(t)) return t;
    }
    return std::nullopt;
}

}  // namespace nf
