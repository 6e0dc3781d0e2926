/*
 * Keeps the player's progress: stamina, unlocked levels, the first-run grant and the stage record
 * of a new run. The methods are static and hold no panel; they read and write BrawnManager, the
 * preferences and the stage record, so every caller sees the same numbers. Two values live here
 * between calls, the level count override and the level of a fresh run that waits to be applied.
 * RequestFreshRun stores that level and ApplyPendingFreshRun later hands it to
 * ResetStageRecordForLevel. Level numbers start at 1 and are clamped before they become stage
 * indices.
 */
#include "game/shell/panels/ShellRules.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/flow/GameController.h"
#include "game/flow/StagesDatabase.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/LanguageManager.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Time.h"

namespace nf {

namespace {
int levelCountOverride = 0;
constexpr int kDefaultLevelCount = 4;
}  // namespace

StaminaTick ShellRules::RegenerateStamina() {
    BrawnManager& b = BrawnManager::Instance();
    StaminaTick t;
    const int64_t now = BrawnManager::Now();
    const int64_t stored = b.GetBrawnsTime();
    if (now < stored) {
        // The clock went back: nothing has passed, and the timer starts again from now.
        b.SetGetBrawnsTime(now);
        t.timerReset = true;
        b.nextGetBrawnsTime = 0;
        return t;
    }
    t.elapsed = now - stored;
    // The comparison is strict: with BrawnsTime 300, exactly 300 seconds adds nothing yet, while
    // 650 offers 2 points and drops the other 50 seconds.
    if (t.elapsed > b.BrawnsTime) {
        // The upper bound is applied in 64 bits, so a huge gap still fits the int.
        const int n = static_cast<int>(std::min<int64_t>(t.elapsed / b.BrawnsTime, 1 << 20));
        const int before = b.Brawns();
        b.AddBrawnByTime(n);
        // Measured from the stamina itself, because AddBrawnByTime may take none of the points
        // offered.
        t.added = b.Brawns() - before;
        b.SetGetBrawnsTime(now);
        t.timerReset = true;
        t.elapsed = 0;
    }
    b.nextGetBrawnsTime = t.elapsed;
    return t;
}

// 65 seconds give "1:05" and 3600 give "60:00", as there is no hours part.
std::string ShellRules::ElapsedLabel(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

// The flag is set after the grants; once it is nonzero, later calls return before touching stamina
// or level.
bool ShellRules::FirstRunGrant() {
    if (engine::Prefs::GetInt(kFirstRunKey, 0) != 0) return false;
    BrawnManager& b = BrawnManager::Instance();
    b.SetBrawns(b.BrawnsMax);
    b.SetGetBrawnsTime(BrawnManager::Now());
    b.SetLevels(1);
    engine::Prefs::SetInt(kFirstRunKey, 1);
    engine::Prefs::Save();
    return true;
}

bool ShellRules::PayStageStart() {
    BrawnManager& b = BrawnManager::Instance();
    if (b.Brawns() < 1) return false;
    b.SetBrawns(b.Brawns() - 1);
    return true;
}

// The controller's record comes first, the save manager's is the fallback; callers must handle
// nullptr.
std::shared_ptr<StageSave> ShellRules::StageRecord() {
    if (auto r = GameController::StageRecord()) return r;
    if (ISaveManager* saves = GameController::SaveManager()) return saves->GetSave<StageSave>(GameController::kStageSaveKey);
    return nullptr;
}

void ShellRules::ResetStageRecordForLevel(int level) {
    std::shared_ptr<StageSave> s = StageRecord();
    if (!s) {
        engine::Log::Warning("shell: no stage record to start level {} with", level);
        return;
    }
    s->SetTime(0);
    s->SetIsPlaying(true);
    s->SetResetStageData(true);
    s->SetXPLEVEL(0);
    s->SetXP(0);
    s->SetEnemiesKilled(0);
    // With 4 levels, level 9 stores stage 3 and level 0 stores stage 0.
    s->SetSelectedStageId(std::clamp(level, 1, LevelCount()) - 1);
}

namespace {
// Level n is stage n - 1 of the stages database: its title and picture are the stage's own.
std::shared_ptr<const StageData> StageOfLevel(int level) {
    const std::shared_ptr<StagesDatabase> db = StagesDatabase::Default();
    if (!db || db->StagesCount() == 0) return nullptr;
    // Clamped to the database's own count, since an override in LevelCount() may be larger than
    // the list.
    return db->GetStage(std::clamp(level, 1, db->StagesCount()) - 1);
}
}  // namespace

std::string ShellRules::LevelName(int level) {
    const auto stage = StageOfLevel(level);
    if (!stage) return fmt::format("{}", level);
    return LanguageManager::IsChinese() ? stage->DisplayNameCh() : stage->DisplayName();
}
std::pair<std::string, std::string> ShellRules::LevelNames(int level) {
    const auto stage = StageOfLevel(level);
    if (!stage) return {fmt::format("{}", level), fmt::format("{}", level)};
    return {stage->DisplayNameCh(), stage->DisplayName()};
}
std::string ShellRules::LevelPicture(int level) {
    const auto stage = StageOfLevel(level);
    return stage ? stage->Icon() : std::string();
}

namespace {
// Zero means no request, which is why RequestFreshRun raises its level to at least 1.
int pendingFreshRun = 0;
}

void ShellRules::RequestFreshRun(int level) { pendingFreshRun = std::max(1, level); }

void ShellRules::ApplyPendingFreshRun() {
    if (pendingFreshRun <= 0) return;
    ResetStageRecordForLevel(pendingFreshRun);
    pendingFreshRun = 0;
}

int ShellRules::LevelCount() {
    if (levelCountOverride > 0) return levelCountOverride;
    const std::shared_ptr<StagesDatabase> db = StagesDatabase::Default();
    return db && db->StagesCount() > 0 ? db->StagesCount() : kDefaultLevelCount;
}
void ShellRules::SetLevelCountOverride(int count) { levelCountOverride = std::max(0, count); }

// The clamp needs LevelCount() to be at least 1, which each of its return paths gives.
int ShellRules::UnlockedLevels() { return std::clamp(BrawnManager::Instance().Levels(), 1, LevelCount()); }

void ShellRules::UnlockNextLevel() {
    BrawnManager& b = BrawnManager::Instance();
    if (b.Levels() < LevelCount()) b.NextLevel();
}

void ShellRules::ResumeTime() { engine::Time::SetTimeScale(1); }

}  // namespace nf
