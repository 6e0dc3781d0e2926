#pragma once
// AutoPlay: the headless bot (--autoplay) - plays a stage unattended for soak tests, benchmarks and
// balance runs, through the same input path a player uses (injected touches, or a virtual gamepad's
// stick), never by moving the player directly.
//
// Each frame, after the updates (its injections are seen from the next frame on):
// - While the game runs: the stick its policy answers (below). It steers with a finger held on the shell
//   panel's move bar while that is shown (the phone's way), else with the left stick of a virtual gamepad
//   it connects.
// - While the game is paused (a window is open: level-up cards, chest, result panels): it lets go of the
//   stick and every kTapInterval frames taps the button a window offers - the selected button when it is
//   interactable, else the first interactable button (hierarchy order) of the topmost panel or window
//   (the one drawn topmost). The in-stage pause button is never tapped.
// - On the shell's screens (a shell panel or the privacy screen's consent is the navigation modal on top):
//   every kTapInterval frames it taps the control a player would - accept the privacy policy, play on the
//   home panel, the highest unlocked level on the level panel (turning its pages to reach it), and on
//   every other panel the control the navigator selected (get the stamina by video when there is none,
//   revive, next level or play again after a stage, OK on messages). While the host's video runs it
//   waits for the end, so rewarded videos are accepted.
// What it sees and how it steers and picks cards is its policy's (game/bot/BotPolicy.h: idle, kite,
// random): every running frame it stores what the camera shows (BotSight) and steers by the picture of
// 0.2 s ago; an idle bot never touches the stick. On the ability window it taps the card its policy
// picks (idle: the first).
// Installed once (Install), in the after-frame phase; Stats() counts its taps and steering frames.
// Uninstall lifts whatever finger it holds and centres its stick first.
// Reads the player, the spawner's enemies, the drop manager's drops and the UI; writes only input.
#include <cstdint>

#include <glm/vec2.hpp>

#include <random>

#include "game/bot/BotPolicy.h"
#include "game/bot/BotSight.h"
#include "platform/core/Engine.h"

namespace engine {
class InputSystem;
class GameObject;
}

namespace nf {

class AutoPlay final : public engine::ISystem {
public:
    static constexpr int kTapInterval = 20;  // frames between taps while paused
    static constexpr int64_t kSteerFinger = 9001;
    static constexpr int64_t kTapFinger = 9002;

    struct Counters {
        int taps = 0;
        int menuTaps = 0;
        int steeringFrames = 0;
        int gamepadFrames = 0;
    };

    // `seed` seeds the bot's own random source (random card picks), never the game's.
    static void Install(engine::InputSystem* input = nullptr, BotPolicy policy = BotPolicy::Kite, uint32_t seed = 1);
    static void Uninstall();
    static bool IsInstalled();
    static const Counters& Stats();


    void Tick(engine::FramePhase phase) override;

private:
    AutoPlay(engine::InputSystem& input, BotPolicy policy, uint32_t seed) : input(input), policy(policy), rng(seed) {}
    bool TapChosenCard();
    void Steer(glm::vec2 direction);
    void ReleaseStick();
    void TapOfferedButton();
    bool MenuStep();
    void Tap(engine::GameObject& target);
    bool SteerWithMoveBar(glm::vec2 direction);

    engine::InputSystem& input;
    BotPolicy policy;
    std::mt19937 rng;
    BotSight sight;
    glm::vec2 lastStick{0, 0};
    Counters counters;
    bool fingerDown = false;
    glm::vec2 fingerOrigin{0, 0};
    int gamepad = 0;
    bool tapDown = false;
    glm::vec2 tapAt{0, 0};
    int pausedFrames = 0;
    int menuFrames = 0;
};

}  // namespace nf
