/*
 * Drives one stage from level choice to result. Awake publishes the instance and hands the context
 * to the parts; Start picks the stage, initialises the managers and starts the timeline. From then
 * on two events decide the outcome: the director stopping leads to Win, the player's death to
 * OnGameFailed, and the outcome field lets only the first through. Revive puts that field back to
 * None, so a stage can end again. Both endings write the record before asking for a save and raise
 * onStageEnded last.
 */
#include "game/stage/StageController.h"

#include "game/abilities/AbilityManager.h"
#include "game/progression/DropManager.h"
#include "game/progression/ExperienceManager.h"

#include <algorithm>

#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/field/BossFenceBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/camera/CameraManager.h"
#include "game/flow/GameController.h"
#include "game/flow/PresetData.h"
#include "game/vocabulary/StageScreen.h"
#include "game/flow/StagesDatabase.h"
#include "game/player/CharactersDatabase.h"
#include "game/player/PlayerBehavior.h"
#include "game/save/ISaveManager.h"
#include "game/services/BKMusic.h"
#include "game/flow/StageSave.h"
#include "game/shell/BrawnManager.h"
#include "game/timeline/BossTrack.h"
#include "game/timeline/ToolkitExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/timeline/PlayableDirector.h"

namespace nf {

namespace {
// Multiplies the player's damage for the revive blast: a damage of 12 hits for 12000.
constexpr float kReviveDamageFactor = 1000.f;
}

const char* StageOutcomeName(StageOutcome outcome) {
    switch (outcome) {
        case StageOutcome::Won: return "won";
        case StageOutcome::Lost: return "lost";
        case StageOutcome::None: break;
    }
    // Reached for None, and for a value outside the enum.
    return "running";
}

// [SECTION] registry

nf::EnemiesSpawner* StageController::EnemiesSpawner() { return Instance() ? Instance()->spawner : nullptr; }
nf::ExperienceManager* StageController::ExperienceManager() { return Instance() ? Instance()->experienceManager : nullptr; }
nf::AbilityManager* StageController::AbilityManager() { return Instance() ? Instance()->abilityManager : nullptr; }
nf::StageFieldManager* StageController::FieldManager() { return Instance() ? Instance()->fieldManager : nullptr; }
engine::PlayableDirector* StageController::Director() { return Instance() ? Instance()->director : nullptr; }
nf::PoolsManager* StageController::PoolsManager() { return Instance() ? Instance()->poolsManager : nullptr; }
nf::WorldSpaceTextManager* StageController::WorldSpaceTextManager() {
    return Instance() ? Instance()->worldSpaceTextManager : nullptr;
}
nf::CameraManager* StageController::CameraController() { return Instance() ? Instance()->cameraManager : nullptr; }
nf::DropManager* StageController::DropManager() { return Instance() ? Instance()->dropManager : nullptr; }
nf::GameScreenBehavior* StageController::GameScreen() { return Instance() ? Instance()->gameScreen : nullptr; }
// A borrowed pointer: the controller's shared reference keeps the stage alive, so don't hold it
// beyond the controller.
const StageData* StageController::Stage() { return Instance() ? Instance()->stage.get() : nullptr; }

// Negative levels become 0, which Start reads as no request. The value is static, so it can be set
// before the stage's controller exists.
void StageController::SetRequestedLevel(int level) { requestedLevel = std::max(0, level); }
int StageController::RequestedLevel() { return requestedLevel; }

double StageController::StartTimeFor(engine::PlayableDirector& director, double savedTime) {
    // With a boss clip from 60 to 90 s, saved times of 75 and 90 both give 60, while 95 is
    // returned as it is.
    for (const engine::TimelineClip* clip : ToolkitExtensions::GetClips<BossTrack, Boss>(&director))
        if (clip->start <= savedTime && savedTime <= clip->End()) return clip->start;
    return savedTime;
}

// [SECTION] start-up

void StageController::Awake() {
    instance = this;
    // The record may stay null for the whole run, which is why later uses test it first.
    if (ISaveManager* saves = GameController::SaveManager())
        stageSave = saves->GetSave<StageSave>(GameController::kStageSaveKey);
    if (!stageSave) engine::Log::Error("StageController: no stage record (no save service); the run is not saved");
    // The stage's parts get what they ask of it: enemies their multipliers and damage numbers, the player
    // where it may walk and its move bar, aimed abilities their targets.
    if (spawner) spawner->SetStage(&context);
    if (abilityManager) abilityManager->stage = &context;
    if (experienceManager) experienceManager->stage = &context;
    if (dropManager) dropManager->stage = &context;
    if (PlayerBehavior* p = PlayerBehavior::Player()) p->SetStage(&context);
}

void StageController::Start() {
    // Leaving here keeps started false and subscribes to nothing, so CoinsEarned stays 0 and no
    // outcome can arrive.
    if (!database || database->StagesCount() == 0 || !director) {
        engine::Log::Error("StageController: no stages database or no timeline player; the stage does not start");
        return;
    }
    // A requested level (--level, the lobby's play and continue) is taken once and handed to the shell's
    // level slot, so a restart from the shell's panels replays it; otherwise the shell's chosen level.
    BrawnManager& shell = BrawnManager::Instance();
    if (requestedLevel > 0) {
        shell.tempLevelId = requestedLevel;
        requestedLevel = 0;
    }
    const int level = shell.tempLevelId;
    // Levels count from 1, indices from 0. With 10 stages, level 12 gives wanted 11 and a played
    // index of 9; level 0 gives -1 and index 0. The unclamped value goes to GetStage so that the
    // bad request is still logged.
    const int wanted = level - 1;
    playedStageIndex = std::clamp(wanted, 0, database->StagesCount() - 1);
    stage = database->GetStage(wanted);  // logs an out-of-range index
    if (stageSave) stageSave->SetSelectedStageId(playedStageIndex);
    engine::Log::Info("选择了关卡:{}:{}", stageSave ? stageSave->SelectedStageId() : playedStageIndex, level);

    if (BKMusic* music = BKMusic::Instance(); music && !stage->Music().empty()) music->PlayMusicIfChanged(stage->Music());
    // The timeline is set before the managers receive the director and before its boss clips are
    // searched below; earlier, they would be working with a director that lacks this stage's
    // timeline.
    director->SetAsset(stage->Timeline());
    if (spawner) spawner->Init(director);
    if (experienceManager) experienceManager->Init(testingPreset.get());
    if (dropManager) dropManager->Init(spawner);
    if (fieldManager) fieldManager->Init(*stage, director);
    if (cameraManager) cameraManager->Init(*stage);
    if (abilityManager) {
        // Without a player the ability manager is initialised with null character data.
        const PlayerBehavior* player = PlayerBehavior::Player();
        abilityManager->Init(testingPreset.get(), player ? player->Data() : nullptr);
    }

    // Both outcome events are subscribed before Play, so neither a death nor a stop can go by
    // unheard.
    SubscribePlayer();
    stoppedSubscription = director->stopped.Subscribe(this, &StageController::TimelineStopped);

    // A preset replaces the saved time altogether. Its bossClip counts from 0 and a negative value
    // means none: with two clips, 1 starts at the second, while 2 logs an error and keeps the
    // preset's own start time.
    if (testingPreset) {
        startTime = testingPreset->StartTime();
        if (testingPreset->bossClip >= 0) {
            const auto clips = ToolkitExtensions::GetClips<BossTrack, Boss>(director);
            if (testingPreset->bossClip < static_cast<int>(clips.size()))
                startTime = clips[static_cast<size_t>(testingPreset->bossClip)]->start;
            else
                engine::Log::Error("StageController: the preset asks for boss clip {} but the stage has {}",
                                   testingPreset->bossClip, clips.size());
        }
    } else {
        startTime = StartTimeFor(*director, stageSave ? stageSave->Time() : 0.0);
    }
    director->SetTime(startTime);
    director->Play();
    // The baseline for CoinsEarned. It is read before started is set, so a summary never subtracts
    // from an unset baseline.
    coinsAtStart = Context().Coins()->Coins();
    started = true;
}

int StageController::CoinsEarned() const {
    // Starting at 120 coins, a store of 150 gives 30 and a store of 100 gives 0. The const_cast is
    // there because the context's Coins() is not const; the call only reads the total.
    return started ? std::max(0, const_cast<StageContext&>(context).Coins()->Coins() - coinsAtStart) : 0;
}

void StageController::SubscribePlayer() {
    PlayerBehavior* p = PlayerBehavior::Player();
    if (!p) {
        engine::Log::Warning("StageController: no player in the stage; the stage can only be won");
        return;
    }
    // Remembered weakly, so teardown unsubscribes from this very player, even if another has
    // become current, and skips one already destroyed.
    player = p;
    p->SetStage(&context);  // also a player made after the creation step
    p->onPlayerDied.Subscribe(this, &StageController::OnGameFailed);
}

void StageController::OnDisable() {
    if (director) director->stopped.Unsubscribe(this, &StageController::TimelineStopped);
}

void StageController::OnDestroy() {
    if (PlayerBehavior* p = player.Get()) p->onPlayerDied.Unsubscribe(this, &StageController::OnGameFailed);
    if (director) director->stopped.Unsubscribe(this, &StageController::TimelineStopped);
    engine::PauseService::Release(endPause);
    // The context goes with the controller: no part keeps asking it.
    for (PlayerBehavior* p : {player.Get(), PlayerBehavior::Player()})
        if (p && p->GivenStage() == &context) p->SetStage(nullptr);
    if (spawner) spawner->SetStage(nullptr);
    if (abilityManager && abilityManager->stage == &context) abilityManager->stage = nullptr;
    if (experienceManager && experienceManager->stage == &context) experienceManager->stage = nullptr;
    if (dropManager && dropManager->stage == &context) dropManager->stage = nullptr;
}

// [SECTION] outcomes

void StageController::ShowResultPanel(const char* panel) {
    // The shell shows its result panels ("UI/WinPanel", "UI/LostPanel") from onStageEnded; without a
    // listener (a bare stage run) nothing shows them and the stage stays ended.
    if (onStageEnded.Empty())
        engine::Log::Warning("StageController: nothing shows UI/{}; the stage stays ended", panel);
}

void StageController::TimelineStopped(engine::PlayableDirector&) {
    if (!GetGameObject().ActiveInHierarchy()) return;  // the stage is being torn down
    if (outcome != StageOutcome::None) return;          // the first outcome stands
    // A missing or destroyed player doesn't count as dying, so the timeline's end wins the stage.
    PlayerBehavior* p = player.Get();
    if (p && p->HP() <= 0) {
        // Dying or dead: the loss comes with the death event; a revive then completes the stage.
        timelineEnded = true;
        return;
    }
    Win();
}

void StageController::Win() {
    outcome = StageOutcome::Won;
    if (stageSave) {
        stageSave->SetIsPlaying(false);
        // Reaching the end unlocks the next stage, never locks one already reached.
        const int next = std::min(playedStageIndex + 1, database->StagesCount() - 1);
        // Played index 2 with 6 already reached: next is 3 and the record stays at 6. On the last
        // of 10 stages next stays 9, within the list.
        stageSave->SetMaxReachedStageId(std::max(stageSave->MaxReachedStageId(), next));
    }
    if (ISaveManager* saves = GameController::SaveManager()) saves->Save(true);
    if (screen) screen->Hide();
    ShowResultPanel("WinPanel");
    if (!endPause) endPause = engine::PauseService::Request(&GetGameObject(), "stage won");
    engine::Log::Info("Stage {} won at {:.2f} s", playedStageIndex + 1, director ? director->GetTime() : 0.0);
    // Raised last, so listeners find the outcome set, the record updated and the pause requested.
    onStageEnded.Invoke(outcome);
}

void StageController::OnGameFailed() {
    // Passes again after a revive, since Revive resets the outcome; a death after a win is
    // dropped.
    if (outcome != StageOutcome::None) return;
    outcome = StageOutcome::Lost;
    if (!endPause) endPause = engine::PauseService::Request(&GetGameObject(), "stage lost");
    if (stageSave) stageSave->SetIsPlaying(false);
    if (ISaveManager* saves = GameController::SaveManager()) saves->Save(true);
    if (screen) screen->Hide();
    ShowResultPanel("LostPanel");
    engine::Log::Info("Stage {} lost at {:.2f} s", playedStageIndex + 1, director ? director->GetTime() : 0.0);
    onStageEnded.Invoke(outcome);
}

void StageController::ResurrectPlayer() {
    if (StageController* c = Instance()) c->Resurrect();
    else engine::Log::Warning("StageController: ResurrectPlayer without a lost stage; nothing to revive");
}

void StageController::Resurrect() {
    if (outcome != StageOutcome::Lost) {
        engine::Log::Warning("StageController: ResurrectPlayer without a lost stage; nothing to revive");
        return;
    }
    Revive();
}

StageRunSummary StageController::Summary() const {
    StageRunSummary run;
    const CharacterData* character = nullptr;
    std::shared_ptr<CharactersDatabase> db;  // holds the character read from it
    if (const PlayerBehavior* p = PlayerBehavior::Player()) character = p->Data();
    // Also used when a player exists but has no character data. Without the database, the portrait
    // and names keep their defaults.
    if (!character && engine::Resources::Exists(CharactersDatabase::kResourcePath)) {
        db = engine::Resources::Load<CharactersDatabase>(CharactersDatabase::kResourcePath);
        if (db && db->CharactersCount() > 0) character = db->GetCharacterData(engine::Prefs::GetInt(PlayerBehavior::kSkinPref, 0));
    }
    if (character) {
        run.portrait = character->Icon();
        run.nameZh = character->Name().zh;
        run.nameEn = character->Name().en;
    }
    if (director) run.seconds = director->GetTime();
    if (spawner) run.kills = spawner->EnemiesDiedCounter();
    run.coins = CoinsEarned();
    return run;
}

void StageController::Revive() {
    PlayerBehavior* p = player.Get();
    if (spawner && p) {
        // Lives only inside this block, so the attribution ends before the player is revived.
        const DamageTally::Attribution by(DamageTally::kRevive);
        spawner->DealDamageToAllEnemies(p->Damage() * kReviveDamageFactor);
    }
    if (screen) screen->Show();
    if (p) p->Revive();
    // Reset before the pause is released, because PauseAllowed and OnGameFailed both refuse while
    // an outcome stands.
    outcome = StageOutcome::None;
    if (stageSave) stageSave->SetIsPlaying(true);
    engine::PauseService::Release(endPause);
    // The timeline ran out while the player lay dead: surviving the revive completes the stage.
    if (timelineEnded) Win();
}

void StageController::ReturnToMainMenu() { GameController::LoadMainMenu(); }

bool StageController::PauseAllowed() {
    if (engine::PauseService::IsPaused()) return false;
    if (const StageController* c = Instance(); c && c->outcome != StageOutcome::None) return false;
    const PlayerBehavior* p = PlayerBehavior::Player();
    // HP counts only once the player has a health bar; with no player or no bar, this test doesn't
    // block the pause.
    return !(p && p->Healthbar() && p->HP() <= 0);
}

}  // namespace nf
