#pragma once
// GameScreenBehavior: the game's own in-stage screen - it owns the level-up, chest and pause windows
// (seams, GameScreenWindows.h), routes the boss warning and boss bar to the shell's game panel, and
// wires the stage's counters into that panel.
//
// Creation: the canvas is taken from its own object; the shell's game panel is opened (standing in for
// the shell's stage-scene start, which opens it when it exists; opening twice only brings it forward);
// the stage steers its player with the panel's move bar (StageContext). Start: the kill counter of the stage's
// spawner and the experience manager's bar and level are followed (their current values shown at once,
// so the order in which the stage starts its managers does not matter); the "Settings" action of the
// input maps is attached. Destruction undoes all of it and hides the game panel (it belongs to the
// stage; the registry destroys it when hidden).
// The panel is looked up through the panel registry at every call, never cached.
// - Show(onFinish) / Hide(onFinish): canvas on / off, then onFinish.
// - ShowBossfightWarning / HideBossFightWarning: the warning group fades in / out over 0.3 s (hiding also
//   fades the top bar out, and deactivates the warning when done). ShowBossHealthBar(data) / Hide-
//   BossHealthbar (which fades the top bar back in) / LinkBossToHealthbar(boss) drive the panel's boss
//   bar. These fades run on game time.
// - ShowAbilitiesPanel / ShowChestWindow / PauseButtonClick open their windows: the settings action is
//   detached while one is open and attached again when it has closed. Without a pause window the pause
//   goes to the game panel's pause button (the shell's pause). The pause opens only while nothing else
//   holds one (over a result panel, a level-up or chest window or a revive video it does nothing) and
//   not while the player is falling: the stage's IPauseGate says (PauseGate.h).
// - The application going to the background (a phone's home button, a call) opens the pause as
//   PauseButtonClick does, so the stage is held still and the player comes back to the pause window.
#include <functional>
#include <string_view>
#include <vector>

#include "game/abilities/IAbilityScreen.h"
#include "game/vocabulary/GameScreenWindows.h"
#include "game/vocabulary/StageScreen.h"
#include "game/ui/PauseGate.h"
#include "game/ui/HudInput.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"
#include "platform/input/InputActions.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace nf {

class EnemyBehavior;
class EnemiesSpawner;
class ExperienceManager;
class GamePanel;
class JoystickBehavior;
class UITimer;

class GameScreenBehavior : public engine::Component, public IAbilityScreen, public IStageScreen {
public:
    static constexpr float kFadeDuration = 0.3f;
    static constexpr float kListsDelay = 0.2f;  // real seconds before the held-abilities lists show

    engine::Canvas* canvas = nullptr;
    IBackgroundTint* blackgroundTint = nullptr;
    IAbilitiesWindow* abilitiesWindow = nullptr;
    IChestWindow* chestWindow = nullptr;
    std::vector<IAbilitiesIndicatorsList*> abilitiesLists;
    engine::CanvasGroup* topUI = nullptr;
    engine::Button* pauseButton = nullptr;
    IPauseWindow* pauseWindow = nullptr;
    UITimer* timer = nullptr;
    JoystickBehavior* joystick = nullptr;
    bool openGamePanel = true;

    IAbilitiesWindow* AbilitiesWindow() const override { return abilitiesWindow; }
    IChestWindow* ChestWindow() const { return chestWindow; }

    void Show(std::function<void()> onFinish = {}) override;
    void Hide(std::function<void()> onFinish = {}) override;
    bool IsShown() const override;

    void ShowBossfightWarning();
    void HideBossFightWarning();
    void ShowBossHealthBar(std::string_view displayName, std::string_view displayNameCh);
    template <class Data>
    void ShowBossHealthBar(const Data& data) {
        ShowBossHealthBar(data.DisplayName(), data.DisplayNameCh());
    }
    void HideBossHealthbar();
    void LinkBossToHealthbar(EnemyBehavior* boss);

    // False when there is no window to show them in (logged).
    bool ShowAbilitiesPanel(const AbilityList& abilities, bool isLevelUp) override;
    bool ShowChestWindow(int tierId, const AbilityList& abilities, const AbilityList& selectedAbilities) override;
    void PauseButtonClick();
    bool SettingsAttached() const { return settingsAttached; }

    // The panel, through the registry (created hidden when missing).
    static GamePanel* Panel();
    // The stage's answer to "may a pause open?" (nullptr: whenever nothing else holds one); passed on to
    // the game panel this screen opens.
    void SetPauseGate(const IPauseGate* gate);
    bool PauseAllowed() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AttachSettings();
    void DetachSettings();
    void OnSettings(const engine::InputActionContext& ctx);
    void OnKillsChanged(int kills);
    void OnProgressChanged(float progress);
    void OnLevelTextChanged(int level);
    void OnAbilitiesStartedClosing();
    void OnAbilitiesClosed();
    void OnChestClosed();
    void OnApplicationBackground(bool inBackground);
    void OnPauseStartedClosing();
    void OnPauseClosed();

    bool settingsAttached = false;
    HudInputTicket input;
    engine::WeakRef<EnemiesSpawner> spawner;
    engine::WeakRef<ExperienceManager> experience;
    engine::tween::Tween warnFade, topFade;
    const IPauseGate* pauseGate = nullptr;
};

}  // namespace nf
