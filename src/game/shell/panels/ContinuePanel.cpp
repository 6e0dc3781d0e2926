/*
 * Offers an interrupted stage once per run and carries out the player's answer. OfferOnce consults
 * the stage record and shows the panel; ShowPanel fills in the run's figures. Continue hands the
 * stage to the loading scene through tempLevelId, while Discard only marks the record as no longer
 * playing. Both are guarded by `leaving`, which stays set until the panel is shown again.
 */
#include "game/shell/panels/ContinuePanel.h"

#include <algorithm>
#include <cmath>

#include "game/flow/StageSave.h"
#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/ShellRules.h"
#include "game/shell/panels/ShellScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

bool ContinuePanel::OfferOnce() {
    if (offered) return false;
    // Set before the record is looked at, so a first home with nothing to continue uses up the
    // offer as well.
    offered = true;
    std::shared_ptr<StageSave> record = ShellRules::StageRecord();
    if (!record || !record->IsPlaying()) return false;
    engine::Log::Info("an interrupted stage {} at {:.1f} s: offering to continue it", record->SelectedStageId() + 1,
                      record->Time());
    return UIManager::Instance().ShowPanel<ContinuePanel>() != nullptr;
}

void ContinuePanel::Init() {
    if (confirmButton) confirmButton->onClick.Subscribe([this] { Continue(); });
    if (cancelButton_) cancelButton_->onClick.Subscribe([this] { Discard(); });
}

void ContinuePanel::ShowPanel() {
    ShellPanel::ShowPanel();
    leaving = false;
    std::shared_ptr<StageSave> record = ShellRules::StageRecord();
    if (!record) return;
    // Stage ids count from 0 and levels from 1: id 2 is level 3. The clamp keeps a stored id
    // outside the range on an existing level.
    const int level = std::clamp(record->SelectedStageId() + 1, 1, ShellRules::LevelCount());
    // Fractions are cut off: 754.9 s becomes 754 and reads "12:34".
    const int seconds = std::max(0, static_cast<int>(record->Time()));
    const std::string time = fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
    if (stageText)
        stageText->SetText(TrFormat("continue.text"_txt, ShellRules::LevelName(level), level, time,
                                    std::max(0, record->EnemiesKilled())) +
                           "\n" + TrFormat("xp.level"_txt, std::max(0, record->XPLEVEL()) + 1));
    if (stageIcon) stageIcon->SetSprite(ShellRules::LevelPicture(level));
    AdShow::AdCom();
}

void ContinuePanel::Continue() {
    // The panel can still be pressed while it fades out; the flag keeps a second press from
    // loading twice or from discarding a run already being continued.
    if (leaving) return;
    std::shared_ptr<StageSave> record = ShellRules::StageRecord();
    // The record is asked again, since the run may have ended after the offer was shown; then the
    // panel just closes.
    if (!record || !record->IsPlaying()) {
        UIManager::Instance().HidePanel<ContinuePanel>();
        return;
    }
    leaving = true;
    // The same run: its stage (stored when it started), from the saved time, keeping what it had.
    record->SetResetStageData(false);
    // Set before the load is requested, with the same conversion and clamp as the level shown to
    // the player.
    BrawnManager::Instance().tempLevelId = std::clamp(record->SelectedStageId() + 1, 1, ShellRules::LevelCount());
    engine::Log::Info("continuing stage {} from {:.1f} s", BrawnManager::Instance().tempLevelId, record->Time());
    UIManager::Instance().HidePanel<ContinuePanel>();
    engine::SceneManager::LoadSceneAsync(kLoadSceneName);
}

void ContinuePanel::Discard() {
    if (leaving) return;
    leaving = true;
    if (std::shared_ptr<StageSave> record = ShellRules::StageRecord()) record->SetIsPlaying(false);
    if (popup) {
        tw::DoAnchorPos(*popup, {0, -2500}, 0.3f).SetEase(tw::Ease::InSine).SetUpdate(true);
    }
    UIManager::Instance().HidePanel<ContinuePanel>();
}

}  // namespace nf
