#pragma once
// IAbilityBehavior / AbilityBehavior<TData, TLevel>: the component every ability's object carries.
//
// An ability is its own scene object, copied from the template its data names when it is acquired
// (AbilityManager::AddAbility) and destroyed by Clear() when an evolution removes it (or with the stage
// scene). Init(data, level) takes the data (which must be of the ability's own data class), applies the
// level and subscribes to data.onAbilityUpgraded, through which the manager raises later levels; the
// subscription ends when the component is destroyed, because the data outlives every stage.
//
// Levels outside the data's levels are an authoring or save error: the level is clamped to the valid
// range and an error is logged, so a save from a version with more levels cannot crash a stage. Data of
// another class leaves the ability idle (Data() null, error logged).
// Concrete abilities override SetAbilityLevel (call the base first, then restart or recompute) and Clear
// (take back what they spawned, then call the base).
#include <memory>

#include "game/abilities/AbilityData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace nf {

class IAbilityStage;

class IAbilityBehavior {
public:
    virtual ~IAbilityBehavior() = default;
    virtual AbilityType GetAbilityType() const = 0;
    virtual const std::shared_ptr<AbilityData>& GetAbilityData() const = 0;
    virtual void Init(const std::shared_ptr<AbilityData>& data, int levelId) = 0;
    virtual void Clear() = 0;
    // The level index in force (-1 before Init or when the data did not fit).
    virtual int LevelId() const = 0;
    // The stage the ability fights in (the ability manager hands it over before Init; nullptr: none).
    virtual void SetStage(IAbilityStage* stage) = 0;
};

template <class TData, class TLevel>
class AbilityBehavior : public engine::Component, public IAbilityBehavior {
public:
    AbilityType GetAbilityType() const override { return data ? data->type : AbilityType{}; }
    const std::shared_ptr<AbilityData>& GetAbilityData() const override { return data; }

    void Init(const std::shared_ptr<AbilityData>& abilityData, int levelId) override {
        Unsubscribe();
        SetData(std::dynamic_pointer_cast<TData>(abilityData));
        if (!typedData) {
            engine::Log::Error("Ability \"{}\": data \"{}\" is not a {}", GetGameObject().GetName(),
                               abilityData ? abilityData->DataClassName() : "(none)", TData::kClassName);
            return;
        }
        SetAbilityLevel(levelId);
        subscription = typedData->onAbilityUpgraded.Subscribe(
            [self = this->Weak()](int level) {
                if (auto* c = static_cast<AbilityBehavior*>(self.Get())) c->OnAbilityUpgraded(level);
            });
        subscribed = true;
    }

    void Clear() override { engine::Destroy(&GetGameObject()); }

    const std::shared_ptr<TData>& Data() const { return typedData; }
    // The level record in force (nullptr before Init).
    const TLevel* GetAbilityLevel() const { return level; }
    int LevelId() const override { return levelId; }
    void SetStage(IAbilityStage* abilityStage) override { stage = abilityStage; }

protected:
    IAbilityStage* Stage() const { return stage; }

    virtual void SetData(std::shared_ptr<TData> d) {
        typedData = std::move(d);
        data = typedData;
    }

    virtual void SetAbilityLevel(int id) {
        if (!typedData) return;
        const int count = typedData->LevelsCount();
        if (id < 0 || id >= count) {
            const int clamped = id < 0 ? 0 : count - 1;
            engine::Log::Error("Ability {}: level {} is outside 0 .. {}; using {}", AbilityTypeName(typedData->type), id,
                               count - 1, clamped);
            id = clamped;
        }
        levelId = id;
        level = typedData->GetLevel(id);
    }

    virtual void OnAbilityUpgraded(int id) { SetAbilityLevel(id); }

    void OnDestroy() override { Unsubscribe(); }

private:
    void Unsubscribe() {
        if (subscribed && typedData) typedData->onAbilityUpgraded.Unsubscribe(subscription);
        subscribed = false;
    }

    std::shared_ptr<AbilityData> data;
    std::shared_ptr<TData> typedData;
    IAbilityStage* stage = nullptr;
    const TLevel* level = nullptr;
    int levelId = -1;
    engine::SubscriptionId subscription = 0;
    bool subscribed = false;
};

}  // namespace nf
