/*
 * Starts each shell scene by resetting time, choosing music and showing the scene's first panel.
 * The two loading scenes share one component, whose toGame flag picks the stage or the home as
 * destination. Going to the stage, a requested fresh run is written to the record before the
 * loading panel appears and the next scene is asked for.
 */
#include "game/shell/panels/ShellScenes.h"

#include "game/services/BKMusic.h"
#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/ContinuePanel.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ResultPanels.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace nf {

void StartSceneBehavior::Start() {
    engine::Time::SetTimeScale(1);
    if (BKMusic* m = BKMusic::Instance()) m->PlayMusic("Sounds/BGM");
    UIManager::Instance().ShowPanel<StartPanel>();
}

void MenuScene::Start() {
    engine::Time::SetTimeScale(1);
    // back from a stage with a tune of its own: the menu's tune again
    if (BKMusic* m = BKMusic::Instance()) m->PlayMusicIfChanged("Sounds/BGM");
    UIManager::Instance().ShowPanel<MainPanel>();
    ContinuePanel::OfferOnce();
    engine::tween::DelayedCall(0.5f, [] { AdShow::AdReqOperate(1); }, &GetGameObject()).SetUpdate(true);
}

void LoadSceneBehavior::Start() {
    engine::Time::SetTimeScale(1);
    // Loading the home leaves a pending request untouched.
    if (toGame) ShellRules::ApplyPendingFreshRun();
    UIManager& ui = UIManager::Instance();
    for (const char* name : {WinPanel::kPanelName, LostPanel::kPanelName, "PausePanel", LevelPanel::kPanelName,
                             MainPanel::kPanelName, "GamePanel"})
        ui.HidePanelNamed(name);
    LoadPanel* load = ui.ShowPanel<LoadPanel>();
    // The callback captures this copy instead of the component, so it does not depend on the
    // component still existing when the loading panel runs it.
    const bool game = toGame;
    auto next = [game] {
        if (game) {
            engine::Log::Info("关卡:{}", BrawnManager::Instance().tempLevelId);
            engine::SceneManager::LoadSceneAsync(kStageSceneName);
        } else {
            engine::SceneManager::LoadSceneAsync(kMainSceneName);
        }
    };
    if (load) {
        // Destination 0 stands for the home; otherwise it is the chosen level's id.
        load->SetDestination(game ? BrawnManager::Instance().tempLevelId : 0);
        load->GoMain(next);
    }
    else next();  // no loading screen to show: go on at once
}

void GameSceneShell::ShowResult(bool won, StageRunRef stage) {
    // The stage reference is captured by value, so the setup function does not refer to this
    // call's parameter.
    if (won) UIManager::Instance().ShowPanel<WinPanel>([stage](WinPanel& p) { p.stage = stage; });
    else UIManager::Instance().ShowPanel<LostPanel>([stage](LostPanel& p) { p.stage = stage; });
}

void GameSceneShell::Start() {
    if (MsgPanel* msg = UIManager::Instance().ShowPanel<MsgPanel>())
        msg->SetMessage(Tr("stage.goal"_txt));
    engine::tween::DelayedCall(1.f, [] { AdShow::AdReqOperate(2); }, &GetGameObject()).SetUpdate(true);
}

}  // namespace nf
