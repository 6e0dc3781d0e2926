/*
 * Collects XP and turns it into level-ups, one at a time. AddXP scales and stores each gain and,
 * once the target is reached, starts LevelRoutine, which calls LevelUp and waits for the offer
 * window to close, repeating until the XP no longer covers the target. InitLevel sets the starting
 * level, XP and stage record; AddXP runs it itself if there is no record yet. The target always
 * belongs to the current level, so whatever changes the level must fetch the target again.
 */
#include "game/progression/ExperienceManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/flow/GameController.h"
#include "game/progression/ExperienceData.h"
#include "game/progression/ProgressionStage.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingManager.h"
#include "game/shell/AdShow.h"
#include "game/shell/Texts.h"
#include "platform/core/Log.h"
#include "platform/core/WeakRef.h"

namespace nf {

namespace {
ExperienceManager* gInstance = nullptr;
// A table whose targets were all tiny could pay for thousands of levels at once; counting stops here.
constexpr int kPendingCountLimit = 10000;
}  // namespace

ExperienceManager::~ExperienceManager() {
    // A newer manager may have registered itself in Awake meanwhile; its registration must survive
    // the end of this one.
    if (gInstance == this) gInstance = nullptr;
}

ExperienceManager* ExperienceManager::Instance() { return gInstance; }

ExperienceManager* ExperienceManager::Current() { return gInstance; }

IProgressionStage& ExperienceManager::Progression() const { return stage ? *stage : RunProgression(); }

void ExperienceManager::Awake() { gInstance = this; }

void ExperienceManager::OnDestroy() {
    if (gInstance == this) gInstance = nullptr;
}

void ExperienceManager::OnDisable() {
    // Deactivation stops the level routine for good; pending level-ups resume with the next gain.
    levelRoutine.Reset();
    startingRoutine = false;
}

void ExperienceManager::InitLevel(std::optional<int32_t> presetXpLevel) {
    // A routine left from an earlier start would go on raising levels from the values set below.
    StopRoutine(levelRoutine);
    if (ISaveManager* saves = GameController::SaveManager()) stageSave = saves->GetSave<StageSave>(GameController::kStageSaveKey);
    if (!stageSave) {
        engine::Log::Warning("ExperienceManager: no stage record to keep the level in; progress is not saved");
        // The private record keeps stageSave non-null, so AddXP and LevelUp can write to it
        // without a check.
        stageSave = std::make_shared<StageSave>();
    }
    if (!experienceData || experienceData->LevelsCount() == 0)
        engine::Log::Error("ExperienceManager: no experience table; levels cannot be gained");

    xp = 0;
    level = 0;
    if (presetXpLevel) {
        // The preset is not written to the record here; the next gain or level-up overwrites what
        // is stored there.
        level = std::max(0, *presetXpLevel);
    } else if (stageSave->ResetStageData()) {
        stageSave->SetXPLEVEL(0);
        stageSave->SetXP(0);
    } else {
        level = std::max(0, stageSave->XPLEVEL());
        const float stored = stageSave->XP();
        // Infinity must not get through: subtracting a target from it leaves infinity, and the
        // level routine would never run out of XP to spend.
        xp = std::isfinite(stored) && stored > 0 ? stored : 0;
    }
    targetXP = GetTarget(level);

    // The manager may be destroyed before the next frame, so the callback holds a weak reference
    // and does nothing if it is gone.
    engine::WeakRef<ExperienceManager> self(this);
    EasingManager::For(this).DoNextFrame([self] {
        if (ExperienceManager* m = self.Get()) m->SetProgress();
    });
    SetLevelText();
}

void ExperienceManager::AddXP(float gained) {
    if (!stageSave) {
        engine::Log::Warning("ExperienceManager: XP gained before Init; initialising from the stage record");
        InitLevel(std::nullopt);
    }
    const IPickUpPlayer* player = Progression().Player();
    // Without a player the gain counts once. With a multiplier of 1.2, a gain of 5 adds 6.
    xp += (player ? player->XPMultiplier() : 1.0f) * gained;
    stageSave->SetXP(xp);

    // While a routine runs, the gain is only added: the routine compares xp with the target again
    // after its wait. A target of 0 means there is no table, so no level can be bought.
    if (targetXP > 0 && xp >= targetXP && !IsLevelingUp()) {
        if (IsActiveAndEnabled()) {
            // If the first level-up is raised inside StartRoutine, a listener that calls AddXP
            // finds this flag set and does not start a second routine before the handle is
            // assigned.
            startingRoutine = true;
            levelRoutine = StartRoutine(LevelRoutine());
            startingRoutine = false;
        } else {
            engine::Log::Warning("ExperienceManager: inactive; the level-up waits for the next gain");
        }
    }
    SetProgress();
}

engine::Routine ExperienceManager::LevelRoutine() {
    while (true) {
        // Checked before every level-up, including the first. With targets 10, 12 and 13.2, 25 XP
        // pays for two levels (25 to 15 to 3) and the routine ends with 3 left.
        if (!(targetXP > 0) || xp < targetXP) {
            SetProgress();
            co_return;
        }
        LevelUp();
        // No game time passes while the offer window pauses the game; and a window that does not pause,
        // or opens a moment later, still holds the next level-up back until it has closed.
        co_await engine::WaitSeconds{0.001f};
        co_await engine::WaitUntil{[this] { return !OfferOpen(); }};
    }
}

void ExperienceManager::LevelUp() {
    const float oldTarget = targetXP;
    level += 1;
    // Subtracts the target just met, so the surplus carries over to the next level.
    xp -= oldTarget;
    stageSave->SetXPLEVEL(level);
    stageSave->SetXP(xp);
    targetXP = GetTarget(level);
    SetLevelText();
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kLevelUpSound);
    // Raised last, so that listeners already see the new level, the remaining XP and the new
    // target, and the record matches them.
    onXpLevelChanged.Invoke(level);
}

bool ExperienceManager::IsLevelingUp() const { return startingRoutine || levelRoutine.IsRunning(); }

bool ExperienceManager::OfferOpen() const {
    const ILevelUpOffers* offers = Progression().Offers();
    return offers && offers->IsOfferOpen();
}

float ExperienceManager::GetTarget(int levelId) const { return experienceData ? experienceData->GetXP(levelId) : 0; }

float ExperienceManager::Progress() const {
    // Without a target the bar stays empty, and the division by zero is avoided.
    if (!(targetXP > 0)) return 0;
    return std::clamp(xp / targetXP, 0.0f, 1.0f);
}

// Replays the spending on a local copy, leaving xp and level untouched. At level 0 with 25 XP and
// targets 10, 12 and 13.2 it returns 2.
int ExperienceManager::PendingLevelUps() const {
    int count = 0;
    float left = xp;
    for (int id = level; count < kPendingCountLimit; ++id) {
        const float target = GetTarget(id);
        if (!(target > 0) || left < target) break;
        left -= target;
        ++count;
    }
    return count;
}

void ExperienceManager::SetProgress() { onProgressChanged.Invoke(Progress()); }

// Levels count from 0 internally, while the label starts at 1.
void ExperienceManager::SetLevelText() { onLevelTextChanged.Invoke(level + 1); }

std::string ExperienceManager::LevelText(int levelNumber, bool chinese) {
    return TrFormat(chinese ? Language::Chinese : Language::English, "xp.level"_txt, levelNumber);
}

std::string ExperienceManager::LevelText(int levelNumber) {
    return TrFormat("xp.level"_txt, levelNumber);
}

}  // namespace nf
