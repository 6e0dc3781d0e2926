#pragma once
// PausePanel: the shell's pause panel ("UI/PausePanel"), opened by the in-stage game panel's pause button
// - restart, home and resume.
//
// - ShowPanel(): the shell panel's opening (real-time tweens), then the game pauses (a request on the
//   pause service held by this panel; the panel lives on the run-wide shell canvas, so it releases the
//   request itself whenever it stops pausing), AdShow.AdPause. (The stage's opener clears its floating
//   damage numbers as it opens the panel, content/ui/StageWindows.cpp.)
// - HidePanel(cb): the shell panel's hiding, the pause released, AdShow.AdInGame.
// - Resume: the panel is hidden through the registry (which destroys it).
// - Restart: without stamina the stamina panel (BrawnPanel) opens over it and the game stays paused behind
//   it - the stage must not run on unseen. Otherwise one stamina is taken, a fresh run of
//   the level is asked for (the stage record is reset exactly as the level panel does - time 0, playing,
//   abilities reset, experience level 0 and XP 0, kills 0 - once the old stage is gone, as the result
//   panels' restart does), the pause released, the panel taken down and "LoadScene" loaded (straight to
//   "GameScene" while the loading scene is not registered), then AdShow.AdInGame.
// - GoHome: the pause released, the panel taken down, "LoadHomeScene" loaded (the game's own return to
//   the menu while that scene is not registered), then AdShow.AdHome.
// Buttons click with "Sounds/Button" through the run's click-sound hook.
#include <functional>

#include "game/shell/UIManager.h"
#include "platform/core/Pause.h"

namespace engine {
class Button;
}

namespace nf {

class PausePanel : public BasePanel {
public:
    static constexpr const char* kPanelName = "PausePanel";
    static constexpr const char* kLoadScene = "LoadScene";
    static constexpr const char* kLoadHomeScene = "LoadHomeScene";

    engine::Button* restartBtn = nullptr;
    engine::Button* homeBtn = nullptr;
    engine::Button* resumeBtn = nullptr;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void Restart();
    void GoHome();
    void Resume();
    bool HoldsPause() const { return static_cast<bool>(pause); }

protected:
    void OnDestroy() override;

private:
    void Leave();
    engine::PauseToken pause;
    bool leaving = false;
};

}  // namespace nf
