/*
 * Registers the six launched-ability data classes with AbilityKinds, one template call per class,
 * so a further class needs its own line here.
 */
#include "game/abilities/launched/LaunchedAbilityData.h"

#include "game/abilities/AbilityKinds.h"

namespace nf {

void RegisterLaunchedAbilityKinds() {
    AbilityKinds::Register<FireballAbilityData>();
    AbilityKinds::Register<MeteorAbilityData>();
    AbilityKinds::Register<BoomerangAbilityData>();
    AbilityKinds::Register<FlyingDaggerAbilityData>();
    AbilityKinds::Register<TwinDaggerAbilityData>();
    AbilityKinds::Register<RecoilerAbilityData>();
}

}  // namespace nf
