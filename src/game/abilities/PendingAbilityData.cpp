/*
 * Hands the header's ten data classes to AbilityKinds in one call.
 */
#include "game/abilities/PendingAbilityData.h"

#include "game/abilities/AbilityKinds.h"

namespace nf {

// The list is kept by hand: a data class added to the header is not registered here until it gets
// a line of its own.
void RegisterPendingAbilityKinds() {
    AbilityKinds::Register<FireballAbilityData>();
    AbilityKinds::Register<MeteorAbilityData>();
    AbilityKinds::Register<BoomerangAbilityData>();
    AbilityKinds::Register<FlyingDaggerAbilityData>();
    AbilityKinds::Register<TwinDaggerAbilityData>();
    AbilityKinds::Register<RecoilerAbilityData>();
    AbilityKinds::Register<LightningAmuletAbilityData>();
    AbilityKinds::Register<ThunderRingAbilityData>();
    AbilityKinds::Register<MagicRuneAbilityData>();
    AbilityKinds::Register<SpikyTrapAbilityData>();
}

}  // namespace nf
