/*
 * Shows the run that ended and turns the panels' buttons into the next step. Both panels fill
 * their summary from the stage reference as they open, and their restart and home buttons go
 * through ResultActions, so paying, resuming time and loading happen in one order. The win panel
 * settles the unlock before it decides on the next button, because that button depends on the
 * unlocked count. The lost panel can also wait for a video and hand play back to the same stage
 * without a scene load.
 */
#include "game/shell/panels/ResultPanels.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/services/BKMusic.h"
#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/ShellScenes.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace nf {

namespace {
void Bind(engine::Button* b, std::function<void()> fn) {
    if (b) b->onClick.Subscribe(std::move(fn));
}
void Play(const char* sound) {
    if (BKMusic* m = BKMusic::Instance()) m->PlaySound(sound);
}
std::string LevelLine(int level) { return TrFormat("level.number"_txt, level); }
}  // namespace

// [SECTION] the run shown

void RunSummaryParts::Show(const StageRunSummary& summary) const {
    if (hero) {
        // Without a portrait the picture is hidden, so no image that belongs to another hero
        // stands beside the name.
        hero->GetGameObject().SetActive(!summary.portrait.empty());
        if (!summary.portrait.empty()) hero->SetSprite(summary.portrait);
    }
    if (heroName) heroName->SetText(AdShow::AdFanYi(summary.nameZh, summary.nameEn));
    if (timeText) timeText->SetText(engine::FormatMinutesSeconds(summary.seconds));
    if (killsText) killsText->SetText(std::to_string(std::max(0, summary.kills)));
    if (coinsText) coinsText->SetText(fmt::format("+{}", std::max(0, summary.coins)));
}

// [SECTION] shared actions

bool ResultActions::StartLevel(int level) {
    // Paying comes first, so a refusal leaves the level id, the run record and the stage's pause
    // untouched.
    if (!ShellRules::PayStageStart()) {
        // No stamina: the stamina panel, and the stage stays as it is behind it.
        UIManager::Instance().ShowPanel<BrawnPanel>();
        return false;
    }
    BrawnManager::Instance().tempLevelId = level;
    ShellRules::RequestFreshRun(level);
    ShellRules::ResumeTime();
    engine::SceneManager::LoadSceneAsync(kLoadSceneName);
    AdShow::AdInGame();
    return true;
}

void ResultActions::GoHome() {
    ShellRules::ResumeTime();
    engine::SceneManager::LoadSceneAsync(kLoadHomeSceneName);
    AdShow::AdHome();
}

// [SECTION] win

int WinPanel::NextLevelId() {
    const int played = BrawnManager::Instance().tempLevelId;
    const int next = played + 1;
    // Level 3 played with 4 unlocked gives 4; with 3 unlocked it gives 0, which hides the next
    // button.
    return next <= ShellRules::UnlockedLevels() ? next : 0;
}

void WinPanel::Init() {
    Bind(restartBtn, [this] { Restart(); });
    Bind(homeBtn, [this] { GoHome(); });
    Bind(nextBtn, [this] { Next(); });
    if (levelText) levelText->SetText(LevelLine(BrawnManager::Instance().tempLevelId));
    // ShowPanel may run before Init, so the unlock result it stored is applied here; when Init
    // came first, ShowPanel applies it itself.
    if (unlockText) unlockText->GetGameObject().SetActive(unlockedNow);
    if (nextBtn) nextBtn->GetGameObject().SetActive(NextLevelId() != 0);
}

void WinPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    run.Show(stage.Summary());
    Play("Sounds/Win");
    BrawnManager& b = BrawnManager::Instance();
    // The count is compared before and after, so the unlock text appears only when the call really
    // opened a level. Replaying level 2 while Levels() is 5 skips the call and shows no text.
    const int before = ShellRules::UnlockedLevels();
    if (b.tempLevelId >= b.Levels()) ShellRules::UnlockNextLevel();
    unlockedNow = ShellRules::UnlockedLevels() > before;
    if (InitDone()) {
        if (unlockText) unlockText->GetGameObject().SetActive(unlockedNow);
        if (nextBtn) nextBtn->GetGameObject().SetActive(NextLevelId() != 0);
    }
    AdShow::AdWin();
    AdShow::AdReqOperate(3);
}

void WinPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdInGame();
}

void WinPanel::Restart() { ResultActions::StartLevel(BrawnManager::Instance().tempLevelId); }
void WinPanel::GoHome() { ResultActions::GoHome(); }

void WinPanel::Next() {
    // Worked out again at the press, so the level loaded follows the current unlocked count and
    // not the state at opening.
    const int next = NextLevelId();
    if (next == 0) {
        engine::Log::Warning("no next level is unlocked");
        return;
    }
    ResultActions::StartLevel(next);
}

// [SECTION] lost

void LostPanel::Init() {
    Bind(reviveBtn, [this] { Revive(); });
    Bind(restartBtn, [this] { Restart(); });
    Bind(homeBtn, [this] { GoHome(); });
    if (levelText) levelText->SetText(LevelLine(BrawnManager::Instance().tempLevelId));
}

void LostPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    run.Show(stage.Summary());
    Play("Sounds/Lost");
    AdShow::AdLost();
    AdShow::AdReqOperate(4);
}

void LostPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdInGame();
}

// The waiting flag goes up before the request, so an answer given inside the call still leaves it
// down.
void LostPanel::Revive() {
    // The stage keeps its pause while the video runs; the revive itself resumes it.
    waiting = true;
    engine::WeakRef<LostPanel> self(this);
    AdShow::AdVideo("Revive", this, [self](bool ok) {
        if (LostPanel* p = self.Get()) p->OnVideo(ok);
    });
}

void LostPanel::OnVideo(bool watched) {
    waiting = false;
    if (!watched) {
        AdShow::AdAlert("alert.revive_failed"_txt);
        return;
    }
    // A missing stage is only logged; the panel closes in both cases.
    if (IStageRun* s = stage.Get()) s->Resurrect();
    else engine::Log::Warning("no stage to revive the player in");
    UIManager::Instance().HidePanel<LostPanel>();
}

void LostPanel::Restart() { ResultActions::StartLevel(BrawnManager::Instance().tempLevelId); }
void LostPanel::GoHome() { ResultActions::GoHome(); }

}  // namespace nf
