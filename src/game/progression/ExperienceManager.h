#pragma once
// ExperienceManager: the player's experience points (XP) in a stage and the experience level they buy.
//
// - AddXP(xp) adds xp x the player's XPMultiplier and writes the XP into the stage record ("Stage") at
//   once; level and XP are written at every level-up, so a continued stage resumes both.
// - A level-up: Level + 1, XP - the old target, new target from ExperienceData, "Sounds/LevelUp", then
//   onXpLevelChanged(Level) - once per level gained (the ability manager offers cards from it).
// - Level-ups are queued, never stacked: all of them go through one level routine, and at most one runs.
//   After each level-up it waits a moment of game time (none passes while the offer window pauses the
//   game) and then until the offer window (the stage's ILevelUpOffers) has closed, so the next offer opens
//   only after the player has chosen. XP gained meanwhile only adds up; the routine takes it from there.
//   One big gem worth several levels therefore gives them one after the other. Without an offer window
//   the level-ups follow each other a frame apart.
// - The bar: Progress() is XP / TargetXP clamped to 0..1 (XP overshoots the target while level-ups are
//   pending); onProgressChanged and onLevelTextChanged tell the HUD's bar, and LevelText() gives its
//   label ("等级 n" / "LVL n", n = Level + 1).
// - Init(testingPreset) runs once at stage start (the stage controller calls it): a preset's xpLevel
//   wins; otherwise a fresh stage (record's ResetStageData) clears the record's level and XP, and a
//   continued stage takes them from it. A stored level below 0 or XP below 0 (a damaged record) reads 0.
// Needs: an ExperienceData table (constructor or field), the save service for the stage record (without
// one it keeps a private record and logs a warning), BKMusic for the sound (silent without it).
// Class-wide: the last created manager is Instance() until it is destroyed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/progression/ProgressionStage.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

namespace nf {

class ExperienceData;
class StageSave;

class ExperienceManager : public engine::Component {
public:
    static constexpr const char* kLevelUpSound = "Sounds/LevelUp";

    ExperienceManager() = default;
    explicit ExperienceManager(std::shared_ptr<const ExperienceData> experienceData)
        : experienceData(std::move(experienceData)) {}
    ~ExperienceManager() override;

    static ExperienceManager* Instance();

    // Start of the stage. A preset type needs a public `xpLevel` (the stage's PresetData).
    void Init() { InitLevel(std::nullopt); }
    void Init(std::nullptr_t) { InitLevel(std::nullopt); }
    template <class Preset>
    void Init(const Preset* testingPreset) {
        InitLevel(testingPreset ? std::optional<int32_t>(testingPreset->xpLevel) : std::nullopt);
    }
    // With a level: as a testing preset at that level; without: from the stage record.
    void InitLevel(std::optional<int32_t> presetXpLevel);

    void AddXP(float xp);

    float XP() const { return xp; }
    float TargetXP() const { return targetXP; }
    int32_t Level() const { return level; }
    // XP / TargetXP within 0..1.
    float Progress() const;
    // Level-ups the current XP already pays for and that have not been raised yet.
    int PendingLevelUps() const;
    // The level routine is running (a level-up was raised and the next one may follow).
    bool IsLevelingUp() const;

    // The bar's label for a 1-based level number: "等级 n" in Chinese, else "LVL n".
    static std::string LevelText(int levelNumber, bool chinese);
    // The same in the game's current language (the shell's language switch).
    static std::string LevelText(int levelNumber);
    // The stage's manager (a stage has one): the last one created.
    static ExperienceManager* Current();

    // The stage it counts in (kept, not owned; nullptr: RunProgression()): the player's XP multiplier and
    // the level-up offer window come from it.
    IProgressionStage* stage = nullptr;
    IProgressionStage& Progression() const;

    // Raised once per level gained, with the new Level (the first level-up passes 1).
    engine::Event<int32_t> onXpLevelChanged;
    // For the HUD's bar: the fill fraction (0..1) and the 1-based level number for the label.
    engine::Event<float> onProgressChanged;
    engine::Event<int32_t> onLevelTextChanged;

    std::shared_ptr<const ExperienceData> experienceData;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    void LevelUp();
    void SetProgress();
    void SetLevelText();
    float GetTarget(int levelId) const;
    bool OfferOpen() const;
    engine::Routine LevelRoutine();

    float xp = 0;
    float targetXP = 0;
    int32_t level = 0;
    std::shared_ptr<StageSave> stageSave;
    engine::RoutineHandle levelRoutine;
    bool startingRoutine = false;  // inside StartRoutine: the handle is not set yet
};

}  // namespace nf
