/*
 * Registers one data class per call with AbilityKinds; a new bouncing or orbiting ability needs
 * its own line here to be registered with the rest.
 */
#include "game/abilities/bouncing/BouncingAbilityData.h"

#include "game/abilities/AbilityKinds.h"

namespace nf {

void RegisterBouncingAbilityKinds() {
    AbilityKinds::Register<IceShardAbilityData>();
    AbilityKinds::Register<SilverStakesAbilityData>();
    AbilityKinds::Register<MaceBallAbilityData>();
    AbilityKinds::Register<RollingStoneAbilityData>();
    AbilityKinds::Register<ShootingStarAbilityData>();
    AbilityKinds::Register<VoidStarAbilityData>();
}

}  // namespace nf
