/*
 * Runs the chest reward window from opening to payout. OpenWindow pauses the game, slides the
 * panel in, launches one line per granted ability and starts a coroutine that counts the coins up.
 * The count's end and a press on the background both lead to FinishAnimation, which brings up the
 * take button. TakeButton then pays the coins, slides the panel out, releases the pause and raises
 * OnClosed. The flags open, closing and animationPlaying decide which presses count at each stage,
 * and the motion runs on real time because the game is paused.
 */
#include "game/ui/ChestWindow.h"

#include <algorithm>
#include <cmath>

#include "game/progression/ProgressionStage.h"
#include "game/shell/UIManager.h"
#include "game/ui/GamePanel.h"
#include "game/services/BKMusic.h"
#include "game/ui/ChestWindowLine.h"
#include "game/ui/ScalingLabelBehavior.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

void UIImageAnimationTarget::Awake() {
    if (!image) image = GetComponent<engine::UIImage>();
}

void UIImageAnimationTarget::SetAnimatedSprite(std::string_view spriteName) {
    if (image) image->SetSprite(spriteName);
}

void UIImageAnimationTarget::SetAnimatedColor(const engine::Color& color) {
    if (image) image->SetColor(color);
}

ChestAnimationEventsBehavior::ChestAnimationEventsBehavior() {
    // The animation clip raises this event by name. The burst is counted even when no particle is
    // assigned.
    OfferAnimationEvent("PlayCoins", [this] {
        ++coinBursts;
        if (!coinsParticle) return;
        coinsParticle->Show();
        coinsParticle->PlayParticle();
    });
}

const int32_t ChestWindowBehavior::OPEN_TRIGGER = engine::Animator::StringToHash("Open");
const int32_t ChestWindowBehavior::FORCE_OPEN_TRIGGER = engine::Animator::StringToHash("Force Open");

void ChestWindowBehavior::Awake() {
    if (takeButton) takeButton->onClick.Subscribe(this, &ChestWindowBehavior::TakeButton);
    if (backgroundButton) backgroundButton->onClick.Subscribe(this, &ChestWindowBehavior::SkipAnimationButton);
    // OpenWindow indexes both tables by tier, 0 to 2, so they must be filled before the first
    // chest opens.
    colorTiers = {colorsTier1, colorsTier2, colorsTier3};
    pitchTiers = {pitchTier1, pitchTier2, pitchTier3};
    // On scaled time the chest would stand still during the window's own pause.
    if (chestAnimator) chestAnimator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
}

void ChestWindowBehavior::Start() {
    // If the window was opened before Start ran, the button's state already belongs to the opening
    // sequence and is left alone.
    if (takeButton && !open) takeButton->SetInteractable(false);
}

void ChestWindowBehavior::OnDestroy() {
    Unsubscribe();
    takeFade.Kill();
    slide.Kill();
    soundFade.Kill();
    // A window destroyed while open would otherwise leave its pause request behind.
    engine::PauseService::Release(pause);
}

// Length of the coin count for n grants. With a base of 3 s and a delay of 0.5 s, one grant gives
// 2.5 s and three give 3.5 s. The clamp keeps a short base from going negative; at 0 the count
// jumps straight to the total.
float ChestWindowBehavior::CountUpTime(int n) const {
    return std::max(0.f, linesAnimationDuration + abilityAppearDelay * static_cast<float>(n - 2));
}

void ChestWindowBehavior::ShowCoins(int amount) {
    shownCoins = amount;
    if (coinsLabel) coinsLabel->SetAmount(amount);
}

void ChestWindowBehavior::Select(engine::Button* b) {
    engine::EventSystem* es = engine::EventSystem::Current();
    if (es && b) es->SetSelectedGameObject(&b->GetGameObject());
}

void ChestWindowBehavior::OpenWindow(int tier, const AbilityList& abilities, const AbilityList& selected) {
    // The tier indexes three-entry tables below, so -1 becomes 0 and 5 becomes 2.
    if (tier < 0 || tier > 2) {
        engine::Log::Error("ChestWindow: chest tier {} is outside 0 .. 2; clamped", tier);
        tier = std::clamp(tier, 0, 2);
    }
    tierId = tier;
    // Every chest starts closed, whatever the last one left the animation at.
    if (chestAnimator) {
        const engine::AnimatorController* c = chestAnimator->GetController();
        if (c && c->defaultState >= 0 && c->defaultState < static_cast<int>(c->states.size()))
            chestAnimator->Play(c->states[static_cast<size_t>(c->defaultState)].name);
    }
    // A token already held is kept, so opening again before the last close finished does not stack
    // a second request.
    if (!pause) pause = engine::PauseService::Request(&GetGameObject(), "chest window");
    open = true;
    closing = false;
    GetGameObject().SetActive(true);

    if (backgroundButton) {
        backgroundButton->GetGameObject().SetActive(true);
        Select(backgroundButton);
    }
    slide.Kill();
    if (windowRect) {
        windowRect->SetAnchoredPosition(closedPosition);
        // The completion callback checks a weak reference, so it does nothing once the window is
        // gone.
        engine::WeakRef<ChestWindowBehavior> self(this);
        slide = tw::DoAnchorPos(*windowRect, openedPosition, kSlideDuration)
                    .SetEase(tw::Ease::OutSine)
                    .SetUpdate(true)
                    .OnComplete([self] {
                        ChestWindowBehavior* w = self.Get();
                        if (w && w->chestAnimator) w->chestAnimator->SetTrigger(OPEN_TRIGGER);
                    });
    }

    const int n = static_cast<int>(selected.size());
    if (n > static_cast<int>(lines.size()))
        engine::Log::Error("ChestWindow: {} grants but {} lines; the rest are not shown", n, lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        ChestLineBehavior* line = lines[i];
        // Lines beyond the grants are switched off, as they may still be active from an earlier
        // chest. This also keeps selected[i] within range.
        if (static_cast<int>(i) >= n) {
            line->GetGameObject().SetActive(false);
            continue;
        }
        const std::vector<engine::Color>& colors = colorTiers[static_cast<size_t>(tierId)];
        const std::vector<float>& pitches = pitchTiers[static_cast<size_t>(tierId)];
        // Each line spins longer than the one before, so results appear one by one: with a base of
        // 3 s and a delay of 0.5 s, the lines take 3, 3.5 and 4 s. A line without its own colour
        // or pitch gets white and 1.
        line->Launch(abilities, selected[i], linesAnimationDuration + abilityAppearDelay * static_cast<float>(i),
                     kLineStartDelay, i < colors.size() ? colors[i] : engine::Color::White(),
                     i < pitches.size() ? pitches[i] : 1.f);
    }

    const int extra = randomRewardAmount > 0 ? engine::Random::Range(0, randomRewardAmount) : 0;
    // The reward is fixed here and TakeButton pays this value; the count only displays it. Base
    // 100, tier step 50, tier 2 and extra 7 give 207.
    coinsReward = baseRewardAmount + tierId * tierRewardAmount + extra;
    // Two counts running together would both write the label.
    if (coinsRoutine.IsRunning()) StopRoutine(coinsRoutine);
    animationPlaying = true;
    coinsRoutine = StartRoutine(CoinsRoutine(coinsReward, CountUpTime(n)));

    // A fade left from an earlier chest would make the button interactable when it completes.
    takeFade.Kill();
    if (takeButton) {
        takeButton->SetInteractable(false);
        takeButton->GetGameObject().SetActive(false);
    }
    // The flag prevents a second subscription when the window reopens without closing. If no input
    // service is live it stays false, and the next opening tries again.
    if (!subscribed) {
        input = HudInputTicket::Current();
        if (IInputManager* service = input.Live()) {
            service->onInputChanged.Subscribe(this, &ChestWindowBehavior::OnInputChanged);
            subscribed = true;
        }
    }
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kSpawnSound);
}

engine::Routine ChestWindowBehavior::CoinsRoutine(int amount, float time) {
    ShowCoins(0);
    co_await engine::WaitRealSeconds{kCountStartDelay};
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kOpeningSound);
    float t = 0;
    while (t < time) {
        co_await engine::NextFrame{};
        t += engine::Time::UnscaledDeltaTime();
        // Rounded up and capped: for 50 coins over 2 s, 0.5 s shows 13, and a frame overshooting
        // to 2.1 s shows 50 rather than 53.
        ShowCoins(std::min(amount, static_cast<int>(std::ceil(t / time * static_cast<float>(amount)))));
    }
    // Needed when time is 0, since the loop, and its division by time, is then skipped.
    ShowCoins(amount);
    FinishAnimation(false);
}

// Ends the counting stage. The instant path, also used when there is no canvas group, enables and
// selects the take button at once; otherwise it becomes interactable only after the fade.
void ChestWindowBehavior::FinishAnimation(bool instantly) {
    animationPlaying = false;
    if (!takeButton) return;
    takeFade.Kill();
    takeButton->GetGameObject().SetActive(true);
    if (instantly || !takeButtonCanvasGroup) {
        if (takeButtonCanvasGroup) takeButtonCanvasGroup->SetAlpha(1);
        takeButton->SetInteractable(true);
        Select(takeButton);
        return;
    }
    takeButtonCanvasGroup->SetAlpha(0);
    engine::WeakRef<ChestWindowBehavior> self(this);
    takeFade = tw::DoFade(*takeButtonCanvasGroup, 1, kTakeFadeDuration).SetUpdate(true).OnComplete([self] {
        ChestWindowBehavior* w = self.Get();
        // A window that began closing during the fade must not get its button enabled or selected
        // again.
        if (!w || !w->takeButton || w->closing) return;
        w->takeButton->SetInteractable(true);
        w->Select(w->takeButton);
    });
}

void ChestWindowBehavior::SkipAnimationButton() {
    // The background button stays active after the count, so later presses end here.
    if (!animationPlaying) return;
    // Stopped first, or the routine would overwrite the total and finish a second time.
    if (coinsRoutine.IsRunning()) StopRoutine(coinsRoutine);
    ShowCoins(coinsReward);
    if (chestAnimator) chestAnimator->SetTrigger(FORCE_OPEN_TRIGGER);
    for (ChestLineBehavior* line : lines)
        if (line->GetGameObject().ActiveSelf()) line->ForceFinish();
    FinishAnimation(true);
    if (chestSound) {
        soundFade.Kill();
        // The fade reads and writes the source on each step, and the source may be destroyed
        // before it ends.
        engine::WeakRef<engine::AudioSource> source(chestSound);
        soundFade = tw::To([source] { return source.Get() ? source->GetVolume() : 0.f; },
                           [source](float v) {
                               if (engine::AudioSource* s = source.Get()) s->SetVolume(v);
                           },
                           0.f, kSoundFadeDuration)
                        .SetUpdate(true)
                        .SetTarget(&chestSound->GetGameObject())
                        .OnComplete([source] {
                            if (engine::AudioSource* s = source.Get()) s->Stop();
                        });
    }
}

void ChestWindowBehavior::TakeButton() {
    if (!open || closing || animationPlaying) return;
    // Set before paying, so a second press during the slide-out cannot pay the reward twice.
    closing = true;
    ICoinStore* coins = RunProgression().Coins();
    coins->AddCoins(coinsReward);
    engine::Log::Info("金币奖励:{}", coinsReward);
    if (GamePanel* label = UIManager::Instance().FindPanel<GamePanel>()) label->ChangeCoins();
    if (takeButton) {
        takeButton->SetInteractable(false);
        // The window leaves: its button gives up the selection, and the selection arrows go with it.
        engine::EventSystem* es = engine::EventSystem::Current();
        if (es && es->GetCurrentSelectedGameObject() == &takeButton->GetGameObject())
            es->SetSelectedGameObject(nullptr);
    }
    Unsubscribe();
    engine::WeakRef<ChestWindowBehavior> self(this);
    // Shared by the slide's completion and the path without a panel. The flags are cleared and the
    // pause released before OnClosed, so a handler that opens the next chest straight away does
    // not have its new state wiped.
    auto finish = [self] {
        ChestWindowBehavior* w = self.Get();
        if (!w) return;
        w->open = false;
        w->closing = false;
        if (w->backgroundButton) w->backgroundButton->GetGameObject().SetActive(false);
        engine::PauseService::Release(w->pause);
        w->OnClosed.Invoke();
    };
    // Stops an opening slide that would pull the panel the other way.
    slide.Kill();
    if (windowRect)
        slide = tw::DoAnchorPos(*windowRect, closedPosition, kSlideDuration)
                    .SetEase(tw::Ease::InSine)
                    .SetUpdate(true)
                    .OnComplete(finish);
    else
        finish();
}

void ChestWindowBehavior::OnInputChanged(InputType previous, InputType) {
    // Only leaving the touch stick needs a new selection: the background button while coins count,
    // so a press skips, and the take button afterwards.
    if (previous != InputType::UIJoystick || !open || closing) return;
    Select(animationPlaying ? backgroundButton : takeButton);
}

void ChestWindowBehavior::Unsubscribe() {
    if (!subscribed) return;
    // Cleared even if the service is already gone, so the next opening subscribes afresh.
    subscribed = false;
    if (IInputManager* service = input.Live())
        service->onInputChanged.Unsubscribe(this, &ChestWindowBehavior::OnInputChanged);
}

}  // namespace nf
