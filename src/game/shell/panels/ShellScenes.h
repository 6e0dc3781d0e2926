#pragma once
// The start steps of the shell's scenes, one component per scene root.
//
//   StartSceneBehavior  "StartScene": time scale 1, the background music, the start panel.
//   MenuScene           "MainScene": time scale 1, the home panel (with the offer to continue an
//                       interrupted stage above it at the run's first home), 0.5 s later the host's
//                       operation point 1.
//   LoadSceneBehavior   "LoadScene" / "LoadHomeScene": time scale 1, hides the stage and home panels,
//                       shows the loading panel, then loads "GameScene" (the level chosen) or "MainScene".
//   GameSceneShell      the shell's part of "GameScene": the "eliminate all monsters" message before
//                       the first frame, 1 s later operation point 2, and the result panel when the stage
//                       ends (ShowResult, called by the content's shell when the stage reports its end).
// Scene names are the ones the shell chains; build indices are in content/scenes.
#include <string>

#include "game/shell/StageRun.h"
#include "platform/core/Component.h"

namespace nf {

inline constexpr const char* kStartSceneName = "StartScene";
inline constexpr const char* kMainSceneName = "MainScene";
inline constexpr const char* kLoadSceneName = "LoadScene";
inline constexpr const char* kLoadHomeSceneName = "LoadHomeScene";
inline constexpr const char* kStageSceneName = "GameScene";

class StartSceneBehavior final : public engine::Component {
protected:
    void Start() override;
};

class MenuScene final : public engine::Component {
protected:
    void Start() override;
};

class LoadSceneBehavior final : public engine::Component {
public:
    bool toGame = true;  // "LoadScene" loads the stage; "LoadHomeScene" the home

protected:
    void Start() override;
};

class GameSceneShell final : public engine::Component {
public:
    // Shows the win or the lost panel (the stage's end), handing it the stage that ended.
    static void ShowResult(bool won, StageRunRef stage);

protected:
    void Start() override;
};

}  // namespace nf
