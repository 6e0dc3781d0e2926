#pragma once
// Builders of the windows that interrupt a stage: the ability choice window with its card template and
// the held-abilities lists, the chest window with its five reels, the game's own pause window, the
// background tint behind them, and the shell's pause panel ("UI/PausePanel").
//
// BuildStageWindows(screen) puts them on a canvas of their own under the in-stage screen, sorted above
// the shell's canvas (kStageWindowsSortOrder), so a window covers the game panel's stick and buttons
// while it is open; it sets the screen's tint, windows and lists. Laid out for the 1080x1920 reference;
// the numbers are the authored layout. Every window lies in a frame of its design size (ModalFit) inside
// the safe area above the host's banner (BannerClearance), scaled down as a whole where that area is
// smaller, so no part of a window is ever under the banner or off the screen.
// RegisterStageWindows() registers "UI/PausePanel" and makes the game panel's pause button open it.
namespace nf {

class GameScreenBehavior;
class AbilitiesWindowBehavior;
class ChestWindowBehavior;
class PauseWindowBehavior;
class BackgroundTintUI;

inline constexpr int kStageWindowsSortOrder = 20;

struct StageWindowParts {
    BackgroundTintUI* tint = nullptr;
    AbilitiesWindowBehavior* abilitiesWindow = nullptr;
    ChestWindowBehavior* chestWindow = nullptr;
    PauseWindowBehavior* pauseWindow = nullptr;
};

StageWindowParts BuildStageWindows(GameScreenBehavior& screen);
void RegisterStageWindows();

}  // namespace nf
