#pragma once
// The game's own result screens of a stage: StageCompleteScreen and StageFailedScreen. The shell's win and
// lost panels are what the game shows; nothing opens these two, but they work as a stage-end screen of
// the game itself for a build without the shell.
//
// StageCompleteScreen: Show(onFinish) fades in over 0.3 s of real time (then onFinish), selects its
// button, and re-selects it whenever the player leaves the on-screen stick for keys or a gamepad; its
// button resumes time and goes back to the menu (GameController::LoadMainMenu). Hide(onFinish) fades
// out, deactivates and calls onFinish.
// StageFailedScreen: Show() fades in; the revive button is offered only when the permanent upgrade
// "Revive" is owned and no revive was used in this stage (revivedAlready); the selection (and the same
// re-selection rule) goes to revive when offered, else to exit. Revive fades out, then revives the
// player of the stage its builder handed it (`stage`; none: nobody is revived) and remembers it; exit
// resumes time and returns to the menu.
// Main thread only; tweens and input subscriptions die with the screen.
#include <functional>

#include "game/shell/StageRun.h"
#include "platform/core/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"

namespace nf {

enum class InputType : int32_t;

class StageCompleteScreen final : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Button* button = nullptr;
    void Show(std::function<void()> onFinish = nullptr);
    void Hide(std::function<void()> onFinish = nullptr);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
    void OnInputChanged(InputType previous, InputType now);
    uint64_t inputSub = 0;
    bool bound = false;
};

class StageFailedScreen final : public engine::Component {
public:
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Button* reviveButton = nullptr;
    engine::Button* exitButton = nullptr;
    engine::Canvas* canvas = nullptr;
    bool revivedAlready = false;
    // The stage whose player the revive brings back.
    StageRunRef stage;
    // Whether the permanent revive is owned (the upgrades service; tests replace it).
    static inline std::function<bool()> reviveOwned;
    void Show();
    void Hide(std::function<void()> onFinish = nullptr);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
    void OnInputChanged(InputType previous, InputType now);
    void SelectDefault();
    uint64_t inputSub = 0;
    bool bound = false;
};

}  // namespace nf
