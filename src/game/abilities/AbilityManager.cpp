/*
 * Owns the abilities held during a stage and keeps the run's save in step with them. Awake fetches
 * the save records, then Init fills the stage from a testing preset, the saved run, the
 * character's starting ability or, failing those, a delayed weapon choice. These grants go through
 * AddAbility, which copies the template, starts the behaviour and records the level. Upgrades
 * travel the other way: the new level is saved, then raised on the shared ability data, whose
 * event the live behaviour subscribed to in its Init.
 */
#include "game/abilities/AbilityManager.h"

#include <algorithm>

#include "game/flow/GameController.h"
#include "game/flow/PresetData.h"
#include "game/player/CharactersDatabase.h"
#include "game/progression/ExperienceManager.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "game/services/EasingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace nf {

void AbilityManager::Awake() {
    if (ISaveManager* saves = GameController::SaveManager()) {
        save = saves->GetSave<AbilitiesSave>(AbilitiesSave::kKey);
        stageSave = saves->GetSave<StageSave>(GameController::kStageSaveKey);
    }
    if (!save) {
        engine::Log::Warning("AbilityManager: no save service; this run's abilities are not saved");
        save = std::make_shared<AbilitiesSave>();
    }
    if (!stageSave) {
        stageSave = std::make_shared<StageSave>();
        stageSave->SetResetStageData(true);
    }
    // Init has to run even when Clear empties the result at once: the record's Flush writes
    // nothing until it is initialised, so the previous run's abilities would otherwise stay in the
    // saved arrays.
    save->Init();
    if (stageSave->ResetStageData()) save->Clear();
}

void AbilityManager::OnDestroy() {
    if (weaponSelectTask && weaponSelectTask.IsActive()) weaponSelectTask.Stop();
    if (ExperienceManager* em = experienceManager.Get())
        em->onXpLevelChanged.Unsubscribe(this, &AbilityManager::OnXpLevelChanged);
    experienceManager.Reset();
    if (offerOpen) OnOfferClosed();
}

int AbilityManager::ActiveAbilitiesCapacity() const {
    return abilitiesDatabase ? abilitiesDatabase->ActiveAbilitiesCapacity() : 0;
}

int AbilityManager::PassiveAbilitiesCapacity() const {
    return abilitiesDatabase ? abilitiesDatabase->PassiveAbilitiesCapacity() : 0;
}

std::shared_ptr<AbilityData> AbilityManager::GetAbilityData(AbilityType abilityType) const {
    return abilitiesDatabase ? abilitiesDatabase->GetAbility(abilityType) : nullptr;
}

// Runs once per stage, after Awake has set both save records. A second call is refused because it
// would subscribe to the experience manager again and repeat the grants.
void AbilityManager::Init(const PresetData* testingPreset, const CharacterData* characterData) {
    if (initialised) {
        engine::Log::Warning("AbilityManager: Init called again; the stage's abilities are already given");
        return;
    }
    initialised = true;
    if (!abilitiesDatabase) engine::Log::Error("AbilityManager: no abilities database; the stage has no abilities");

    ExperienceManager* em = ExperienceManager::Instance();  // the stage's (a stage has one)
    if (em) {
        em->onXpLevelChanged.Subscribe(this, &AbilityManager::OnXpLevelChanged);
        experienceManager = em;
    }

    // True means the ability is held afterwards, which includes one that was held already, since
    // AddAbility then returns the existing behaviour.
    auto add = [this](AbilityType type, int level, const char* source) {
        std::shared_ptr<AbilityData> data = GetAbilityData(type);
        if (!data) {
            engine::Log::Warning("AbilityManager: {} ability {} ({}) is not in the database; skipped", source,
                                 AbilityTypeName(type), static_cast<int>(type));
            return false;
        }
        return AddAbility(data, level) != nullptr;
    };

    // A preset replaces both the saved run and the starting ability. The return is unconditional,
    // so even an empty preset brings no weapon choice.
    if (testingPreset) {
        for (const AbilityDev& entry : testingPreset->abilities)
            add(static_cast<AbilityType>(entry.abilityType), entry.level, "preset");
        return;
    }

    // The consumed types are copied over before the restore loop, because the loop checks each
    // saved type against them.
    if (!stageSave->ResetStageData()) {
        // A continued run: what an evolution consumed stays consumed.
        for (AbilityType t : save->GetRemovedAbilities())
            if (std::find(removedAbilities.begin(), removedAbilities.end(), t) == removedAbilities.end())
                removedAbilities.push_back(t);
        bool restored = false;
        // GetSavedAbilities returns its own vector, so removing entries from the save inside the
        // loop does not disturb the iteration.
        for (AbilityType type : save->GetSavedAbilities()) {
            if (std::find(removedAbilities.begin(), removedAbilities.end(), type) != removedAbilities.end()) {
                engine::Log::Warning("AbilityManager: saved ability {} was consumed by an evolution; not restored",
                                     AbilityTypeName(type));
                save->RemoveAbility(type);
                continue;
            }
            const int level = save->GetAbilityLevel(type);
            if (add(type, level, "saved")) {
                restored = true;
            } else {
                save->RemoveAbility(type);  // the save holds exactly what is acquired
            }
        }
        // If not one saved ability could be restored, the run carries on below as a new one would,
        // with the starting ability or the weapon choice.
        if (restored) return;
    }

    // A starting ability that cannot be made (missing from the database, or its template fails) leaves the
    // weapon choice, so the character never starts empty-handed.
    if (characterData && characterData->hasStartingAbility) {
        const auto type = static_cast<AbilityType>(characterData->startingAbility);
        if (add(type, 0, "starting")) return;
        engine::Log::Warning("AbilityManager: the starting ability {} could not be given; the weapon choice stands in",
                             AbilityTypeName(type));
    }
    // The callback holds a weak handle, so it does nothing if the manager is gone by the time the
    // delay ends.
    weaponSelectTask = EasingManager::For(this).DoAfter(kWeaponSelectDelay, [self = Weak()] {
        if (auto* m = static_cast<AbilityManager*>(self.Get())) m->ShowWeaponSelectScreen();
    });
}

// Returns the live behaviour, or nullptr when nothing could be made. For a type already held it
// returns the existing behaviour and leaves its level alone; raising a level is UpgradeAbility's
// job.
IAbilityBehavior* AbilityManager::AddAbility(const std::shared_ptr<AbilityData>& abilityData, int level) {
    if (!abilityData) {
        engine::Log::Warning("AbilityManager: AddAbility without data");
        return nullptr;
    }
    const AbilityType type = abilityData->type;
    if (IAbilityBehavior* held = GetAquiredAbility(type)) {
        engine::Log::Warning("AbilityManager: {} is already acquired; not added twice", AbilityTypeName(type));
        return held;
    }
    const int count = abilityData->LevelsCount();
    if (count <= 0) {
        engine::Log::Error("AbilityManager: {} has no levels", AbilityTypeName(type));
        return nullptr;
    }
    if (level < 0 || level >= count) {
        // With 5 levels, 7 becomes 4 and -1 becomes 0. The count check above must come first, as
        // std::clamp needs a lower bound no greater than the upper one.
        const int clamped = std::clamp(level, 0, count - 1);
        engine::Log::Error("AbilityManager: level {} of {} is outside 0 .. {}; using {}", level, AbilityTypeName(type),
                           count - 1, clamped);
        level = clamped;
    }
    std::shared_ptr<const engine::Template> prefab = abilityData->Prefab();
    if (!prefab) {
        engine::Log::Error("AbilityManager: template \"{}\" of {} is not registered", abilityData->PrefabPath(),
                           AbilityTypeName(type));
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*prefab);
    IAbilityBehavior* behavior = copy ? copy->GetComponent<IAbilityBehavior>() : nullptr;
    // The ability interface is not itself a Component, so this cross-cast finds the component
    // side, whose weak handle is stored below.
    auto* component = dynamic_cast<engine::Component*>(behavior);
    if (!behavior || !component) {
        engine::Log::Error("AbilityManager: template \"{}\" carries no ability behaviour", abilityData->PrefabPath());
        engine::Destroy(copy);
        return nullptr;
    }
    // The stage goes in before Init, because Init applies the level at once and an ability's
    // override may already need the stage there.
    behavior->SetStage(stage);
    behavior->Init(abilityData, level);
    if (!behavior->GetAbilityData()) {  // the template's behaviour is of another ability (logged by Init)
        engine::Destroy(copy);
        return nullptr;
    }

    // Ingredients are removed only now that the evolution is up and running, so a missing template
    // or mismatched data costs the player nothing. Required levels are not checked here.
    if (abilityData->isEvolution) {
        for (const EvolutionRequirement& req : abilityData->evolutionRequirements) {
            if (!req.shouldRemoveAfterEvolution || !IsAbilityAquired(req.abilityType)) continue;
            RemoveAbility(req.abilityType);
        }
    }
    // Stores the level after clamping, so an out-of-range saved level is corrected in the record
    // as well.
    save->SetAbilityLevel(type, level);
    aquiredAbilities.push_back(Aquired{component->Weak(), behavior});
    return behavior;
}

// Takes the ability out of the stage and marks its type as consumed, both for this stage and in
// the save for a continued run. The marking happens even when no live behaviour of that type is
// found.
void AbilityManager::RemoveAbility(AbilityType type) {
    for (auto it = aquiredAbilities.begin(); it != aquiredAbilities.end(); ++it) {
        IAbilityBehavior* b = Live(*it);
        if (!b || b->GetAbilityData()->type != type) continue;
        // The entry leaves the list before Clear destroys the object, so a lookup made during
        // Clear no longer finds it. Erasing invalidates the iterator, hence the break.
        aquiredAbilities.erase(it);
        b->Clear();
        break;
    }
    save->RemoveAbility(type);
    if (std::find(removedAbilities.begin(), removedAbilities.end(), type) == removedAbilities.end())
        removedAbilities.push_back(type);
    save->AddRemovedAbility(type);
}

// Returns false only when the type is not held. At the last level it logs an error, raises that
// level again and still returns true.
bool AbilityManager::UpgradeAbility(AbilityType abilityType) {
    IAbilityBehavior* held = GetAquiredAbility(abilityType);
    if (!held) return false;
    const std::shared_ptr<AbilityData>& data = held->GetAbilityData();
    // A saved level of 2 becomes 3, while an endgame ability keeps its level and merely has it
    // raised again. GetAbilityLevel gives -1 for a type missing from the save, which max turns
    // into 0 in the endgame case.
    int level = std::max(0, save->GetAbilityLevel(abilityType) + (data->isEndgameAbility ? 0 : 1));
    if (level >= data->LevelsCount()) {
        engine::Log::Error("AbilityManager: {} is already at its last level {}", AbilityTypeName(abilityType),
                           data->LevelsCount() - 1);
        level = data->LevelsCount() - 1;
    }
    // Saved before the event is raised, so a subscriber that asks for the level already reads the
    // new one.
    save->SetAbilityLevel(abilityType, level);
    data->Upgrade(level);
    return true;
}

// Entries whose component no longer exists are skipped, so an ability destroyed by other means
// counts as not held.
IAbilityBehavior* AbilityManager::GetAquiredAbility(AbilityType abilityType) const {
    for (const Aquired& a : aquiredAbilities) {
        IAbilityBehavior* b = Live(a);
        if (b && b->GetAbilityData() && b->GetAbilityData()->type == abilityType) return b;
    }
    return nullptr;
}

int AbilityManager::GetActiveAbilitiesCount() const {
    int n = 0;
    for (const Aquired& a : aquiredAbilities)
        if (IAbilityBehavior* b = Live(a); b && b->GetAbilityData() && b->GetAbilityData()->isActiveAbility) ++n;
    return n;
}

int AbilityManager::GetPassiveAbilitiesCount() const {
    int n = 0;
    for (const Aquired& a : aquiredAbilities)
        if (IAbilityBehavior* b = Live(a); b && b->GetAbilityData() && !b->GetAbilityData()->isActiveAbility) ++n;
    return n;
}

// Read from the save, not from the live behaviour: a level index counted from 0, or -1 when the
// type is not held.
int AbilityManager::GetAbilityLevel(AbilityType abilityType) const { return save->GetAbilityLevel(abilityType); }

// Refills one shared buffer, which spares an allocation once it has grown. The returned reference
// changes with the next call, so use GetAquiredAbilityTypes for a list that must be kept or that
// outlasts adding and removing abilities.
const std::vector<AbilityType>& AbilityManager::AquiredAbilityTypesNow() const {
    aquiredTypesNow.clear();
    for (const Aquired& a : aquiredAbilities)
        if (IAbilityBehavior* b = Live(a); b && b->GetAbilityData()) aquiredTypesNow.push_back(b->GetAbilityData()->type);
    return aquiredTypesNow;
}

std::vector<AbilityType> AbilityManager::GetAquiredAbilityTypes() const {
    std::vector<AbilityType> out;
    for (const Aquired& a : aquiredAbilities)
        if (IAbilityBehavior* b = Live(a); b && b->GetAbilityData()) out.push_back(b->GetAbilityData()->type);
    return out;
}

}  // namespace nf
