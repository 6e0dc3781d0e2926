#pragma once
// ChestWindowBehavior: shows what a picked-up chest gave (the in-stage screen's IChestWindow) - one reel
// per granted level and a coin reward that counts up; the abilities themselves were already granted by
// AbilityManager::ShowChest.
//
// OpenWindow(tierId, abilities, selected), n = selected count; everything in real time, so it plays while
// the game is paused:
//  1. pauses the game (a request on the pause service held by the window, until it has closed); the
//     background button shows and is the selection (a tap on it, or Enter, skips the animation);
//  2. the window slides from closedPosition to openedPosition over 0.3 s (sine out), then the chest
//     animator (real-time update mode) gets "Open";
//  3. line i launches with duration linesAnimationDuration + abilityAppearDelay x i, start delay 0.95,
//     the tier's colour and pitch of that line; lines beyond n are hidden;
//  4. the reward: baseRewardAmount + tierId x tierRewardAmount + [0, randomRewardAmount) coins
//     (100 + 50 x tier + 0..49 by default);
//  5. the coins count up after 0.8 s ("Sounds/ChestOpening"), over linesAnimationDuration +
//     abilityAppearDelay x (n - 2) s (never less than 0), showing ceil(t / time x amount);
//  6. then the take button fades in over 0.3 s and becomes interactable and selected.
//  "Sounds/ChestSpawn" plays on opening.
// Skip (the background button, only while animating): the full reward at once, "Force Open", every line
// finished, the take button at full alpha, interactable and selected; chestSound (if any) fades out over
// 0.2 s and stops.
// Take: the reward goes to the shell's coins (the run's coin store, BrawnManager),
// "金币奖励:" + amount is logged, the in-stage coin label refreshes; the window slides back over 0.3 s
// (sine in); then the pause is released, the background hides and OnClosed is raised. A second take
// while closing pays nothing.
// Leaving the touch stick for keys or a gamepad selects the background button while animating, else the
// take button. A tier outside 0..2 is clamped (error logged); colours and pitches missing for a line fall
// back to white and 1. With nothing granted (a chest that had nothing left to give) only the coins show.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "game/input/InputType.h"
#include "platform/anim/AnimatedSpriteTarget.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "game/vocabulary/GameScreenWindows.h"
#include "game/ui/HudInput.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Pause.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class CanvasGroup;
class RectTransform;
class UIImage;
}  // namespace engine

namespace nf {

class ChestCoinsParticleBehavior;
class ChestLineBehavior;
class ScalingLabelBehavior;

// Lets an animator drive a UI image: sprite frames by atlas name and the colour track (the chest's
// picture and its glow).
class UIImageAnimationTarget : public engine::Component, public engine::IAnimatedSpriteTarget {
public:
    engine::UIImage* image = nullptr;
    void SetAnimatedSprite(std::string_view spriteName) override;
    void SetAnimatedColor(const engine::Color& color) override;

protected:
    void Awake() override;
};

// The chest animation's events: "PlayCoins" (the lid opens) bursts the coins particle when one is
// linked; without one the event does nothing.
class ChestAnimationEventsBehavior : public engine::Component, public engine::AnimationEventReceiver {
public:
    ChestCoinsParticleBehavior* coinsParticle = nullptr;
    int coinBursts = 0;
    ChestAnimationEventsBehavior();
};

class ChestWindowBehavior : public engine::Component, public IChestWindow {
public:
    static const int32_t OPEN_TRIGGER;
    static const int32_t FORCE_OPEN_TRIGGER;
    static constexpr float kSlideDuration = 0.3f;
    static constexpr float kLineStartDelay = 0.95f;
    static constexpr float kCountStartDelay = 0.8f;
    static constexpr float kTakeFadeDuration = 0.3f;
    static constexpr float kSoundFadeDuration = 0.2f;
    static constexpr const char* kSpawnSound = "Sounds/ChestSpawn";
    static constexpr const char* kOpeningSound = "Sounds/ChestOpening";

    engine::RectTransform* windowRect = nullptr;
    engine::Animator* chestAnimator = nullptr;
    ScalingLabelBehavior* coinsLabel = nullptr;
    glm::vec2 openedPosition{0, 0};
    glm::vec2 closedPosition{0, -2200};
    std::vector<ChestLineBehavior*> lines;
    engine::Button* backgroundButton = nullptr;
    engine::Button* takeButton = nullptr;
    engine::CanvasGroup* takeButtonCanvasGroup = nullptr;
    int baseRewardAmount = 100;
    int tierRewardAmount = 50;
    int randomRewardAmount = 50;
    float linesAnimationDuration = 5;
    float abilityAppearDelay = 0.5f;
    std::vector<engine::Color> colorsTier1, colorsTier2, colorsTier3;
    std::vector<float> pitchTier1, pitchTier2, pitchTier3;
    engine::AudioSource* chestSound = nullptr;

    void OpenWindow(int tierId, const AbilityList& abilities, const AbilityList& selectedAbilities) override;
    void TakeButton();
    void SkipAnimationButton();
    void OnInputChanged(InputType previous, InputType next);

    bool IsAnimationPlaying() const { return animationPlaying; }
    bool IsOpen() const { return open; }
    int CoinsReward() const { return coinsReward; }
    int ShownCoins() const { return shownCoins; }
    int TierId() const { return tierId; }
    // The count-up time for n granted levels.
    float CountUpTime(int n) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CoinsRoutine(int amount, float time);
    void ShowCoins(int amount);
    void FinishAnimation(bool instantly);
    void Select(engine::Button* b);
    void Unsubscribe();

    std::vector<std::vector<engine::Color>> colorTiers;
    std::vector<std::vector<float>> pitchTiers;
    engine::RoutineHandle coinsRoutine;
    engine::tween::Tween takeFade, slide, soundFade;
    engine::PauseToken pause;
    HudInputTicket input;
    int coinsReward = 0;
    int shownCoins = 0;
    int tierId = 0;
    bool animationPlaying = false;
    bool open = false;
    bool closing = false;
    bool subscribed = false;
};

}  // namespace nf
