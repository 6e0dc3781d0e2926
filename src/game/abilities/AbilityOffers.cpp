/*
 * Turns the held abilities and the database into level-up cards, weapon choices and chest
 * contents, then carries the results out for AbilityManager. The free functions only read, through
 * an IOfferState. A level-up collects a pool, weighs it and draws from it, while a chest draws
 * from the same pool without weights. The manager's methods at the end wrap the manager as such a
 * state, hand the drawn list to the screen and apply chest grants or chosen cards through
 * AddAbility and UpgradeAbility. Lists hold raw pointers to database entries, so the database must
 * outlive them.
 */
#include "game/abilities/AbilityOffers.h"

#include <algorithm>
#include <utility>

#include "game/abilities/AbilityData.h"
#include "game/abilities/AbilityManager.h"
#include "game/abilities/IAbilityScreen.h"
#include "game/abilities/IAbilityStage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Pause.h"
#include "game/services/EnumerableExtensions.h"
#include "platform/core/Random.h"

namespace nf::AbilityOffers {

namespace {

// Levels are zero-based indices: a required level of 2 is met from the third level on. An
// evolution without requirements passes at once.
bool RequirementsHeld(const IOfferState& state, const AbilityData& evolution) {
    for (const EvolutionRequirement& req : evolution.evolutionRequirements) {
        if (!state.IsAbilityAquired(req.abilityType)) return false;
        if (state.GetAbilityLevel(req.abilityType) < req.requiredAbilityLevel) return false;
    }
    return true;
}

bool Contains(const std::vector<AbilityData*>& list, const AbilityData* a) {
    return std::find(list.begin(), list.end(), a) != list.end();
}

}  // namespace

// Looks up each held type in the database, so the counts are taken afresh at every call. Without a
// database both stay zero.
KindCounts CountKinds(const IOfferState& state) {
    KindCounts counts;
    const AbilitiesDatabase* db = state.Database();
    if (!db) return counts;
    for (AbilityType type : state.GetAquiredAbilityTypes()) {
        const std::shared_ptr<AbilityData> data = db->GetAbility(type);
        if (!data) continue;
        if (data->isActiveAbility) ++counts.active;
        else ++counts.passive;
    }
    return counts;
}

namespace {
// Refills the caller's list instead of returning a new one, so DrawLevelUpOffers can reuse its
// memory. The list ends empty without a database.
void CollectAvailable(const IOfferState& state, std::vector<AbilityData*>& out) {
    out.clear();
    const AbilitiesDatabase* db = state.Database();
    if (!db) return;
    const KindCounts counts = CountKinds(state);
    for (const std::shared_ptr<AbilityData>& entry : db->abilities) {
        AbilityData& a = *entry;
        if (a.isEndgameAbility) continue;
        // An ability that is not held reports -1, so one with five levels passes from -1 to 3 and
        // drops out at index 4. An entry without levels drops out even when not held, since -1 >=
        // -1.
        if (state.GetAbilityLevel(a.type) >= a.LevelsCount() - 1) continue;
        if (state.IsRemoved(a.type)) continue;
        // Evolutions are judged by their requirements alone and never reach the capacity tests
        // below.
        if (a.isEvolution) {
            if (!RequirementsHeld(state, a)) continue;
        } else if (!state.IsAbilityAquired(a.type)) {
            if (a.isWeaponAbility) continue;
            if (!a.isActiveAbility && counts.passive >= db->PassiveAbilitiesCapacity()) continue;
            if (a.isActiveAbility && counts.active >= db->ActiveAbilitiesCapacity()) continue;
        }
        out.push_back(&a);
    }
    // Endgame abilities were skipped in the scan above, so they enter here only when nothing else
    // qualified. They are added without a level check, which lets them return after being taken.
    if (out.empty())
        for (const std::shared_ptr<AbilityData>& entry : db->abilities)
            if (entry->isEndgameAbility) out.push_back(entry.get());
}
}  // namespace

std::vector<AbilityData*> GetAvailableAbilities(const IOfferState& state) {
    std::vector<AbilityData*> out;
    CollectAvailable(state, out);
    return out;
}

// Reads the requirements listed on the held active itself, not those on the evolution's entry. The
// list of held types may be a shared buffer, so the loop body must not ask the state for it again.
bool IsRequiredForAquiredEvolution(const IOfferState& state, AbilityType type) {
    const AbilitiesDatabase* db = state.Database();
    if (!db) return false;
    for (AbilityType held : state.GetAquiredAbilityTypes()) {
        const std::shared_ptr<AbilityData> data = db->GetAbility(held);
        if (!data || !data->isActiveAbility || data->isEvolution) continue;
        for (const EvolutionRequirement& req : data->evolutionRequirements)
            if (req.abilityType == type) return true;
    }
    return false;
}

// An evolution that needs only this type has no partner to report, so the search moves on to the
// next entry.
bool HasEvolution(const AbilitiesDatabase& database, AbilityType type, AbilityType& other) {
    other = type;
    for (const std::shared_ptr<AbilityData>& entry : database.abilities) {
        if (!entry->isEvolution) continue;
        const std::vector<EvolutionRequirement>& reqs = entry->evolutionRequirements;
        for (size_t i = 0; i < reqs.size(); ++i) {
            if (reqs[i].abilityType != type) continue;
            for (size_t j = 0; j < reqs.size(); ++j) {
                if (j == i) continue;
                other = reqs[j].abilityType;
                return true;
            }
        }
    }
    return false;
}

// Walks the evolutions as HasEvolution does, but a partner that fails a test is passed over and
// the search goes on. A partner that is not a weapon need not be held.
bool HasObtainableEvolution(const IOfferState& state, AbilityType type, AbilityType& other) {
    other = type;
    const AbilitiesDatabase* database = state.Database();
    if (!database) return false;
    for (const std::shared_ptr<AbilityData>& entry : database->abilities) {
        if (!entry->isEvolution) continue;
        const std::vector<EvolutionRequirement>& reqs = entry->evolutionRequirements;
        for (size_t i = 0; i < reqs.size(); ++i) {
            if (reqs[i].abilityType != type) continue;
            for (size_t j = 0; j < reqs.size(); ++j) {
                if (j == i) continue;
                const std::shared_ptr<AbilityData> partner = database->GetAbility(reqs[j].abilityType);
                if (!partner || state.IsRemoved(reqs[j].abilityType)) continue;
                // Weapons are never offered: one that is not held cannot be had this run.
                if (partner->isWeaponAbility && !state.IsAbilityAquired(reqs[j].abilityType)) continue;
                other = reqs[j].abilityType;
                return true;
            }
        }
    }
    return false;
}

// Takes no state, so held weapons are not filtered out. With fewer than three weapons all of them
// are returned, in random order.
std::vector<AbilityData*> DrawWeaponChoice(const AbilitiesDatabase& database) {
    std::vector<AbilityData*> weapons;
    for (const std::shared_ptr<AbilityData>& entry : database.abilities)
        if (entry->isWeaponAbility && !entry->isEvolution) weapons.push_back(entry.get());
    std::vector<AbilityData*> drawn;
    while (!weapons.empty() && static_cast<int>(drawn.size()) < kWeaponChoices)
        drawn.push_back(EnumerableExtensions::PopRandom(weapons));
    return drawn;
}

namespace {
// Multiplies the factors that apply to each ability, starting from 1 for a new one. Entries come
// out in the order of the available list, and the weights are not normalised here.
void WeighInto(const IOfferState& state, const std::vector<AbilityData*>& available, int level,
               std::vector<WeightedAbility>& out) {
    out.clear();
    const AbilitiesDatabase* db = state.Database();
    if (!db) return;
    // Counted once before the loop, because the kind counts are the same for every candidate.
    const KindCounts counts = CountKinds(state);
    out.reserve(available.size());
    for (AbilityData* a : available) {
        float w = state.IsAbilityAquired(a->type) ? db->AquiredAbilityWeightMultiplier() : 1.f;
        if (a->isActiveAbility) {
            // The limit is inclusive: level 9 still gets the factor, level 10 does not.
            if (level <= kEarlyLevels) w *= db->FirstLevelsActiveAbilityWeightMultiplier();
            // The comparison is strict, so with equal counts neither kind is favoured. With 2
            // actives and 3 passives, only the actives get this factor.
            if (counts.active < counts.passive) w *= db->LessAbilitiesOfTypeWeightMultiplier();
            if (a->isEvolution) w *= db->EvolutionAbilityWeightMultiplier();
        } else {
            if (IsRequiredForAquiredEvolution(state, a->type)) w *= db->RequiredForEvolutionWeightMultiplier();
            if (counts.passive < counts.active) w *= db->LessAbilitiesOfTypeWeightMultiplier();
        }
        out.push_back({a, w});
    }
}
}  // namespace

std::vector<WeightedAbility> Weigh(const IOfferState& state, const std::vector<AbilityData*>& available, int level) {
    std::vector<WeightedAbility> out;
    WeighInto(state, available, level, out);
    return out;
}

std::vector<AbilityData*> DrawLevelUpOffers(const IOfferState& state, int level) {
    // The working lists are kept from one level-up to the next: a window opens every few seconds at the
    // enemy cap. (Main thread only, like the rest of the game.)
    static std::vector<AbilityData*> available;
    // Both lists are emptied and refilled below before they are read, so no pointer from an
    // earlier call is used. Within a call they must hold the same abilities, so each pick is
    // erased from both.
    static std::vector<WeightedAbility> candidates;
    CollectAvailable(state, available);
    WeighInto(state, available, level, candidates);
    std::vector<AbilityData*> chosen;
    chosen.reserve(kLevelUpCards);
    while (!available.empty() && static_cast<int>(chosen.size()) < kLevelUpCards) {
        // The weights are scaled to a sum of 1 again for each card, because the previous pick took
        // its share away. Weights 2, 1, 1 become 0.5, 0.25, 0.25.
        float sum = 0;
        for (const WeightedAbility& c : candidates) sum += c.weight;
        // Guards the division. If every weight is zero they stay zero, and the draw below falls
        // through to the uniform pick unless r is exactly 0.
        if (sum > 0)
            for (WeightedAbility& c : candidates) c.weight /= sum;
        const float r = engine::Random::Value();
        AbilityData* pick = nullptr;
        float running = 0;
        // Picks the first ability whose running sum reaches r. With 0.5, 0.25, 0.25 and r = 0.6
        // the sums are 0.5 and 0.75, so the second is taken.
        for (const WeightedAbility& c : candidates) {
            running += c.weight;
            if (r <= running) {
                pick = c.abilityData;
                break;
            }
        }
        if (pick) {
            available.erase(std::find(available.begin(), available.end(), pick));
        } else {
            // Rounding left r above the last running sum.
            pick = EnumerableExtensions::PopRandom(available);
        }
        // The fallback removed its pick from the available list only, so the matching candidate is
        // looked up and erased here for both paths.
        auto it = std::find_if(candidates.begin(), candidates.end(),
                               [pick](const WeightedAbility& c) { return c.abilityData == pick; });
        if (it != candidates.end()) candidates.erase(it);
        chosen.push_back(pick);
    }
    return chosen;
}

// Decides without changing anything: ShowChest applies the plan afterwards. Capacity use is
// therefore tracked in local counts as new abilities are selected.
ChestPlan PlanChest(const IOfferState& state, float chanceTier5, float chanceTier3) {
    ChestPlan plan;
    plan.available = GetAvailableAbilities(state);
    const AbilitiesDatabase* db = state.Database();
    // The draw loop below runs at least once and needs a non-empty pool, so this case has to leave
    // first.
    if (!db || plan.available.empty()) {
        plan.grantCount = 0;
        return plan;
    }

    std::vector<std::pair<AbilityData*, int>> pool;  // ability -> levels still to gain
    int remaining = 0;
    for (AbilityData* a : plan.available) {
        // Not held counts as -1, so a new ability with five levels has 5 left, while one held at
        // index 1 has 3.
        const int left = a->LevelsCount() - 1 - state.GetAbilityLevel(a->type);
        pool.emplace_back(a, left);
        remaining += left;
    }

    // The second roll happens only when the first fails. With chances 0.1 and 0.3 that makes five
    // grants 10%, three grants 0.9 * 0.3 = 27%, and one grant 63%. With 3 or 4 levels left only
    // the three-grant roll is made, and below that none.
    if (remaining >= 5) {
        if (engine::Random::Value() < chanceTier5) {
            plan.grantCount = 5;
            plan.tierId = 2;
        } else if (engine::Random::Value() < chanceTier3) {
            plan.grantCount = 3;
            plan.tierId = 1;
        }
    } else if (remaining >= 3) {
        if (engine::Random::Value() < chanceTier3) {
            plan.grantCount = 3;
            plan.tierId = 1;
        }
    }

    KindCounts counts = CountKinds(state);
    std::vector<AbilityData*>& selected = plan.selected;
    // The body runs before the size test, so at least one grant is always selected; the step-down
    // after the loop relies on that to end. Each continue jumps to the loop condition, not past
    // it.
    do {
        // Draws among abilities, not levels: one with five levels left is as likely as one with a
        // single level left.
        const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
        AbilityData* a = pool[static_cast<size_t>(index)].first;
        // Each draw uses up one level, and the entry leaves the pool with its last one, so no more
        // levels are planned than it has.
        if (--pool[static_cast<size_t>(index)].second <= 0) pool.erase(pool.begin() + index);

        // A repeated ability was already counted at its first draw, and an evolution takes no
        // slot, so neither touches the counts.
        if (Contains(selected, a) || a->isEvolution) {
            selected.push_back(a);
            continue;
        }
        selected.push_back(a);
        // Held abilities are already included in the starting counts.
        if (state.IsAbilityAquired(a->type)) continue;
        int& count = a->isActiveAbility ? counts.active : counts.passive;
        const int capacity = a->isActiveAbility ? db->ActiveAbilitiesCapacity() : db->PassiveAbilitiesCapacity();
        // With a passive capacity of 5 and 4 held, the first new passive makes the count 5 and
        // triggers the removal below. That ability is already in the selected list, so its own
        // further levels stay in the pool.
        if (++count != capacity) continue;
        // That kind is full now: only what is held or already granted may still come.
        const bool kind = a->isActiveAbility;
        std::erase_if(pool, [&](const std::pair<AbilityData*, int>& e) {
            return e.first->isActiveAbility == kind && !state.IsAbilityAquired(e.first->type) &&
                   !Contains(selected, e.first);
        });
    } while (!pool.empty() && static_cast<int>(selected.size()) < plan.grantCount);

    // Reached when the pool ran dry early. Four grants for a planned five become three at tier 1,
    // dropping the last one; two become one at tier 0.
    while (static_cast<int>(selected.size()) < plan.grantCount) {
        plan.grantCount -= 2;
        plan.tierId -= 1;
        while (static_cast<int>(selected.size()) > plan.grantCount) selected.pop_back();
    }
    return plan;
}

}  // namespace nf::AbilityOffers

// ---- AbilityManager's offer methods


namespace nf {

namespace {

// The manager as the offer rules read it.
class ManagerOfferState final : public IOfferState {
public:
    // Keeps only a reference, so it must not outlive the manager. The methods below create it as a
    // temporary for a single call.
    explicit ManagerOfferState(const AbilityManager& m) : m(m) {}
    const AbilitiesDatabase* Database() const override { return m.abilitiesDatabase.get(); }
    bool IsAbilityAquired(AbilityType type) const override { return m.IsAbilityAquired(type); }
    int GetAbilityLevel(AbilityType type) const override { return m.GetAbilityLevel(type); }
    const std::vector<AbilityType>& GetAquiredAbilityTypes() const override { return m.AquiredAbilityTypesNow(); }
    bool IsRemoved(AbilityType type) const override {
        const std::vector<AbilityType>& removed = m.RemovedAbilities();
        return std::find(removed.begin(), removed.end(), type) != removed.end();
    }

private:
    const AbilityManager& m;
};

// The stage's in-stage screen (the one the stage gives, else the scene's).
IAbilityScreen* StageScreen(IAbilityStage* stage) {
    // Falls back to a scene search both without a stage and when the stage has no screen. Callers
    // still test the result for null.
    if (IAbilityScreen* s = stage ? stage->Screen() : nullptr) return s;
    return engine::FindObjectOfType<IAbilityScreen>();
}

}  // namespace

std::vector<AbilityData*> AbilityManager::GetAvailableAbilities() const {
    return AbilityOffers::GetAvailableAbilities(ManagerOfferState(*this));
}

// Builds the whole pool to answer, and is also true when only endgame abilities are left.
bool AbilityManager::HasAvailableAbilities() const { return !GetAvailableAbilities().empty(); }

bool AbilityManager::IsRequiredForAquiredEvolution(AbilityType abilityType) const {
    return AbilityOffers::IsRequiredForAquiredEvolution(ManagerOfferState(*this), abilityType);
}

bool AbilityManager::HasEvolution(AbilityType abilityType, AbilityType& otherRequiredAbilityType) const {
    // Set before the database test, because without a database the call below is skipped and the
    // output must still equal the input type.
    otherRequiredAbilityType = abilityType;
    return abilitiesDatabase && AbilityOffers::HasEvolution(*abilitiesDatabase, abilityType, otherRequiredAbilityType);
}

bool AbilityManager::HasObtainableEvolution(AbilityType abilityType, AbilityType& otherRequiredAbilityType) const {
    return AbilityOffers::HasObtainableEvolution(ManagerOfferState(*this), abilityType, otherRequiredAbilityType);
}

// Returns true only if the screen accepted the panel. When the screen or window is missing it
// leaves before changing any state.
bool AbilityManager::OpenOffer(const std::vector<AbilityData*>& abilities, bool isLevelUp) {
    IAbilityScreen* screen = StageScreen(stage);
    IAbilitiesWindow* window = screen ? screen->AbilitiesWindow() : nullptr;
    // The window is remembered through a component weak reference, so a window that is not a
    // component cannot be used.
    auto* windowComponent = dynamic_cast<engine::Component*>(window);
    if (!window || !windowComponent) return false;
    if (offerOpen) OnOfferClosed();  // never listen to two closings
    // Subscription and flag come before the panel is shown, so a close that happens while it opens
    // is still heard and IsOfferOpen is already true for code that runs meanwhile.
    window->onPanelClosed.Subscribe(this, &AbilityManager::OnOfferClosed);
    offerWindow = windowComponent->Weak();
    offerOpen = true;
    // A refused panel will not report a closing for this offer, so the subscription and flag are
    // undone here. Otherwise IsOfferOpen would stay true and hold back later level-ups.
    if (!screen->ShowAbilitiesPanel(abilities, isLevelUp)) {
        OnOfferClosed();
        return false;
    }
    return true;
}

// Serves as the close handler and as the clean-up in OpenOffer. If the window has been destroyed
// the cast gives null and only the unsubscribing is skipped; the flag is cleared either way.
void AbilityManager::OnOfferClosed() {
    if (auto* window = dynamic_cast<IAbilitiesWindow*>(offerWindow.Get()))
        window->onPanelClosed.Unsubscribe(this, &AbilityManager::OnOfferClosed);
    offerWindow.Reset();
    offerOpen = false;
}

void AbilityManager::OnXpLevelChanged(int32_t level) {
    const std::vector<AbilityData*> chosen = AbilityOffers::DrawLevelUpOffers(ManagerOfferState(*this), level);
    if (chosen.empty()) {
        engine::Log::Info("AbilityManager: level {} reached; nothing left to offer", level);
        return;
    }
    if (!OpenOffer(chosen, true))
        engine::Log::Info("AbilityManager: level {} reached; no ability window, nothing offered", level);
}

void AbilityManager::ShowWeaponSelectScreen() {
    if (!abilitiesDatabase) return;
    const std::vector<AbilityData*> drawn = AbilityOffers::DrawWeaponChoice(*abilitiesDatabase);
    if (drawn.empty()) {
        engine::Log::Warning("AbilityManager: the database has no weapon to choose from");
        return;
    }
    if (!OpenOffer(drawn, false))
        engine::Log::Info("AbilityManager: no ability window; the weapon choice of {} weapons is not shown",
                          drawn.size());
}

void AbilityManager::ChooseAbility(AbilityData& ability) {
    if (IsAbilityAquired(ability.type)) {
        UpgradeAbility(ability.type);
        return;
    }
    // AddAbility needs the shared pointer, so the entry is looked up by type. If it differs from
    // the object passed in, the database entry is the one used after the warning; if there is
    // none, nothing is added.
    std::shared_ptr<AbilityData> data = GetAbilityData(ability.type);
    if (!data || data.get() != &ability) {
        engine::Log::Warning("AbilityManager: chosen ability {} is not this stage's database entry",
                             AbilityTypeName(ability.type));
        if (!data) return;
    }
    AddAbility(data, 0);
}

void AbilityManager::ShowChest() {
    // Held for this call only: the chest window holds its own request while it is open.
    engine::PauseToken pause = engine::PauseService::Request(&GetGameObject(), "chest");
    // Planned before any grant, so the window receives the pool as it stood when the chest was
    // opened.
    const ChestPlan plan = AbilityOffers::PlanChest(ManagerOfferState(*this), chestChanceTier5, chestChanceTier3);
    if (plan.selected.empty()) engine::Log::Info("AbilityManager: chest opened with nothing left to grant; coins only");

    IAbilityScreen* screen = StageScreen(stage);
    if (!screen || !screen->ShowChestWindow(plan.tierId, plan.available, plan.selected))
        engine::Log::Info("AbilityManager: no chest window; {} grants applied unseen", plan.selected.size());

    // Grants are applied in plan order, whether or not the window was shown.
    for (AbilityData* a : plan.selected) {
        // Checked per grant because AddAbility can extend this list during the loop, when an
        // evolution consumes what it needs. Without the check, a later grant would add the
        // consumed ability again at level 0.
        if (std::find(removedAbilities.begin(), removedAbilities.end(), a->type) != removedAbilities.end()) {
            engine::Log::Warning("AbilityManager: chest grant of {} skipped; an evolution of this chest consumed it",
                                 AbilityTypeName(a->type));
            continue;
        }
        // Asked at the time of each grant, since an earlier one may have added the type. For a new
        // ability planned twice, the first grant adds it at index 0 and the second raises it to 1.
        if (IsAbilityAquired(a->type)) UpgradeAbility(a->type);
        else if (std::shared_ptr<AbilityData> data = GetAbilityData(a->type)) AddAbility(data, 0);
    }
    // The method has no early return after the request, so this line is reached with or without a
    // window or grants.
    engine::PauseService::Release(pause);
}

}  // namespace nf
