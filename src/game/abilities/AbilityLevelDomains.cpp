#include "game/abilities/AbilityLevelDomains.h"

#include <array>

#include "platform/core/DataFile.h"

namespace nf {

namespace {

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

}  // namespace

LevelFieldDomain DomainOfLevelField(std::string_view name) {
    using namespace engine::datalimits;
    // Order matters: "projectileSpeedMultiplier" is a multiplier, "angularSpeed" a signed turn rate,
    // "damageCooldown" a cooldown, "timeBetweenHits" a gap that may be 0.
    if (Has(name, "Percent") || Has(name, "Persentage") || Has(name, "percent")) return {0, 100, false};
    if (Has(name, "Multiplier") || Has(name, "multiplier")) return {0, kFactor, false};
    if (Has(name, "angular")) return {-36000, 36000, false};  // degrees per second, either way round
    if (Has(name, "timeBetween") || Has(name, "durationBetween")) return {0, kSeconds, false};
    if (Has(name, "ooldown") || Has(name, "ifetime") || Has(name, "uration") || Has(name, "Rate"))
        return {0, kSeconds, true};
    if (Has(name, "Count") || Has(name, "count")) return {0, 1000, false};
    if (Has(name, "peed")) return {0, kSpeed, false};
    if (Has(name, "spread")) return {0, 360, false};  // degrees
    if (Has(name, "adius") || Has(name, "ize") || Has(name, "Distance") || Has(name, "Force")) return {0, kSize, false};
    if (Has(name, "amage") || Has(name, "Amount") || Has(name, "HP")) return {0, kAmount, false};
    return {-kAmount, kAmount, false};
}

}  // namespace nf
