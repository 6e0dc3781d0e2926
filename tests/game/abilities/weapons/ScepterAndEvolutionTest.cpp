// The ancient scepter's aimed orbs reaching an enemy, and the two weapon evolutions of the shipped data:
// offered only with their requirements held, and taking the weapon they grow from when acquired.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "../StageAbilityFixture.h"
#include "game/abilities/WandWeaponAbilityBehavior.h"
#include "game/abilities/weapons/SacredBladeAbilityBehavior.h"
#include "game/abilities/weapons/ScepterWeaponAvilityBehavior.h"
#include "game/abilities/weapons/SwordWeaponAbilityBehavior.h"

using namespace abilitytest;
using namespace nf;

// The scepter is added to an empty stage, so its first shot has no target and already counts as
// one. The enemies come afterwards, which makes the second shot the first one that can be aimed,
// and the one measured here.
TEST_F(StageAbilityTest, TheScepterAimsItsOrbsAtTheNearestEnemyAndHurtsIt) {
    AbilityManager* m = MakeManager();
    auto data = m->GetAbilityData(AbilityType::AncientScepter);
    ASSERT_NE(data, nullptr);
    auto* scepter = dynamic_cast<ScepterWeaponAvilityBehavior*>(m->AddAbility(data, 0));
    ASSERT_NE(scepter, nullptr);
    ASSERT_EQ(scepter->ShotCount(), 1);  // straight up on an empty field
    // The cast is unchecked: it holds only while data is the AncientScepter record fetched above.
    const auto* level = static_cast<const ScepterWeaponAbilityLevel*>(data->GetLevel(0));

    // From the origin the near enemy is sqrt(1.2² + 0.9²) = 1.5 away and the far one 3. They lie
    // in different directions and neither is straight up, so a shot at the wrong target or an
    // unaimed one fails the direction check.
    EnemyBehavior* far = EnemyAt({0, -3.0f});
    EnemyBehavior* near = EnemyAt({1.2f, 0.9f});
    ASSERT_TRUE(FramesUntil([&] { return scepter->ShotCount() == 2; }, 120));
    SimplePlayerProjectileBehavior* orb = nullptr;
    auto* pool = scepter->ProjectilePool();
    // The first orb may still be flying, so the latest spawn time picks the second. Pooled copies
    // that are not in use are skipped.
    for (int i = 0; i < pool->Count(); ++i)
        if (auto* p = pool->EntityAt(i); p && p->GetGameObject().ActiveSelf() && (!orb || p->SpawnTime() > orb->SpawnTime()))
            orb = p;
    ASSERT_NE(orb, nullptr);
    // Computed before more frames run, while player and enemy still stand where they did when the
    // orb was fired.
    const glm::vec2 expected = glm::normalize(near->Center() - PlayerBehavior::CenterPosition());
    EXPECT_NEAR(orb->Direction().x, expected.x, 1e-5f);
    EXPECT_NEAR(orb->Direction().y, expected.y, 1e-5f);
    EXPECT_FLOAT_EQ(orb->Speed(), level->projectileSpeed * player->ProjectileSpeedMultiplier());
    // Waiting stops at the first frame with lost HP, so the loss below is compared with exactly
    // one hit.
    ASSERT_TRUE(FramesUntil([&] { return near->HP() < near->MaxHP(); }, 60));
    EXPECT_FLOAT_EQ(Lost(near), player->Damage() * level->damage);
    EXPECT_FLOAT_EQ(Lost(far), 0);
}

namespace {

struct Evolution {
    AbilityType evolution, weapon, partner;
};

}  // namespace

// The evolution needs its weapon at the authored level and then takes the weapon's place or, when the
// requirement keeps it, fires beside it: the wand stays with the scepter, the sword goes with the blade.
TEST_F(StageAbilityTest, AnEvolutionNeedsItsWeaponLevelAndReplacesOrKeepsItAsAuthored) {
    for (const Evolution& e : {Evolution{AbilityType::AncientScepter, AbilityType::WoodenWand, AbilityType::Cooldown},
                               Evolution{AbilityType::SacredBlade, AbilityType::SteelSword, AbilityType::Size}}) {
        SCOPED_TRACE(AbilityTypeName(e.evolution));
        AbilityManager* m = MakeManager();
        auto evolution = m->GetAbilityData(e.evolution);
        ASSERT_NE(evolution, nullptr);
        EXPECT_TRUE(evolution->IsEvolution());
        EXPECT_TRUE(evolution->IsWeaponAbility());
        const int lastWeaponLevel = m->GetAbilityData(e.weapon)->LevelsCount() - 1;
        ASSERT_EQ(evolution->EvolutionRequirements().size(), 2u);
        const EvolutionRequirement& weaponReq = evolution->EvolutionRequirements()[0];
        const EvolutionRequirement& partnerReq = evolution->EvolutionRequirements()[1];
        EXPECT_EQ(weaponReq.abilityType, e.weapon);
        EXPECT_GE(weaponReq.requiredAbilityLevel, 1);
        EXPECT_LE(weaponReq.requiredAbilityLevel, lastWeaponLevel);
        EXPECT_EQ(weaponReq.shouldRemoveAfterEvolution, e.weapon == AbilityType::SteelSword);
        EXPECT_EQ(partnerReq.abilityType, e.partner);
        EXPECT_FALSE(partnerReq.shouldRemoveAfterEvolution);
        // The weapon names its partner too, so the partner is weighted up while the weapon is held.
        const auto& weaponList = m->GetAbilityData(e.weapon)->EvolutionRequirements();
        EXPECT_TRUE(std::any_of(weaponList.begin(), weaponList.end(),
                                [&](const EvolutionRequirement& r) { return r.abilityType == e.partner; }));

        IAbilityBehavior* weapon = m->AddAbility(m->GetAbilityData(e.weapon), weaponReq.requiredAbilityLevel);
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(m->AddAbility(m->GetAbilityData(e.partner), 0), nullptr);
        engine::WeakRef<engine::Component> weaponObject(dynamic_cast<engine::Component*>(weapon));
        ASSERT_NE(m->AddAbility(evolution, 0), nullptr);

        EXPECT_TRUE(m->IsAbilityAquired(e.partner));  // the partner stays
        if (weaponReq.shouldRemoveAfterEvolution) {
            EXPECT_FALSE(m->IsAbilityAquired(e.weapon));
            EXPECT_EQ(m->GetAbilityLevel(e.weapon), -1);  // gone from the save as well
            EXPECT_EQ(m->RemovedAbilities(), std::vector<AbilityType>{e.weapon});
            EXPECT_EQ(m->GetAquiredAbilityTypes(), (std::vector<AbilityType>{e.partner, e.evolution}));
            Frames(1);
            EXPECT_EQ(weaponObject.Get(), nullptr);  // its object (and its shots) went with it
            Frames(30);
            EXPECT_TRUE(engine::FindObjectsOfType<SwordWeaponAbilityBehavior>().empty());
        } else {
            EXPECT_TRUE(m->IsAbilityAquired(e.weapon));
            EXPECT_EQ(m->GetAbilityLevel(e.weapon), weaponReq.requiredAbilityLevel);
            EXPECT_TRUE(m->RemovedAbilities().empty());
            EXPECT_EQ(m->GetAquiredAbilityTypes(), (std::vector<AbilityType>{e.weapon, e.partner, e.evolution}));
            Frames(1);
            EXPECT_NE(weaponObject.Get(), nullptr);  // still firing beside its evolution
        }

        engine::Destroy(&m->GetGameObject());
        for (IAbilityBehavior* a :
             {m->GetAquiredAbility(e.weapon), m->GetAquiredAbility(e.partner), m->GetAquiredAbility(e.evolution)})
            if (a) a->Clear();
        Frames(1);
    }
}
