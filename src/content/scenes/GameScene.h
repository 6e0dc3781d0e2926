#pragma once
// "GameScene": the stage scene. Its builder assembles, in this order, the player (template "Player"),
// the camera (Camera + CameraManager following the player) with its spotlight ("Spotlight", a light
// sprite kept on the player by a FollowPlayerBehavior) and the spotlight's shadow ("Spotlight Shadow", a
// child of the camera sized to the view), both on the ground layer and tinted by the stage at start-up,
// the field manager, the timeline player, the pools ("Warning Circle"), the enemy spawner, experience and
// drops and - last, so that every other object exists when its start step runs - the StageController
// wired to all of them, with the ability manager on its object. The in-stage screen and the damage
// numbers come with the HUD when the scene has loaded (content/ui/GamePanel.h); the controller
// initialises the managers that exist.
// The run-wide services (save, input, audio) come from the run's service object (RunServices.h); a
// stage built without them runs unsaved (the controller logs it).
#include <string>

namespace nf {

struct AppOptions;

inline constexpr const char* kGameSceneName = "GameScene";

void RegisterGameScene();

// `--level N` (with `--preset FILE`, `--seconds S`): the next stage start plays level N as a new run (the
// stage record reset as the level panel does) with the preset if one is given; a headless run ends at
// the stage's first outcome and adds the stage keys to the summary line (result, time, kills, level,
// hp, abilities). False with `error` set when the preset cannot be read.
bool ConfigureStageRun(const AppOptions& options, std::string& error);

// The abilities held now, as comma-separated type:level-index pairs in acquisition order
// ("WoodenWand:3,Magnet:1"), or "none" (no stage or nothing held): the summary's `abilities` key.
std::string HeldAbilitiesSummary();

}  // namespace nf
