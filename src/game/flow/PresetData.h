#pragma once
// PresetData: a testing preset (`--preset FILE`): start the stage at a given time, at a given experience
// level, with given abilities, instead of the saved progress.
//
// File format: { "startTime": 120, "xpLevel": 5, "abilities": [ { "abilityType": 0, "level": 3 } ] }
// All three members are required; startTime >= 0, xpLevel >= 0, level >= 0 (a level index: 0 = the
// first level). `abilityType` is the ability's stored number.
// "bossClip": n (optional, 0-based) starts at the beginning of the stage's n-th boss clip instead (in
// timeline order), so a fight is seconds away; startTime may then be left out. A stage with fewer boss
// clips starts at startTime (0 when left out), with an error logged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nf {

struct AbilityDev {
    int32_t abilityType = 0;
    int32_t level = 0;
};

struct PresetData {
    float startTime = 0;
    int32_t xpLevel = 0;
    std::vector<AbilityDev> abilities;
    int32_t bossClip = -1;  // -1: none

    float StartTime() const { return startTime; }
    int32_t XPLevel() const { return xpLevel; }
    const std::vector<AbilityDev>& Abilities() const { return abilities; }

    // Throws engine::DataError naming the file and member on a bad file.
    static std::shared_ptr<PresetData> Load(const std::string& path);
};

}  // namespace nf
