/*
 * Makes the field and ray data classes known to AbilityKinds; a new class needs its own line here.
 */
#include "game/abilities/fields/FieldAbilityData.h"

#include "game/abilities/AbilityKinds.h"

namespace nf {

void RegisterFieldAbilityKinds() {
    AbilityKinds::Register<GuardianEyeAbilityData>();
    AbilityKinds::Register<TimeGazerAbilityData>();
    AbilityKinds::Register<LunarProjectorAbilityData>();
    AbilityKinds::Register<SolarMagnifierAbilityData>();
}

}  // namespace nf
