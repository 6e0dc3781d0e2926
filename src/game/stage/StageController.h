#pragma once
// StageController: runs one stage inside "GameScene" and is the stage-wide registry.
//
// Start-up (its start step, when every object of the scene has run its creation step): pick the stage
// (a requested 1-based level, else the shell's chosen level BrawnManager.tempLevelId; clamped to the
// list with an error logged), store the played index in the record (selectedStageId, what "continue"
// plays), give the stage's timeline to the director, initialise in this order the enemy
// spawner, the experience manager, the drop manager, the field, the ability manager and the camera
// (those that exist in the scene), listen for the player's death and the timeline's stop, and play from
// the start time: the preset's, else the record's saved time moved back to the start of a boss clip it
// falls in (ends count as inside), so an interrupted boss fight starts again from its beginning.
//
// Outcomes. The first outcome of a stage wins and the other is ignored:
// - won when the director stops at the end of the timeline (ignored while the controller's object is
//   inactive, and while the player is dead or dying - a revive then wins at once): the record stops
//   playing, the highest reached stage becomes max(current, min(played + 1, last stage)), a background
//   save is requested, the in-stage screen is hidden, the win panel is shown, the game pauses;
// - lost when the player reports its death (0.5 s of real time after the killing blow): the game
//   pauses, the record stops playing, a background save, the in-stage screen hidden, the lost panel.
// The pause of an ended stage is one request on the pause service held by the controller, so a revive
// video shown by the lost panel runs while the stage stays paused. ResurrectPlayer (only while lost)
// deals the player's damage x 1000 to every enemy but bosses, shows the in-stage screen, starts the
// player's revive sequence and releases the pause.
// The shell shows its result panels from onStageEnded; with nobody listening (a bare stage run) the
// controller logs a warning and the stage simply stays ended. The controller is the stage those panels
// are handed (IStageRun, game/shell/StageRun.h): Resurrect is ResurrectPlayer on this stage, Summary the
// run as it stands - the player's character (the stored choice, as the player's creation reads it, when
// no player is there to ask), the director's time, the spawner's kills and the coins earned. A stage without an in-stage screen skips
// hiding and showing it.
//
// The controller assembles the stage: at its creation step it hands its StageContext (StageContext.h) to
// the player, the spawner, the ability manager and the experience and drop managers, so each part asks
// the stage through the small interface it declares itself; the context answers from the references
// below. The context goes with the controller, which takes it back from the parts first.
//
// The static properties read through the single instance (nullptr when there is no stage, or when the
// scene has no such manager): for the content's builders, the headless summary and the bot - the
// game's rooms below the stage are handed what they need instead. The instance is a checked reference,
// cleared with its object.
#include <memory>

#include "game/shell/StageRun.h"
#include "game/stage/StageContext.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Pause.h"
#include "platform/core/WeakRef.h"

namespace engine {
class PlayableDirector;
}

namespace nf {

class StagesDatabase;
struct StageData;
struct PresetData;
class StageSave;
class EnemiesSpawner;
class StageFieldManager;
class PoolsManager;
class CameraManager;
class ExperienceManager;
class AbilityManager;
class DropManager;
class WorldSpaceTextManager;
class GameScreenBehavior;
class IStageScreen;
class PlayerBehavior;

enum class StageOutcome { None, Won, Lost };
const char* StageOutcomeName(StageOutcome outcome);  // "running", "won", "lost"

class StageController : public engine::Component, public IStageRun {
public:
    // References the scene's builder sets before the object is activated (any may be left empty but
    // the database and the director).
    std::shared_ptr<const StagesDatabase> database;
    engine::PlayableDirector* director = nullptr;
    nf::EnemiesSpawner* spawner = nullptr;
    nf::StageFieldManager* fieldManager = nullptr;
    nf::ExperienceManager* experienceManager = nullptr;
    nf::DropManager* dropManager = nullptr;
    nf::AbilityManager* abilityManager = nullptr;
    nf::PoolsManager* poolsManager = nullptr;
    nf::WorldSpaceTextManager* worldSpaceTextManager = nullptr;
    nf::CameraManager* cameraManager = nullptr;
    nf::GameScreenBehavior* gameScreen = nullptr;
    // The same screen as the controller hides and shows it (SetGameScreen sets both).
    nf::IStageScreen* screen = nullptr;
    std::shared_ptr<const PresetData> testingPreset;

    // Any screen type that is an IStageScreen (the HUD's GameScreenBehavior); needs its full type.
    template <class Screen>
    void SetGameScreen(Screen* s) {
        gameScreen = s;
        screen = s;
        if (s) s->SetPauseGate(&context);
    }

    static nf::EnemiesSpawner* EnemiesSpawner();
    static nf::ExperienceManager* ExperienceManager();
    static nf::AbilityManager* AbilityManager();
    static nf::StageFieldManager* FieldManager();
    static engine::PlayableDirector* Director();
    static nf::PoolsManager* PoolsManager();
    static nf::WorldSpaceTextManager* WorldSpaceTextManager();
    static nf::CameraManager* CameraController();
    static nf::DropManager* DropManager();
    static nf::GameScreenBehavior* GameScreen();
    static const StageData* Stage();
    static StageController* Instance() { return instance.Get(); }

    // Revives the player after a lost stage (the lost panel's rewarded video, the failed-stage screen):
    // Resurrect on the stage there is (none: a warning).
    static void ResurrectPlayer();
    // IStageRun: the revive of a lost stage (any other: a warning, nothing changes), and the run so far.
    void Resurrect() override;
    StageRunSummary Summary() const override;
    // Back to the menu (pause window, failed-stage screen).
    static void ReturnToMainMenu();
    // Whether the player may open a pause now: not while anything else holds the game still (a result
    // panel, a level-up or chest window, a revive video, a pause already open), not once the stage has
    // ended, and not while the player is falling - the defeat is on its way.
    static bool PauseAllowed();

    // The 1-based level the next stage start plays (--level; the lobby's play and continue give the
    // record's selectedStageId + 1). Taken once: the start hands it to BrawnManager.tempLevelId, so the
    // shell's restart replays it. 0 = the shell's tempLevelId.
    static void SetRequestedLevel(int level);
    static int RequestedLevel();

    StageOutcome Outcome() const { return outcome; }
    // The stage being played (nullptr before the start step picks it).
    const StageData* PlayedStage() const { return stage.get(); }
    // What the stage's parts ask of it (handed to them at the creation and start steps).
    StageContext& Context() { return context; }
    int PlayedStageIndex() const { return playedStageIndex; }
    // The start time chosen at start-up (seconds into the timeline).
    double StartTime() const { return startTime; }
    // Coins the shell's store gained since this stage started (never below 0).
    int CoinsEarned() const;
    // Raised once per outcome (won, or lost - again after a revive and a second death).
    static inline engine::Event<StageOutcome> onStageEnded;

    // The start time for a saved time: moved back to the start of the first boss clip containing it
    // (both ends inside), else unchanged.
    static double StartTimeFor(engine::PlayableDirector& director, double savedTime);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGameFailed();
    void TimelineStopped(engine::PlayableDirector& director);
    void Win();
    void Revive();
    void ShowResultPanel(const char* panel);
    void SubscribePlayer();

    StageContext context{*this};
    std::shared_ptr<StageSave> stageSave;
    std::shared_ptr<const StageData> stage;
    StageOutcome outcome = StageOutcome::None;
    bool timelineEnded = false;
    int playedStageIndex = 0;
    double startTime = 0;
    int coinsAtStart = 0;
    engine::PauseToken endPause;
    engine::WeakRef<PlayerBehavior> player;
    uint64_t stoppedSubscription = 0;
    bool started = false;

    static inline engine::WeakRef<StageController> instance;
    static inline int requestedLevel = 0;
};

}  // namespace nf
