#pragma once
// Builders of the in-stage HUD: the shell's game panel template ("UI/GamePanel") and the game's own
// in-stage screen (a canvas with GameScreenBehavior, the stage timer, the game's joystick and the damage
// numbers). Laid out for the 1080x1920 reference (width matched, so taller phones get more height),
// every part inside the screen's safe area; numbers from data/hud.json.
//
// Layout of the game panel, top to bottom: the experience bar across the top with its level label; a
// row with the coins on the left, the kills and the pause button on the right; the boss bar with the
// boss's name below it (hidden until a boss fight); the boss warning banner in the upper third (hidden);
// the move bar's touch zone over the lower 55% of the screen, its ring following the finger.
// The in-stage screen holds the timer in the middle of that row (its top bar, which the boss fight
// fades out), the damage numbers under it, and the game's own joystick, kept invisible under the move
// bar's zone (it registers with the input service; the player sees and steers with the move bar).
//
// RegisterGamePanelTemplate() registers "UI/GamePanel", and "UI/Canvas" (an overlay canvas above the
// stage's screens) when the shell has registered none. It also gives every loaded "GameScene" whose
// stage controller has no in-stage screen one, under the controller (after the scene's creation steps,
// before its start steps), and sets the controller's screen and damage numbers - until the stage scene's
// builder makes it itself. BuildGameScreen() makes the in-stage screen in
// the scene being built and returns its parts for the stage controller's references; it also makes an
// event system for the scene when the run has none.
namespace engine {
class Transform;
}

namespace nf {

class GameScreenBehavior;
class WorldSpaceTextManager;
class UITimer;
class JoystickBehavior;

struct GameScreenParts {
    GameScreenBehavior* screen = nullptr;
    WorldSpaceTextManager* damageNumbers = nullptr;
    UITimer* timer = nullptr;
    JoystickBehavior* joystick = nullptr;
};

inline constexpr int kShellCanvasSortOrder = 10;
inline constexpr int kGameScreenSortOrder = 0;

void RegisterGamePanelTemplate();
GameScreenParts BuildGameScreen(engine::Transform* parent = nullptr);

}  // namespace nf
