#pragma once
// "GameScene": the stage scene. Its builder assembles, in this order, the player (template "Player"),
// the camera (Camera + CameraManager following the player) with its spotlight ("Spotlight", a light
// sprite kept on the player by a FollowPlayerBehavior) and the spotlight's shadow ("Spotlight Shadow", a
// child of the camera sized to the view), both on the ground layer and tinted by the stage at start-up,
// the field manager, the timeline player, the pools ("Warning Circle"), the enemy spawner, experience and
// drops and - last, so that every other object exists when its start step runs - the StageController
// wired to all of them, with the ability manager on its object. The in-stage screen and the damage
// numbers come with the HUD when the scene has loaded (content/ui/GamePanel.cpp); the controller
// initialises the managers that exist.
// The run-wide services (save, input, audio) come from the run's service object (RunServices.h); a
// stage built without them runs unsaved (the controller logs it).
#include <string>

#include "content/SummaryFields.h"

namespace nf {

inline constexpr const char* kGameSceneName = "GameScene";

void RegisterGameScene();

// What the application asks of the stage for a run started on a level (`--level N`, `--preset FILE`).
struct StageRunOptions {
    int level = 0;       // 1-based; 0 = no stage run (the shell picks the level)
    std::string preset;  // preset file, or empty
    bool headless = false;
};

// A run on level N: the next stage start plays level N as a new run (the stage record reset as the
// level panel does) with the preset if one is given; a headless run ends at the stage's first outcome.
// Either run adds the stage keys to the summary line through `summary` (result, time, kills, level, hp,
// abilities, bosses killed, the boss of a fight running, experience, the spawn report). False with `error` set when the preset cannot be read.
bool ConfigureStageRun(const StageRunOptions& options, const SummaryFieldSink& summary, std::string& error);

// The abilities held now, as comma-separated type:level-index pairs in acquisition order
// ("WoodenWand:3,Magnet:1"), or "none" (no stage or nothing held): the summary's `abilities` key.
std::string HeldAbilitiesSummary();

}  // namespace nf
