#include "game/shell/panels/ShellRules.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/flow/GameController.h"
#include "game/save/ISaveManager.h"
#include "game/save/StageSave.h"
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
    if (t.elapsed > b.BrawnsTime) {
        const int n = static_cast<int>(std::min<int64_t>(t.elapsed / b.BrawnsTime, 1 << 20));
        const int before = b.Brawns();
        b.AddBrawnByTime(n);
        t.added = b.Brawns() - before;
        b.SetGetBrawnsTime(now);
        t.timerReset = true;
        t.elapsed = 0;
    }
    b.nextGetBrawnsTime = t.elapsed;
    return t;
}

std::string ShellRules::ElapsedLabel(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{}:{}", seconds / 60, seconds % 60);
}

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
    s->SetSelectedStageId(std::clamp(level, 1, LevelCount()) - 1);
}

namespace {
struct LevelLook {
    const char* zh;
    const char* en;
    const char* picture;
};
// One level per stage field, in stage order.
constexpr LevelLook kLevels[] = {{"幽暗森林", "Dark Forest", "stages/forest"},
                                 {"荒芜墓地", "Old Graveyard", "stages/graveyard"},
                                 {"冰封湖畔", "Frozen Shore", "stages/ice"},
                                 {"古城遗迹", "Ancient Ruins", "stages/ruins"}};
const LevelLook& Look(int level) { return kLevels[std::clamp(level, 1, 4) - 1]; }
}  // namespace

std::string ShellRules::LevelName(int level) {
    const LevelLook& l = Look(level);
    return LanguageManager::IsChinese() ? l.zh : l.en;
}
const char* ShellRules::LevelPicture(int level) { return Look(level).picture; }

namespace {
int pendingFreshRun = 0;
}

void ShellRules::RequestFreshRun(int level) { pendingFreshRun = std::max(1, level); }

void ShellRules::ApplyPendingFreshRun() {
    if (pendingFreshRun <= 0) return;
    ResetStageRecordForLevel(pendingFreshRun);
    pendingFreshRun = 0;
}

int ShellRules::LevelCount() { return levelCountOverride > 0 ? levelCountOverride : kDefaultLevelCount; }
void ShellRules::SetLevelCountOverride(int count) { levelCountOverride = std::max(0, count); }

int ShellRules::UnlockedLevels() { return std::clamp(BrawnManager::Instance().Levels(), 1, LevelCount()); }

void ShellRules::UnlockNextLevel() {
    BrawnManager& b = BrawnManager::Instance();
    if (b.Levels() < LevelCount()) b.NextLevel();
}

void ShellRules::ResumeTime() { engine::Time::SetTimeScale(1); }

}  // namespace nf
