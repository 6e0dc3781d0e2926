#pragma once
// ExperienceData: the experience points needed to complete each level (index = level id, from 0).
//
// Authoring rule, applied when the table is read: entry 0's `xp` is written by hand; every later entry's
// `xp` = the previous entry's `xp` x its `multiplier`, where a multiplier <= 0 means "the last positive
// multiplier met so far" (starting with entry 0's). So a table is usually a first target and a growth
// factor that changes now and then:
//   { "levels": [ { "multiplier": 1.2, "xp": 10 }, { "multiplier": 0 }, { "multiplier": 1.1 } ] }
// A later entry may also state its `xp`; it must then agree with the rule (a stale hand-edited number is an
// error, not silently replaced). The table must not be empty, and entry 0 needs xp > 0 and multiplier > 0,
// so every target is positive and a level-up always costs something.
// GetXP(level) beyond the table gives the last target again, for every higher level.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

struct ExperienceDataLevel {
    float multiplier = 1;
    float xp = 0;  // needed to complete this level
};

class ExperienceData {
public:
    ExperienceData() = default;
    explicit ExperienceData(std::vector<ExperienceDataLevel> levels) : levels(std::move(levels)) {}

    // The target of that level; the last entry's beyond the table; entry 0's for a negative id.
    // 0 for an empty table (the loader never makes one).
    float GetXP(int levelId) const;
    int LevelsCount() const { return static_cast<int>(levels.size()); }

    // Fills every entry from index 1 by the authoring rule (entry 0 as given).
    static std::vector<ExperienceDataLevel> ApplyAuthoringRule(std::vector<ExperienceDataLevel> levels);

    // Reads the authored table (see the header comment); throws engine::DataError on a bad file.
    static std::shared_ptr<ExperienceData> Load(const std::string& path);
    static std::shared_ptr<ExperienceData> Parse(std::string_view json, const std::string& displayName);

    std::vector<ExperienceDataLevel> levels;
};

}  // namespace nf
