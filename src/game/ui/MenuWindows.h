#pragma once
// The game's own menu screen: the lobby (stage choice, and the offer to continue a stage that was
// interrupted), the characters, settings and upgrades windows reached from it, and the small pieces they
// are made of (ToggleBehavior, CustomScrollView, SafeAreaManager, ScalerHelper).
//
// MainMenuScreenBehavior wires the windows before its first frame: the lobby's upgrades, settings and
// characters buttons close the lobby and open that window; each window's back closes it and reopens the
// lobby - exactly one of the four is open at a time.
//
// Lobby: the stage shown is the record's selected one; a stage past the highest reached is locked (lock
// shown, play disabled); the arrows hide at either end of the list. Play starts a fresh run of the shown
// stage (time 0, playing, abilities reset, level, XP and kills 0) through GameController::LoadStage;
// the played stage is the lobby's own choice. With a stage interrupted (the record still playing) at the
// run's first menu, the continue pop-up shows: continue keeps the run (resetAbilities false) and plays
// the stage it was on; cancel ends the run (isPlaying false) and the pop-up slides away.
//
// Characters and upgrades: one item per database entry in a two-column list with explicit navigation
// (up/down two items, left/right one, the back button past the ends); a focused item scrolls into view.
// A character not bought shows its cost and buys with gold when affordable; a bought one selects. An
// upgrade buys its next level with gold; "Max Level" shows already while the last level is offered. Gold
// is paid first (TryWithdraw), then the purchase is granted. Every gold change redraws every item.
// Settings: sound, music and vibration switches as the pause window's; the exit button is hidden.
// Back (the UI action) presses the open window's back button; Settings (the UI action) the lobby's.
// Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/input/InputType.h"
#include "game/ui/HudInput.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/input/InputActions.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace engine {
class ScrollRect;
class RectTransform;
class Sprite;
}  // namespace engine

namespace nf {

class StageSave;
class StagesDatabase;
class CharactersDatabase;
class CharactersSave;
class CurrencySave;
class AbilitiesDatabase;
struct CharacterData;
struct UpgradeData;
struct UpgradesDatabase;

// [SECTION] small pieces

class ToggleBehavior final : public engine::Component {
public:
    engine::UIImage* toggleImage = nullptr;
    std::shared_ptr<const engine::Sprite> onSprite, offSprite;
    engine::Button* toggleButton = nullptr;
    engine::Event<bool> onChanged;

    bool IsOn() const { return isOn; }
    // Stores the value, shows its picture and raises onChanged (also from code).
    void SetToggle(bool value);
    void Select();

protected:
    // Bound at the start step: the builder hands the parts over after making the component.
    void Start() override;

private:
    bool isOn = false;
};

// Next to a ScrollRect: while the pointer is over it, the mouse wheel scrolls it one step a frame and
// the gamepad's right stick a fifth of one; the view's own wheel handling is swallowed.
class CustomScrollView final : public engine::Component,
                               public engine::IPointerEnterHandler,
                               public engine::IPointerExitHandler {
public:
    engine::ScrollRect* scroll = nullptr;
    bool swallowMouseWheelScrolls = true;
    bool isMouseOver = false;
    bool gamepad = false;
    float scrollSensitivity = 1.f;
    static constexpr float kStep = 40.f;  // canvas units per step, as the wheel's

    void OnPointerEnter(engine::PointerEventData&) override { isMouseOver = true; }
    void OnPointerExit(engine::PointerEventData&) override { isMouseOver = false; }
    // One scroll by a wheel or stick value (gamepad: a fifth).
    void Scroll(glm::vec2 delta, bool fromGamepad);

protected:
    void Start() override;
    void Update() override;
};

// Fits each listed rectangle to the screen's safe area, widened to the full screen width.
class SafeAreaManager final : public engine::Component {
public:
    std::vector<engine::RectTransform*> screens;
    void Apply();

protected:
    void Awake() override { Apply(); }
};

// Next to a canvas scaler: match height on screens wider than 1:2, else width - at creation and every
// frame after (a resized window; the scene's screen adaptation sets every canvas as a scene loads).
class ScalerHelper final : public engine::Component {
public:
    static bool IsWideScreen();
    void Apply();

protected:
    void Awake() override { Apply(); }
    void LateUpdate() override;
};

// [SECTION] lobby

class LobbyWindowBehavior final : public engine::Component {
public:
    std::shared_ptr<StagesDatabase> stagesDatabase;
    engine::UIImage* stageIcon = nullptr;
    engine::GameObject* lockImage = nullptr;
    engine::UIText* stageLabel = nullptr;
    engine::UIText* stageNumberLabel = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* upgradesButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* charactersButton = nullptr;
    engine::Button* leftButton = nullptr;
    engine::Button* rightButton = nullptr;
    std::shared_ptr<const engine::Sprite> playButtonEnabledSprite, playButtonDisabledSprite;
    engine::UIImage* continueBackgroundImage = nullptr;
    engine::RectTransform* contituePopupRect = nullptr;
    engine::Button* confirmButton = nullptr;
    engine::Button* cancelButton = nullptr;
    std::shared_ptr<StageSave> save;

    void Init(std::function<void()> onUpgrades, std::function<void()> onSettings, std::function<void()> onCharacters);
    void Open();
    void Close();
    void InitStage(int stageId);
    void OnPlayButtonClicked();
    void OnLeft();
    void OnRight();
    void OnConfirm();
    void OnCancel();
    bool ContinueShown() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Bind();
    int StageCount() const;
    void Subscribe();
    void Unsubscribe();
    void OnSettingsAction(const engine::InputActionContext&);
    void OnInputChanged(InputType previous, InputType next);
    void Select(engine::Component* c);
    HudInputTicket input;
    bool subscribed = false;
    uint64_t stageSub = 0;
};

// [SECTION] items and their windows

class CharacterItemBehavior final : public engine::Component {
public:
    engine::RectTransform* rect = nullptr;
    engine::UIImage* iconImage = nullptr;
    engine::UIText* titleLabel = nullptr;
    engine::GameObject* startingAbilityObject = nullptr;
    engine::UIImage* startingAbilityImage = nullptr;
    engine::Button* upgradeButton = nullptr;
    std::shared_ptr<const engine::Sprite> enabledButtonSprite, disabledButtonSprite, selectedButtonSprite;
    engine::UIText* hpText = nullptr;
    engine::UIText* damageText = nullptr;
    engine::UIText* costLabel = nullptr;
    engine::UIText* buttonText = nullptr;
    std::function<void(CharacterItemBehavior&)> onNavigationSelected;

    const CharacterData* Data() const { return data; }
    int CharacterId() const { return id; }
    bool IsSelected() const { return selected; }
    void Init(int id, const CharacterData* data, const AbilitiesDatabase* abilities);
    void RedrawVisuals();
    void RedrawButton();
    void OnClick();
    void Select();
    void Unselect();
    void Clear();

protected:
    void Update() override;
    void OnDestroy() override { Clear(); }

private:
    std::shared_ptr<CharactersSave> characters;
    std::shared_ptr<CurrencySave> gold;
    const CharacterData* data = nullptr;
    int id = 0;
    bool selected = false;
};

class UpgradeItemBehavior final : public engine::Component {
public:
    engine::RectTransform* rect = nullptr;
    engine::UIImage* iconImage = nullptr;
    engine::UIText* titleLabel = nullptr;
    engine::UIText* levelLabel = nullptr;
    engine::Button* upgradeButton = nullptr;
    std::shared_ptr<const engine::Sprite> enabledButtonSprite, disabledButtonSprite;
    engine::UIText* costLabel = nullptr;
    engine::GameObject* upgradedLabel = nullptr;
    std::function<void(UpgradeItemBehavior&)> onNavigationSelected;

    const UpgradeData* Data() const { return data; }
    int UpgradeLevelId() const { return levelId; }
    bool IsSelected() const { return selected; }
    void Init(const UpgradeData* data, int levelId);
    void RedrawVisuals();
    void RedrawButton();
    void OnClick();
    void Select();
    void Unselect();
    void Clear();

protected:
    void Update() override;
    void OnDestroy() override { Clear(); }

private:
    std::shared_ptr<CurrencySave> gold;
    const UpgradeData* data = nullptr;
    int levelId = 0;
    bool selected = false;
};

// The characters and upgrades windows share their list: made items, two-column navigation, scrolling a
// focused item into view, Back, and the first visible item after leaving the touch stick.
class ItemListWindow : public engine::Component {
public:
    engine::RectTransform* itemsParent = nullptr;
    engine::ScrollRect* scrollView = nullptr;
    engine::Button* backButton = nullptr;
    static constexpr float kSpacing = 37.f;

    void Open();
    void Close();
    bool IsOpen() const;
    // The buttons of the items, in order (navigation and focus).
    virtual std::vector<engine::Button*> ItemButtons() const = 0;
    static void LinkTwoColumns(const std::vector<engine::Button*>& items, engine::Button* back);

protected:
    void BindBack(std::function<void()> onBack);
    void OnItemFocused(engine::RectTransform& item);
    void SelectFirstVisible();
    void OnDestroy() override { Unsubscribe(); }

private:
    void Unsubscribe();
    void OnBack(const engine::InputActionContext&);
    void OnInputChanged(InputType previous, InputType next);
    HudInputTicket input;
    bool subscribed = false;
};

class CharactersWindowBehavior final : public ItemListWindow {
public:
    std::shared_ptr<CharactersDatabase> database;
    std::shared_ptr<AbilitiesDatabase> abilitiesDatabase;
    std::function<CharacterItemBehavior*(engine::RectTransform& parent)> itemPrefab;
    std::vector<CharacterItemBehavior*> items;

    void Init(std::function<void()> onBack);
    void Clear();
    std::vector<engine::Button*> ItemButtons() const override;
};

class UpgradesWindowBehavior final : public ItemListWindow {
public:
    std::shared_ptr<const UpgradesDatabase> database;
    std::function<UpgradeItemBehavior*(engine::RectTransform& parent)> itemPrefab;
    std::vector<UpgradeItemBehavior*> items;

    void Init(std::function<void()> onBack);
    void Clear();
    std::vector<engine::Button*> ItemButtons() const override;
};

class SettingsWindowBehavior final : public engine::Component {
public:
    ToggleBehavior* soundToggle = nullptr;
    ToggleBehavior* musicToggle = nullptr;
    ToggleBehavior* vibrationToggle = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* exitButton = nullptr;

    void Init(std::function<void()> onBack);
    void Open();
    void Close();
    void OnExitButtonClicked();

protected:
    void OnDestroy() override { Unsubscribe(); }

private:
    // The switches show the services' values (sound and music on unless 0, vibration as saved).
    void SyncToggles();
    void Unsubscribe();
    void OnBack(const engine::InputActionContext&);
    HudInputTicket input;
    bool subscribed = false;
};

class MainMenuScreenBehavior final : public engine::Component {
public:
    LobbyWindowBehavior* lobbyWindow = nullptr;
    UpgradesWindowBehavior* upgradesWindow = nullptr;
    SettingsWindowBehavior* settingsWindow = nullptr;
    CharactersWindowBehavior* charactersWindow = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace nf
