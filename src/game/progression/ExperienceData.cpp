/*
 * Reads a level table from JSON and answers how much XP each level costs. Load and Parse both hand
 * a DataFile to Read, which checks the entries, lets ApplyAuthoringRule compute the targets after
 * the first, and then compares those with any targets the file states itself. GetXP afterwards
 * only looks up the finished list.
 */
#include "game/progression/ExperienceData.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "platform/core/DataFile.h"

namespace nf {

namespace {

std::shared_ptr<ExperienceData> Read(const engine::DataFile& file) {
    const engine::DataNode root = file.Root();
    root.AllowOnly({"levels"});
    const engine::DataNode list = root["levels"];
    if (list.Size() == 0) list.Fail("at least one level");
    std::vector<ExperienceDataLevel> levels;
    // Runs parallel to levels, one slot per entry, so that a stated target survives until the
    // computed one exists to compare it with.
    std::vector<std::optional<float>> statedXp;
    for (size_t i = 0; i < list.Size(); ++i) {
        const engine::DataNode entry = list[i];
        entry.AllowOnly({"multiplier", "xp"});
        ExperienceDataLevel level;
        // A multiplier of 0 or less takes the last positive one (the authoring rule).
        level.multiplier = entry["multiplier"].Float(-engine::datalimits::kFactor, engine::datalimits::kFactor);
        if (i == 0) {
            const engine::DataNode xp = entry["xp"];
            level.xp = xp.Positive(engine::datalimits::kAmount);
            // Entry 0 has no earlier multiplier to fall back on, so a value of 0 or less would
            // leave the rule without a growth factor.
            if (!(level.multiplier > 0)) entry["multiplier"].Fail("a first multiplier > 0");
            statedXp.emplace_back(level.xp);
        } else {
            statedXp.push_back(entry.Has("xp") ? std::optional<float>(entry["xp"].Positive(1e30)) : std::nullopt);
        }
        levels.push_back(level);
    }
    levels = ExperienceData::ApplyAuthoringRule(std::move(levels));
    // Starts at 1 because entry 0's target is given, not computed. Repeated multiplication can
    // overflow a float to infinity, a target no XP total could reach.
    for (size_t i = 1; i < levels.size(); ++i) {
        const float computed = levels[i].xp;
        if (!std::isfinite(computed)) list[i].Fail("a table whose targets stay finite");
        if (statedXp[i]) {
            // The tolerance is a thousandth of the target, but at least 0.001. For a computed 14.4
            // it is 0.0144, so a stated 14.41 passes and 14.5 fails.
            const float stated = *statedXp[i];
            // Allow for the rounding of a number written out with fewer digits.
            if (std::fabs(stated - computed) > 1e-3f * std::fmax(1.0f, std::fabs(computed)))
                list[i]["xp"].FailMessage(fmt::format(
                    "xp {} does not follow the rule (previous xp x multiplier = {})", stated, computed));
        }
    }
    return std::make_shared<ExperienceData>(std::move(levels));
}

}  // namespace

float ExperienceData::GetXP(int levelId) const {
    // Must come first, since back() on an empty vector is undefined.
    if (levels.empty()) return 0;
    if (levelId < 0) levelId = 0;
    if (levelId >= LevelsCount()) return levels.back().xp;
    return levels[static_cast<size_t>(levelId)].xp;
}

std::vector<ExperienceDataLevel> ExperienceData::ApplyAuthoringRule(std::vector<ExperienceDataLevel> levels) {
    if (levels.empty()) return levels;
    float lastPositive = levels[0].multiplier;
    for (size_t i = 1; i < levels.size(); ++i) {
        if (levels[i].multiplier > 0) lastPositive = levels[i].multiplier;
        // Builds on the entry just rewritten, so the loop has to run upwards. Multipliers 1.2, 0,
        // 1.1 with a first target of 10 give 10, 12 (1.2 carried on) and 13.2.
        levels[i].xp = levels[i - 1].xp * lastPositive;
    }
    return levels;
}

std::shared_ptr<ExperienceData> ExperienceData::Load(const std::string& path) { return Read(engine::DataFile::Load(path)); }

std::shared_ptr<ExperienceData> ExperienceData::Parse(std::string_view json, const std::string& displayName) {
    return Read(engine::DataFile::Parse(json, displayName));
}

}  // namespace nf
