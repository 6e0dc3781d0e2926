/*
 * Turns the policy's answers into injected touches, gamepad axes and key presses, one decision per
 * frame. Tick first finishes an open tap, then tries the shell's menus, then a paused game's
 * window, and only then looks at the stage and steers. The branches share one tap finger, one
 * steering finger and one virtual gamepad, so each branch that taps or waits lets go of the stick
 * before anything else. The single bot lives in a static slot that owns it, while the engine holds
 * just a raw pointer for ticking.
 */
#include "game/bot/AutoPlay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "game/abilities/AbilityData.h"
#include "game/abilities/AbilityManager.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/stage/StageController.h"
#include "game/player/PlayerBehavior.h"
#include "game/player/IPlayerStage.h"
#include "game/progression/DropBehavior.h"
#include "game/progression/DropManager.h"
#include "game/shell/AdViews.h"
#include "game/shell/UIManager.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/ShellPanel.h"
#include "game/shell/panels/ShellRules.h"
#include "platform/host/SimulatedHost.h"
#include "game/ui/AbilityCard.h"
#include "game/ui/ChestWindow.h"
#include "game/ui/GamePanel.h"
#include "game/ui/VariableJoystick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"

namespace nf {

namespace {

// Owner of the one bot; an empty slot means not installed. The engine's pointer comes from here,
// so the slot may be emptied only after RemoveSystem.
std::unique_ptr<AutoPlay>& Slot() {
    static std::unique_ptr<AutoPlay> bot;
    return bot;
}

// Midpoint of two opposite corners, which also holds for a rotated rectangle: corners (100, 40)
// and (300, 120) give (200, 80). The result is in screen coordinates; callers convert it with
// ScreenToWindow before injecting a touch.
glm::vec2 ScreenCentre(engine::GameObject& go) {
    glm::vec2 c[4];
    engine::RectTransform::Of(go).GetScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

// Asks IsRegistered before GetPanel, since the shell's screens may run without a game panel; then
// no button counts as the pause button.
bool IsPauseButton(const engine::Button* b) {
    GamePanel* panel = UIManager::Instance().IsRegistered<GamePanel>() ? UIManager::Instance().GetPanel<GamePanel>() : nullptr;
    return panel && b == panel->pauseBtn;
}

// The common gate for buttons the bot taps. Null is allowed and answers false, so callers can pass
// a failed lookup or cast straight in.
bool Usable(engine::Button* b) {
    return b && b->IsActiveAndEnabled() && b->IsInteractable() && !IsPauseButton(b);
}

// The window a button belongs to: its shell panel, else the object right under its root canvas.
engine::GameObject* WindowOf(engine::GameObject& go) {
    // Trails one step behind t, so on reaching the root canvas it is the canvas's child on this
    // path. Starting at go itself keeps the result non-null even when go has no parent.
    engine::GameObject* last = &go;
    for (engine::Transform* t = &go.GetTransform(); t; t = t->GetParent()) {
        engine::GameObject& g = t->GetGameObject();
        if (g.GetComponent<BasePanel>()) return &g;
        engine::Canvas* c = g.GetComponent<engine::Canvas>();
        if (c && c->IsRootCanvas()) return last;
        last = &g;
    }
    return last;
}

// Depth-first search, parent before children, siblings in order. An inactive object ends its whole
// branch, while a button that is not in `visible` is passed over and its children are still
// searched.
engine::Button* FirstButtonIn(engine::Transform& t, const std::vector<engine::Button*>& visible) {
    engine::GameObject& g = t.GetGameObject();
    if (!g.ActiveInHierarchy()) return nullptr;
    if (auto* b = g.GetComponent<engine::Button>())
        for (engine::Button* v : visible)
            if (v == b) return b;
    for (int i = 0; i < t.GetChildCount(); ++i)
        if (engine::Button* b = FirstButtonIn(*t.GetChild(i), visible)) return b;
    return nullptr;
}

}  // namespace

// A second call changes nothing, not even the policy or seed; Uninstall first to switch. A null
// input means the engine's own input system.
void AutoPlay::Install(engine::InputSystem* in, BotPolicy policy, uint32_t seed) {
    if (Slot()) return;
    // Plain new because the constructor is private, out of make_unique's reach.
    Slot().reset(new AutoPlay(in ? *in : engine::InputSystem::Get(), policy, seed));
    engine::Engine::Get().AddSystem(engine::FramePhase::LateUpdate, Slot().get(), 1000);
    engine::Log::Info("AutoPlay: the bot plays this run ({})", BotPolicyName(policy));
}

void AutoPlay::Uninstall() {
    if (!Slot()) return;
    // Lift its fingers and centre its stick: a bot taken off mid-stage leaves nothing held for the
    // player (or a test) who plays on.
    AutoPlay& bot = *Slot();
    // Finishes a tap whose touch-up was due next Tick; that Tick will not come once the bot is
    // removed.
    if (bot.tapDown) bot.input.InjectTouchUp(kTapFinger, bot.tapAt);
    bot.tapDown = false;
    bot.ReleaseStick();
    // Unregister before the reset destroys the bot, or the engine would keep a dangling pointer.
    engine::Engine::Get().RemoveSystem(Slot().get());
    Slot().reset();
}

bool AutoPlay::IsInstalled() { return static_cast<bool>(Slot()); }

// The reference points into the bot itself and ends with Uninstall, so copy the counters first if
// they are needed afterwards. Without a bot it answers zeros.
const AutoPlay::Counters& AutoPlay::Stats() {
    static const Counters none;
    return Slot() ? Slot()->counters : none;
}

void AutoPlay::Tick(engine::FramePhase) {
    // A tap spans two frames: down in one Tick, up in the next, which does nothing else. That
    // frame is not counted towards the interval, so repeated touch taps come 21 ticks apart, not
    // 20. No steering finger is held meanwhile, as both tapping branches release the stick first.
    if (tapDown) {  // finish the tap begun last frame
        input.InjectTouchUp(kTapFinger, tapAt);
        tapDown = false;
        return;
    }
    // Asked before the time scale, so a shell panel on top is handled by the menu rules whether or
    // not game time runs.
    if (MenuStep()) return;
    menuFrames = 0;
    if (!(engine::Time::GetTimeScale() > 0)) {
        ReleaseStick();
        // The count starts at 1, so the first tap comes on the 20th paused frame, which gives a
        // window time to open.
        if (++pausedFrames % kTapInterval == 0) TapOfferedButton();
        return;
    }
    pausedFrames = 0;
    if (!PlayerBehavior::Player()) {
        ReleaseStick();
        // Drops the stored pictures, so that a later player is not steered by what was seen
        // before.
        sight.Clear();
        return;
    }
    sight.Observe();
    if (policy == BotPolicy::Idle) {
        ReleaseStick();
        return;
    }
    // The previous answer goes back in because the kite gives its last direction a small bonus.
    lastStick = BotSteer(policy, sight, lastStick, engine::Time::GetTime());
    Steer(lastStick);
}

// Returns false when no usable move bar is on screen, which sends Steer to the gamepad. True means
// the finger handled this frame, even if it was only pressed down.
bool AutoPlay::SteerWithMoveBar(glm::vec2 d) {
    // The stick the player steers with: its stage's move bar (the run's joystick without a player).
    PlayerBehavior* player = PlayerBehavior::Player();
    RunPlayerStage run;
    auto* bar = dynamic_cast<VariableJoystick*>(player ? player->Stage().MoveBar() : run.MoveBar());
    engine::OnScreenJoystick* stick = bar ? bar->Stick() : nullptr;
    if (!stick || !stick->GetGameObject().ActiveInHierarchy() || !stick->GetBackground()) return false;
    engine::RectTransform& ring = *stick->GetBackground();
    glm::vec2 corners[4];
    ring.GetScreenCorners(corners);
    // Half the ring's width on screen, measured anew each call so that it follows the canvas scale
    // and window size.
    const float radius = 0.5f * std::abs(corners[2].x - corners[0].x);
    // Also true when the stick lost its press while the bot still holds the finger, for example
    // after being hidden. The old finger is then lifted at its old origin, before fingerOrigin is
    // overwritten, and pressed again at the ring's centre. The direction is applied from the next
    // call on.
    if (!fingerDown || !stick->IsPressed()) {
        if (fingerDown) input.InjectTouchUp(kSteerFinger, engine::UIScreen::ScreenToWindow(fingerOrigin));
        fingerOrigin = (corners[0] + corners[2]) * 0.5f;
        input.InjectTouchDown(kSteerFinger, engine::UIScreen::ScreenToWindow(fingerOrigin));
        fingerDown = true;
        return true;
    }
    // Past the ring's edge: full speed in that direction.
    input.InjectTouchMove(kSteerFinger, engine::UIScreen::ScreenToWindow(fingerOrigin + d * radius * 1.25f));
    return true;
}

void AutoPlay::Steer(glm::vec2 d) {
    if (SteerWithMoveBar(d)) {
        ++counters.steeringFrames;
        // Zeroes the virtual stick when the move bar takes over, or its last deflection would
        // remain as a second source of movement.
        if (gamepad) {
            input.InjectGamepadAxis(gamepad, engine::GamepadAxis::LeftX, 0);
            input.InjectGamepadAxis(gamepad, engine::GamepadAxis::LeftY, 0);
        }
        return;
    }
    if (fingerDown) {
        input.InjectTouchUp(kSteerFinger, engine::UIScreen::ScreenToWindow(fingerOrigin));
        fingerDown = false;
    }
    // No move bar on screen (keys or a gamepad took over, or a stage without the HUD): a virtual stick.
    if (!gamepad || !input.FindGamepad(gamepad)) gamepad = input.InjectGamepadConnected("AutoPlay Gamepad");
    input.InjectGamepadAxis(gamepad, engine::GamepadAxis::LeftX, d.x);
    input.InjectGamepadAxis(gamepad, engine::GamepadAxis::LeftY, d.y);
    ++counters.steeringFrames;
    ++counters.gamepadFrames;
}

// Safe to repeat every frame: the finger is lifted only if down, and the gamepad stays connected
// with its axes at zero, ready for reuse.
void AutoPlay::ReleaseStick() {
    if (fingerDown) {
        input.InjectTouchUp(kSteerFinger, engine::UIScreen::ScreenToWindow(fingerOrigin));
        fingerDown = false;
    }
    if (gamepad && input.FindGamepad(gamepad)) {
        input.InjectGamepadAxis(gamepad, engine::GamepadAxis::LeftX, 0);
        input.InjectGamepadAxis(gamepad, engine::GamepadAxis::LeftY, 0);
    }
}

bool AutoPlay::MenuStep() {
    // The host's rewarded video: watch it to the end.
    if (engine::SimulatedHost* host = engine::SimulatedHost::Current(); host && host->OverlayShown()) {
        ReleaseStick();
        return true;
    }
    ShellNavigator* nav = ShellNavigator::Instance();
    engine::GameObject* top = nav ? nav->TopModal() : nullptr;
    ShellPanel* panel = top ? top->GetComponent<ShellPanel>() : nullptr;
    // A modal without a ShellPanel is left to the pause rules in Tick.
    if (!panel) return false;
    ReleaseStick();
    // Returns true between taps as well, so that the pause and steering branches stay out while a
    // shell panel is on top.
    if (++menuFrames % kTapInterval != 0) return true;
    engine::Button* target = nullptr;
    if (auto* level = dynamic_cast<LevelPanel*>(panel)) {
        // Limited by the buttons that exist: 7 unlocked levels with 5 buttons pick index 4. With
        // none unlocked or no buttons, the choice falls through to the next-page button or the
        // selection.
        const int highest = std::min<int>(ShellRules::UnlockedLevels(), static_cast<int>(level->levelButtons.size()));
        engine::Button* b = highest > 0 ? level->levelButtons[highest - 1] : nullptr;
        if (b && b->GetGameObject().ActiveInHierarchy()) target = b;
        else if (level->nextBtn && level->nextBtn->GetGameObject().ActiveInHierarchy()) target = level->nextBtn;
    }
    if (!target)
        if (engine::EventSystem* es = engine::EventSystem::Current())
            if (engine::GameObject* sel = es->GetCurrentSelectedGameObject())
                if (auto* b = sel->GetComponent<engine::Button>(); Usable(b)) target = b;
    // firstSelected need not be a button; the cast then gives null, and Usable below turns it away
    // until a later attempt.
    if (!target && panel->firstSelected) target = dynamic_cast<engine::Button*>(panel->firstSelected);
    if (!Usable(target)) return true;
    Tap(target->GetGameObject());
    ++counters.menuTaps;
    return true;
}

void AutoPlay::Tap(engine::GameObject& target) {
    tapAt = engine::UIScreen::ScreenToWindow(ScreenCentre(target));
    input.InjectTouchDown(kTapFinger, tapAt);
    tapDown = true;
    ++counters.taps;
}

// The ability window's cards on show, in hierarchy order: the policy picks one, the bot taps it. The idle
// bot leaves this to the general rule (the selected button: the first card offered).
bool AutoPlay::TapChosenCard() {
    if (policy == BotPolicy::Idle) return false;
    std::vector<AbilityCardBehavior*> shown;
    for (AbilityCardBehavior* card : engine::FindObjectsOfType<AbilityCardBehavior>()) {
        if (!card->GetGameObject().ActiveInHierarchy() || !card->Data() || !Usable(card->button)) continue;
        shown.push_back(card);
    }
    if (shown.empty()) return false;
    // The find order is not relied upon. The sorted order matters because the policy answers with
    // an index and the kite settles ties in favour of the earlier card.
    std::sort(shown.begin(), shown.end(), [](AbilityCardBehavior* a, AbilityCardBehavior* b) {
        return a->GetTransform().GetSiblingIndex() < b->GetTransform().GetSiblingIndex();
    });
    AbilityManager* manager = StageController::AbilityManager();
    std::vector<BotCard> cards;
    for (AbilityCardBehavior* card : shown) {
        const AbilityData& data = *card->Data();
        BotCard c;
        c.type = data.type;
        c.isWeapon = data.isWeaponAbility;
        c.isActive = data.isActiveAbility;
        c.isEvolution = data.isEvolution;
        c.isEndgame = data.isEndgameAbility;
        // -1 stands for not held, which is how the kite's scoring reads negative levels; without a
        // manager every card counts as new.
        c.heldLevel = manager ? manager->GetAbilityLevel(data.type) : -1;
        AbilityType partner{};
        // The order of the conditions matters: HasObtainableEvolution fills in partner, which
        // IsAbilityAquired then reads.
        c.completesEvolution = manager && manager->HasObtainableEvolution(data.type, partner) && manager->IsAbilityAquired(partner);
        cards.push_back(c);
    }
    const int pick = BotChooseCard(policy, cards, rng);
    // `cards` was filled in the order of `shown`, so the index fits both. The clamp keeps it in
    // range, and `shown` is not empty here.
    Tap(shown[static_cast<size_t>(std::clamp(pick, 0, static_cast<int>(shown.size()) - 1))]->button->GetGameObject());
    return true;
}

void AutoPlay::TapOfferedButton() {
    if (TapChosenCard()) return;
    engine::Button* target = nullptr;
    // A chest's window: skip the animation, then take the reward. The take button can lie under the
    // host's native ad, where a tap reaches the ad, so the bot takes it with Enter once it is selected,
    // as a player with keys would.
    for (ChestWindowBehavior* chest : engine::FindObjectsOfType<ChestWindowBehavior>()) {
        if (!chest->GetGameObject().ActiveInHierarchy()) continue;
        if (Usable(chest->takeButton)) {
            engine::EventSystem* es = engine::EventSystem::Current();
            if (es && es->GetCurrentSelectedGameObject() == &chest->takeButton->GetGameObject()) {
                // A key tap needs no release next frame, so tapDown stays false and the tap is
                // counted by hand.
                input.InjectKeyTap(engine::Key::Enter);
                ++counters.taps;
                return;
            }
            target = chest->takeButton;
        } else if (Usable(chest->backgroundButton)) {
            target = chest->backgroundButton;
        }
    }
    if (target) {
        Tap(target->GetGameObject());
        return;
    }
    if (engine::EventSystem* es = engine::EventSystem::Current())
        if (engine::GameObject* sel = es->GetCurrentSelectedGameObject())
            if (auto* b = sel->GetComponent<engine::Button>(); Usable(b)) target = b;
    if (!target) {
        // Visible, hittable buttons in drawing order; the last one drawn is the topmost.
        std::vector<engine::UISystem::Entry> seq;
        engine::UISystem::BuildSequence(seq);
        std::vector<engine::Button*> visible;
        engine::Button* topmost = nullptr;
        for (const engine::UISystem::Entry& e : seq) {
            // Leaves out what a real touch could not hit: entries without a graphic, nearly
            // transparent ones, and those closed to raycasts by the entry or by the graphic
            // itself.
            if (!e.graphic || e.alpha < 0.01f || !e.raycastable || !e.graphic->GetRaycastTarget()) continue;
            // The graphic may be a label or icon within a button, so the object that handles its
            // click is looked up. A button with several graphics is listed repeatedly, which does
            // no harm as FirstButtonIn only tests membership.
            engine::GameObject* h =
                engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(&e.graphic->GetGameObject());
            auto* b = h ? h->GetComponent<engine::Button>() : nullptr;
            if (!Usable(b)) continue;
            // The host's native ad is drawn over the game; tapping it never closes a game window.
            if (b->GetGameObject().GetComponentInParent<ADCanvasInfo>()) continue;
            visible.push_back(b);
            topmost = b;
        }
        // The topmost button only decides which window is in front. If that window holds OK and
        // then Cancel, Cancel is drawn last, yet OK is tapped as the first in the hierarchy.
        if (topmost) {
            engine::GameObject* window = WindowOf(topmost->GetGameObject());
            target = window ? FirstButtonIn(window->GetTransform(), visible) : nullptr;
            if (!target) target = topmost;
        }
    }
    if (!target) return;
    Tap(target->GetGameObject());
}

}  // namespace nf
