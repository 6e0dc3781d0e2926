#pragma once
// AbilitiesWindowBehavior: the ability choice window of a level-up and of the weapon choice - a panel
// that slides in with one card per offered ability and applies the card the player picks. Beside it,
// AbilitiesIndicatorsListBehavior shows the held abilities of one kind (one slot per capacity), made of
// AbilityIndicatorBehavior slots.
//
// Window (the in-stage screen's IAbilitiesWindow):
// - Init() (once; Show calls it when nobody did): the card pool (3 prepared, under abilitiesHolder), the
//   panel's authored position as the shown position, and the panel moved to panelHiddenPosition.
// - SetData(abilities): the cards on show go back to the pool; one card per ability in offer order,
//   each with the ability's saved level (AbilityManager).
// - Show(isLevelUp): pauses the game (a request on the pause service held by the window), activates the
//   window with the level-up or the weapon-choice heading, slides the panel in over 0.3 s (sine out) and
//   lets card i shine after 0.15 + 0.1 i s - all in real time, so it plays while paused. On the next
//   frame the cards are linked for keys and gamepads (up / down to the neighbour card, nothing at the
//   ends nor left and right) and the first card becomes the selection (a tap on it, Enter or the
//   gamepad's south button takes it). While open, leaving the touch stick for keys or a gamepad selects
//   the first card again.
// - A chosen card (OnAbilitySelected): AbilityManager::ChooseAbility (a held ability one level up, a new
//   one at level 0), then Hide(). Only the first choice counts: clicks during the slide-out are ignored.
// - Hide(): onPanelStartedClosing at once; the panel slides out over 0.3 s (sine in, real time); then the
//   cards go back, the window deactivates, the pause is released and onPanelClosed is raised (the next
//   queued level-up waits for that).
// - Destroyed: its pause ends with it and the pooled cards are destroyed.
//
// Indicators list: its group starts transparent; Init() (at its start step, or at the first Refresh)
// makes one slot per capacity of its kind (AbilityManager's capacities); Refresh() fills the slots with
// the held abilities of its kind in acquisition order (icon, level index + 1, no number for an
// evolution), the rest empty, and hides slots beyond the capacity (a kind holding more than its capacity
// - an evolution that keeps its requirements - shows its first abilities only); Show()/Hide() fade the
// group in / out over 0.2 s of real time (Hide deactivates at the end).
// Needs the stage's AbilityManager (the scene's: a stage has one); without one no card has a
// level, no evolution block shows, and a chosen card changes nothing (logged).
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/input/InputType.h"
#include "game/services/PoolComponent.h"
#include "game/vocabulary/GameScreenWindows.h"
#include "game/ui/HudInput.h"
#include "platform/core/Component.h"
#include "platform/core/Pause.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Template;
class UIImage;
class UIText;
}  // namespace engine

namespace nf {

class AbilityCardBehavior;
class AbilityManager;

// The stage's ability manager (the first in the scene: a stage has one), or nullptr.
AbilityManager* StageAbilityManager();

class AbilitiesWindowBehavior : public engine::Component, public IAbilitiesWindow {
public:
    static constexpr float kSlideDuration = 0.3f;
    static constexpr float kFirstCardShine = 0.15f;
    static constexpr float kCardShineStep = 0.1f;
    static constexpr int kPreparedCards = 3;

    engine::GameObject* levelUpTextObject = nullptr;
    engine::GameObject* weaponSelectTextObject = nullptr;
    engine::RectTransform* panelRect = nullptr;
    glm::vec2 panelHiddenPosition{0, 2000};
    const engine::Template* abilityCardPrefab = nullptr;
    engine::RectTransform* abilitiesHolder = nullptr;

    void Init();
    void SetData(const AbilityList& abilities) override;
    void Show(bool isLevelUp) override;
    void Hide();
    void OnAbilitySelected(AbilityData* ability);
    void OnInputChanged(InputType previous, InputType next);

    bool IsOpen() const { return open; }
    bool IsClosing() const { return closing; }
    glm::vec2 PanelPosition() const { return panelPosition; }
    const std::vector<AbilityCardBehavior*>& Cards() const { return cards; }

protected:
    void OnDestroy() override;

private:
    void TakeBackCards();
    void LinkCards();
    void SelectFirstCard();
    void Unsubscribe();

    glm::vec2 panelPosition{0, 0};
    engine::tween::Tween panelCoroutine;
    std::unique_ptr<PoolComponent<AbilityCardBehavior>> cardsPool;
    std::vector<AbilityCardBehavior*> cards;
    engine::PauseToken pause;
    HudInputTicket input;
    bool initialised = false;
    bool open = false;
    bool closing = false;
    bool subscribed = false;
};

class AbilityIndicatorBehavior : public engine::Component {
public:
    engine::UIImage* iconImage = nullptr;
    engine::UIText* levelText = nullptr;

    void Show(const std::string& icon, int level, bool showLevel);
    void Show();  // an empty slot
    void Hide();
};

class AbilitiesIndicatorsListBehavior : public engine::Component, public IAbilitiesIndicatorsList {
public:
    static constexpr float kFadeDuration = 0.2f;

    bool isActiveaAbilities = true;
    const engine::Template* abilityIndicatorPrefab = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void Init();
    void Refresh() override;
    void Show() override;
    void Hide() override;
    const std::vector<AbilityIndicatorBehavior*>& Indicators() const { return indicators; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<AbilityIndicatorBehavior*> indicators;
    engine::tween::Tween alphaCoroutine;
    bool initialised = false;
};

}  // namespace nf
