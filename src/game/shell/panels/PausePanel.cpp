/*
 * Holds the game paused while the panel is open and carries out the three ways on: resume, restart
 * and home. One pause token is taken on opening and released on hiding, leaving or destruction.
 * Restart and home share Leave, whose flag blocks a second press and keeps the hide from sending
 * the in-play placement, since each of the two sends its own after asking for its scene.
 */
#include "game/shell/panels/PausePanel.h"

#include "game/flow/GameController.h"
#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Selectable.h"

namespace nf {

void PausePanel::Init() {
    if (restartBtn) restartBtn->onClick.Subscribe(this, &PausePanel::Restart);
    if (homeBtn) homeBtn->onClick.Subscribe(this, &PausePanel::GoHome);
    if (resumeBtn) resumeBtn->onClick.Subscribe(this, &PausePanel::Resume);
}

void PausePanel::OnDestroy() { engine::PauseService::Release(pause); }

void PausePanel::ShowPanel() {
    BasePanel::ShowPanel();
    // A repeated show keeps the token it already holds instead of asking for a second pause.
    if (!pause) pause = engine::PauseService::Request(&GetGameObject(), "pause panel");
    AdShow::AdPause();
}

void PausePanel::HidePanel(std::function<void()> callback) {
    BasePanel::HidePanel(std::move(callback));
    engine::PauseService::Release(pause);
    if (!leaving) AdShow::AdInGame();
}

void PausePanel::Resume() { UIManager::Instance().HidePanel<PausePanel>(); }

void PausePanel::Leave() {
    // Set before the hide, because HidePanel reads it to decide about the placement.
    leaving = true;
    engine::PauseService::Release(pause);
    UIManager::Instance().HidePanel<PausePanel>();
}

void PausePanel::Restart() {
    if (leaving) return;
    BrawnManager& brawns = BrawnManager::Instance();
    if (brawns.Brawns() < 1) {
        // Still paused: the player decides behind the stamina panel.
        if (!UIManager::Instance().ShowPanel<BrawnPanel>())
            engine::Log::Warning("PausePanel: no stamina to restart, and no stamina panel to offer more");
        return;
    }
    // The test above guarantees at least one, so the count cannot go negative: with 1 left the
    // restart runs and 0 remain.
    brawns.SetBrawns(brawns.Brawns() - 1);
    // The record is reset once the old stage is gone: until it unloads it runs on for a few frames and
    // its timer writes the old run's time back into the record.
    ShellRules::RequestFreshRun(brawns.tempLevelId);
    Leave();
    if (engine::SceneManager::IsRegistered(kLoadScene)) engine::SceneManager::LoadSceneAsync(kLoadScene);
    else engine::SceneManager::LoadSceneAsync(GameController::kStageScene);
    AdShow::AdInGame();
}

void PausePanel::GoHome() {
    if (leaving) return;
    Leave();
    if (engine::SceneManager::IsRegistered(kLoadHomeScene)) engine::SceneManager::LoadSceneAsync(kLoadHomeScene);
    else GameController::LoadMainMenu();
    AdShow::AdHome();
}

}  // namespace nf
