#pragma once
// The windows the in-stage screen opens, as seams: the level-up (ability choice) window, the chest
// window, the game's own pause window, the background tint behind them and the lists of held abilities.
// Their modules implement these; GameScreenBehavior only opens them, listens for their closing and
// (re)attaches the "Settings" action around them. A screen without a window logs and opens nothing.
#include <vector>

#include "platform/core/Event.h"

namespace nf {

class AbilityData;
using AbilityList = std::vector<AbilityData*>;

class IBackgroundTint {
public:
    virtual ~IBackgroundTint() = default;
    virtual void Show(bool instant) = 0;
    virtual void Hide(bool instant) = 0;
};

class IAbilitiesIndicatorsList {
public:
    virtual ~IAbilitiesIndicatorsList() = default;
    virtual void Show() = 0;
    virtual void Refresh() = 0;
    virtual void Hide() = 0;
};

class IAbilitiesWindow {
public:
    virtual ~IAbilitiesWindow() = default;
    virtual void SetData(const AbilityList& abilities) = 0;
    virtual void Show(bool isLevelUp) = 0;
    engine::Event<> onPanelStartedClosing;
    engine::Event<> onPanelClosed;
};

class IChestWindow {
public:
    virtual ~IChestWindow() = default;
    virtual void OpenWindow(int tierId, const AbilityList& abilities, const AbilityList& selectedAbilities) = 0;
    engine::Event<> OnClosed;
};

class IPauseWindow {
public:
    virtual ~IPauseWindow() = default;
    virtual void Open() = 0;
    engine::Event<> onStartedClosing;
    engine::Event<> onClosed;
};

}  // namespace nf
