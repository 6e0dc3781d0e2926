#pragma once
// IAbilityScreen: the in-stage screen as the ability manager uses it - the offer window (level-up and
// weapon choice; the manager listens for its closing) and the chest window. The HUD's screen implements
// it (GameScreenBehavior); the manager asks its stage for it (IAbilityStage::Screen), else takes the one
// in the scene. Both Show calls answer false when there is no window to show them in.
#include "game/vocabulary/GameScreenWindows.h"

namespace nf {

class IAbilityScreen {
public:
    virtual ~IAbilityScreen() = default;
    virtual IAbilitiesWindow* AbilitiesWindow() const = 0;
    virtual bool ShowAbilitiesPanel(const AbilityList& abilities, bool isLevelUp) = 0;
    virtual bool ShowChestWindow(int tierId, const AbilityList& abilities, const AbilityList& selectedAbilities) = 0;
};

}  // namespace nf
