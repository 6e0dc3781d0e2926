/*
 * Makes the four data classes known to AbilityKinds by type alone; a new one needs its own line.
 */
#include "game/abilities/strikes/StrikeAbilityData.h"

#include "game/abilities/AbilityKinds.h"

namespace nf {

void RegisterStrikeAbilityKinds() {
    AbilityKinds::Register<LightningAmuletAbilityData>();
    AbilityKinds::Register<ThunderRingAbilityData>();
    AbilityKinds::Register<MagicRuneAbilityData>();
    AbilityKinds::Register<SpikyTrapAbilityData>();
}

}  // namespace nf
