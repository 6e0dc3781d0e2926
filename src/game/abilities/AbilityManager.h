#pragma once
// AbilityManager: the abilities of the current stage - acquires, levels, removes and remembers them.
// One per stage, on the stage controller's object; StageController reaches it for the others.
//
// Creation: fetches the run's ability record ("Abilities Save") and the stage record ("Stage") from the
// save service; a fresh run (the stage record's ResetStageData) forgets the abilities of an earlier run.
// Without a save service it keeps an unsaved record (warning logged) and treats the run as fresh.
//
// Init(preset, character), once, when the stage starts (StageController, after the spawner, experience,
// drop and field managers):
//   - a testing preset gives exactly its abilities at their level indices;
//   - otherwise a continued run gets back every saved ability at its saved level (and the list of types
//     an evolution consumed stays excluded); if that restored any, nothing else is given;
//   - otherwise the character's starting ability arrives at level 0, or, for a character without one (or
//     whose starting ability cannot be made), the weapon choice is asked for 0.3 s of game time later.
// AddAbility copies the data's template, initialises its behaviour at the level (it starts working at
// once), removes the abilities an evolution consumes (recorded for the run, saved with the record), and
// saves the level. UpgradeAbility raises an acquired ability by one level (an endgame ability stays at its
// level and fires again) and tells the live ability through its data's onAbilityUpgraded.
// Guarantees: the save always holds exactly the acquired types at their level indices; an ability type is
// acquired at most once (a second AddAbility returns the one held); level indices outside the data's
// levels are clamped with an error logged; a type missing from the database is skipped with a warning.
//
// Offers and chests (the rules are AbilityOffers.h; these methods are defined in AbilityOffers.cpp). The
// manager is the stage's chest grant and level-up offer window (the stage answers the progression with
// it, StageContext):
//   - OnXpLevelChanged(level), subscribed by Init to the experience manager's onXpLevelChanged: draws up
//     to three cards and hands them to the in-stage screen's ability window. IsOfferOpen() is true from
//     then until that window has closed, and the experience manager holds the next level-up back until
//     then (level-ups queue; each gets its own offer). No cards, or no window: nothing opens (logged).
//   - ShowWeaponSelectScreen(): up to three weapons in the same window (IsOfferOpen() likewise).
//   - ShowChest() (a chest pick-up): pauses through the pause service, plans the chest, opens the chest
//     window with it and grants every planned level at once; the window holds its own pause until the
//     player has taken the reward, and the manager's own request ends with the call, so a chest that
//     cannot be shown never leaves the game paused. A chest with nothing left to grant pays coins only.
//     A grant of a type that an earlier grant of the same chest consumed (an evolution) is skipped.
//   - ChooseAbility(data): what the window applies for a card: one level up for a held ability (+0 for
//     an endgame one, whose effect fires again), else the ability at level 0.
#include <memory>
#include <vector>

#include "game/abilities/AbilitiesDatabase.h"
#include "game/abilities/AbilitiesSave.h"
#include "game/abilities/AbilityBehavior.h"
#include "game/progression/ProgressionStage.h"
#include "game/services/EasingCoroutine.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"

namespace nf {

struct CharacterData;
struct PresetData;
class StageSave;
class ExperienceManager;
class IAbilityStage;

class AbilityManager : public engine::Component, public IChestGrant, public ILevelUpOffers {
public:
    static constexpr float kWeaponSelectDelay = 0.3f;  // seconds of game time after Init

    // ---- authored
    std::shared_ptr<AbilitiesDatabase> abilitiesDatabase;
    float chestChanceTier5 = 0.1f;  // chance of a five-level chest when one is possible
    float chestChanceTier3 = 0.3f;  // chance of a three-level chest when the five-level roll fails
    // The stage the abilities fight in, handed to every ability made (nullptr: none; the stage sets it).
    IAbilityStage* stage = nullptr;

    int ActiveAbilitiesCapacity() const;
    int PassiveAbilitiesCapacity() const;

    // Once per stage; later calls log a warning and do nothing. Both arguments may be null.
    void Init(const PresetData* testingPreset, const CharacterData* characterData);
    bool IsInitialised() const { return initialised; }

    // Acquires the ability at a level index; returns its behaviour (nullptr when it could not be made).
    IAbilityBehavior* AddAbility(const std::shared_ptr<AbilityData>& abilityData, int level);
    // One level up for an acquired ability (+0 for an endgame one); false when it is not acquired.
    bool UpgradeAbility(AbilityType abilityType);

    IAbilityBehavior* GetAquiredAbility(AbilityType abilityType) const;
    bool IsAbilityAquired(AbilityType abilityType) const { return GetAquiredAbility(abilityType) != nullptr; }
    int GetActiveAbilitiesCount() const;
    int GetPassiveAbilitiesCount() const;
    // The saved level index, -1 when not held.
    int GetAbilityLevel(AbilityType abilityType) const;
    std::shared_ptr<AbilityData> GetAbilityData(AbilityType abilityType) const;
    std::vector<AbilityType> GetAquiredAbilityTypes() const;
    // The same, in a buffer the manager keeps and refills at every call: no allocation once it has held as
    // many (level-up windows read it several times as they open). Read it through before calling again.
    const std::vector<AbilityType>& AquiredAbilityTypesNow() const;
    // Types an evolution consumed during this run (kept out of every offer).
    const std::vector<AbilityType>& RemovedAbilities() const { return removedAbilities; }

    // ---- offers and chests (see the header comment; AbilityOffers.cpp)
    std::vector<AbilityData*> GetAvailableAbilities() const;
    bool HasAvailableAbilities() const;
    bool IsRequiredForAquiredEvolution(AbilityType abilityType) const;
    bool HasEvolution(AbilityType abilityType, AbilityType& otherRequiredAbilityType) const;
    // The partner an ability card shows: only one the stage can still obtain (AbilityOffers.h).
    bool HasObtainableEvolution(AbilityType abilityType, AbilityType& otherRequiredAbilityType) const;
    void OnXpLevelChanged(int32_t level);
    bool IsOfferOpen() const override { return offerOpen; }
    void ShowChest() override;
    void ShowWeaponSelectScreen();
    void ChooseAbility(AbilityData& ability);

    const std::shared_ptr<AbilitiesSave>& Save() const { return save; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Aquired {
        engine::WeakRef<engine::Component> component;
        IAbilityBehavior* behavior;
    };
    IAbilityBehavior* Live(const Aquired& a) const { return a.component.Get() ? a.behavior : nullptr; }
    void RemoveAbility(AbilityType type);
    bool OpenOffer(const std::vector<AbilityData*>& abilities, bool isLevelUp);
    void OnOfferClosed();

    std::vector<Aquired> aquiredAbilities;  // acquisition order
    mutable std::vector<AbilityType> aquiredTypesNow;  // AquiredAbilityTypesNow's buffer
    std::vector<AbilityType> removedAbilities;
    std::shared_ptr<AbilitiesSave> save;
    std::shared_ptr<StageSave> stageSave;
    IEasingCoroutine weaponSelectTask;
    engine::WeakRef<ExperienceManager> experienceManager;  // whose onXpLevelChanged Init subscribed to
    bool initialised = false;
    bool offerOpen = false;
    engine::WeakRef<engine::Component> offerWindow;  // the window whose closing ends the open offer
};

}  // namespace nf
