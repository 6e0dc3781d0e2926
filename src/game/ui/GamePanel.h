#pragma once
// GamePanel: the shell's in-stage panel - coins, kills, experience bar and level, boss warning and boss
// bar, the pause button and the on-screen stick the player steers with (moveBar).
//
// The game reaches it through UIManager::GetPanel<GamePanel>() (template "UI/GamePanel"); the stage's
// code writes into its parts (the in-stage screen forwards kills, experience and the boss UI).
// - Init() (before its first frame): a press of the pause button (on pointer down) plays "Sounds/Button"
//   and opens the pause panel through the seam SetPausePanelOpener; then the coins are shown. While
//   anything else holds a pause (a result panel, a level-up or chest window, a revive video), and while
//   the player is falling, the press does nothing.
//   Without an opener (a stage without the shell): the press pauses the game through the pause service
//   (a request held by this panel, so it cannot outlive it) and clears the damage numbers; the next press
//   resumes. Nothing else is shown.
// - ChangeCoins(): BrawnManager's coins as a decimal number (also the coin label of pick-ups).
// - SetKills(n): the kill count.
// - ShowPanel() / HidePanel(cb): the shell panel's show and hide (the registry destroys it when hidden).
// The move bar follows the active input: shown for the on-screen stick, hidden for keys and gamepads, also
// when the player goes back to touch (the input service alone would leave it hidden, and the player, who
// steers with it on touch, unable to move).
#include <functional>

#include "game/ui/PauseGate.h"
#include "game/progression/ProgressionStage.h"
#include "game/shell/UIManager.h"
#include "game/ui/HudInput.h"
#include "platform/core/Pause.h"

namespace engine {
class CanvasGroup;
class PressButton;
class UIText;
}  // namespace engine

namespace nf {

class BossfightHealthbarBehavior;
class ExperienceUI;
class VariableJoystick;
class ScalingLabelBehavior;

class GamePanel : public BasePanel, public ICoinLabel {
public:
    static constexpr const char* kPanelName = "GamePanel";
    static constexpr const char* kButtonSound = "Sounds/Button";

    engine::PressButton* pauseBtn = nullptr;
    engine::UIText* conisText = nullptr;
    engine::UIText* enemyText = nullptr;
    engine::UIText* bossName = nullptr;
    engine::CanvasGroup* bossWarn = nullptr;
    BossfightHealthbarBehavior* bossHealthbar = nullptr;
    ExperienceUI* expUI = nullptr;
    VariableJoystick* moveBar = nullptr;
    // Icon-and-number layouts of the two counters (optional).
    ScalingLabelBehavior* coinsLabel = nullptr;
    ScalingLabelBehavior* killsLabel = nullptr;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void ChangeCoins() override;
    void CurrenciesChanged() override { ChangeCoins(); }
    void SetKills(int kills);
    void PauseButtonPressed();

    // The shell's pause panel (nullptr: the panel's own pause toggle described above).
    static void SetPausePanelOpener(std::function<void()> open);
    bool HoldsInterimPause() const { return static_cast<bool>(interimPause); }
    // Whether a pause may open (the stage's gate, handed on by the in-stage screen; nullptr: whenever
    // nothing else holds one).
    void SetPauseGate(const IPauseGate* gate) { pauseGate = gate; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnInputChanged(InputType previous, InputType next);
    void ShowMoveBarFor(InputType input);
    engine::PauseToken interimPause;
    const IPauseGate* pauseGate = nullptr;
    HudInputTicket input;
    static inline std::function<void()> pausePanelOpener;
};

}  // namespace nf
