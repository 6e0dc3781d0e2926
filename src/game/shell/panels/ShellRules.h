#pragma once
// ShellRules: the shell's progress rules that more than one panel applies - stamina regeneration, the
// first-run grant, paying for a stage start, the fresh run the stage record gets, and the level list.
//
// Regeneration (the home panel runs it every frame): elapsed = now - the stored regeneration time;
// when elapsed > BrawnsTime (300 s), n = elapsed / 300 points are offered to AddBrawnByTime (which adds
// all of them or, past the cap, nothing) and the stored time becomes now - so time spent near the cap is
// lost, as the shell's rule has it. A clock set back (now before the stored time) counts as no time
// passed and restarts the timer from now, so the player does not wait for the clock to catch up.
// The label shows the elapsed time as minutes ":" seconds, plain numbers.
//
// Levels: one per stage, LevelCount() of them (the stage list when the stage database is loaded, else
// four). Unlocked levels never pass that count here (winning the last level unlocks nothing more).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace nf {

class StageSave;

struct StaminaTick {
    int64_t elapsed = 0;  // seconds shown on the label (after the step)
    int added = 0;        // points added by this step
    bool timerReset = false;
};

class ShellRules {
public:
    static constexpr const char* kFirstRunKey = "FirstTestValue";

    // One regeneration step at BrawnManager::Now().
    static StaminaTick RegenerateStamina();
    static std::string ElapsedLabel(int64_t seconds);

    // The first home panel of a run's life grants BrawnsMax stamina and level 1 (once, stored).
    static bool FirstRunGrant();

    // Takes one stamina when there is any left (`minimum` 1: the stamina must be at least 1); false
    // when there is not enough.
    static bool PayStageStart();

    // The stage record ("Stage") set up for a new run of the 1-based level: time 0, playing, abilities
    // reset, level, XP and kills 0, and the played stage stored so a continue plays the same one.
    static void ResetStageRecordForLevel(int level);
    static std::shared_ptr<StageSave> StageRecord();
    // A restart from a stage resets the record once the old stage is gone (the loading scene applies
    // it, else the stage scene as it is built): until it unloads, the old stage keeps writing its run
    // into the record.
    static void RequestFreshRun(int level);
    static void ApplyPendingFreshRun();

    static int LevelCount();
    static void SetLevelCountOverride(int count);  // tests; 0 clears
    // Unlocked levels shown (1..LevelCount()).
    static int UnlockedLevels();
    // The level's stage name in the current language and its picture ("stages/forest"); clamped.
    // Title (current language, or both as {Chinese, English}) and picture of level n: stage n - 1's.
    static std::string LevelName(int level);
    static std::pair<std::string, std::string> LevelNames(int level);
    static std::string LevelPicture(int level);
    // NextLevel() unless every level is already unlocked.
    static void UnlockNextLevel();

    // The time scale goes back to 1 only when the game really leaves a paused screen (restart, home).
    static void ResumeTime();
};

}  // namespace nf
