/*
 * Runs the main menu: a lobby for picking and starting a stage, and the upgrades, characters and
 * settings windows reached from it. MainMenuScreenBehavior wires them so that one closes before
 * the next opens, and each back button leads to the lobby. The windows read and write shared save
 * records, whose change events redraw the lobby's stage and the items' buttons. Keys and gamepad
 * are served by moving the event system's selection and by input handlers attached on opening and
 * detached on closing, through a HudInputTicket because the input service may go first.
 */
#include "game/ui/MenuWindows.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/abilities/AbilitiesDatabase.h"
#include "game/abilities/AbilityData.h"
#include "game/flow/GameController.h"
#include "game/flow/StageSave.h"
#include "game/flow/StagesDatabase.h"
#include "game/input/InputAsset.h"
#include "game/player/CharactersDatabase.h"
#include "game/player/CharactersSave.h"
#include "game/save/CurrencySave.h"
#include "game/save/ISaveManager.h"
#include "game/save/UpgradesDatabase.h"
#include "game/save/UpgradesManager.h"
#include "game/services/EasingManager.h"
#include "game/services/IAudioManager.h"
#include "game/services/IVibrationManager.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/Texts.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;
using engine::Log;

namespace {
// Compares the object's own active flag first, so redraws that change nothing do not call
// SetActive. Null is ignored, which lets a window leave optional parts unset.
void Show(engine::Component* c, bool on) {
    if (c && c->GetGameObject().ActiveSelf() != on) c->GetGameObject().SetActive(on);
}
void Show(engine::GameObject* g, bool on) {
    if (g && g->ActiveSelf() != on) g->SetActive(on);
}
// Does nothing without a component or a current event system, so callers pass optional buttons
// unchecked.
void SelectNow(engine::Component* c) {
    if (!c) return;
    if (engine::EventSystem* es = engine::EventSystem::Current()) es->SetSelectedGameObject(&c->GetGameObject());
}
bool IsCurrentSelection(const engine::Component* c) {
    engine::EventSystem* es = engine::EventSystem::Current();
    return c && es && es->GetCurrentSelectedGameObject() == &c->GetGameObject();
}
// Null when there is no save manager; the items then fall back to an empty record of their own.
std::shared_ptr<CurrencySave> Gold() {
    ISaveManager* saves = GameController::SaveManager();
    return saves ? saves->GetSave<CurrencySave>("gold") : nullptr;
}
std::string InLanguage(const LocalizedText& t) { return LanguageManager::IsChinese() ? t.zh : t.en; }
// Goes through Live, so a service that has ended gives null here instead of being touched.
InputAsset* Asset(const HudInputTicket& t) {
    IInputManager* service = t.Live();
    return service ? service->InputAsset() : nullptr;
}
// The characters and the upgrades lists are walked the same way: the upgrade buttons in order, for
// the two-column navigation, and every item cleared when the window goes.
template <class Item>
std::vector<engine::Button*> UpgradeButtons(const std::vector<Item*>& items) {
    std::vector<engine::Button*> out;
    for (Item* i : items)
        if (i && i->upgradeButton) out.push_back(i->upgradeButton);
    return out;
}
template <class Item>
void ClearItems(const std::vector<Item*>& items) {
    for (Item* i : items)
        if (i) i->Clear();
}
}  // namespace

// [SECTION] toggle

void ToggleBehavior::Start() {
    if (toggleButton) toggleButton->onClick.Subscribe([this] { SetToggle(!isOn); });
}

// Used by clicks and by code alike. The listeners run on each call, even when the value stays the
// same, so a handler must cope with repeats.
void ToggleBehavior::SetToggle(bool value) {
    isOn = value;
    if (toggleImage) toggleImage->SetSprite(value ? onSprite : offSprite);
    onChanged.Invoke(value);
}

void ToggleBehavior::Select() { SelectNow(toggleButton); }

// [SECTION] scroll view

void CustomScrollView::Start() {
    // The view's own wheel handling would scroll a second time: the wheel is handled here.
    if (scroll && swallowMouseWheelScrolls) scroll->scrollSensitivity = 0;
}

// Only the direction of delta.y counts, not its size: 0.3 and 3 both move the content by
// scrollSensitivity * kStep, and anything within 0.0001 of zero does not move it. A stick is read
// on each frame it is held, so its step is a fifth of the wheel's.
void CustomScrollView::Scroll(glm::vec2 delta, bool fromGamepad) {
    gamepad = fromGamepad;
    constexpr float eps = 1e-4f;
    float y = delta.y < -eps ? -scrollSensitivity : delta.y > eps ? scrollSensitivity : 0.f;
    if (gamepad) y /= 5.f;
    if (y == 0 || !scroll || !scroll->GetContent()) return;
    engine::RectTransform& content = *scroll->GetContent();
    // Away from the user (positive) shows what lies above: the content moves down.
    content.SetAnchoredPosition(content.GetAnchoredPosition() - glm::vec2(0, y * kStep));
    // Ends any glide still running, which would otherwise add to the step just made.
    scroll->StopMovement();
}

// Polls the devices while the pointer is over the view. The wheel goes first: in a frame where it
// turned, the stick is not read.
void CustomScrollView::Update() {
    if (!isMouseOver) return;
    engine::InputSystem& in = engine::InputSystem::Get();
    const glm::vec2 wheel = in.GetMouse().GetScroll();
    if (wheel.y != 0) {
        Scroll(wheel, false);
        return;
    }
    if (const engine::Gamepad* pad = in.GetCurrentGamepad()) {
        const glm::vec2 stick = pad->GetRightStick();
        if (stick.y != 0) Scroll(stick, true);
    }
}

// [SECTION] screen fitting

void SafeAreaManager::Apply() {
    // Null entries go first, since the loop below uses each pointer unchecked.
    std::erase(screens, nullptr);
    const glm::vec2 size = engine::UIScreen::Size();
    glm::vec4 area = engine::UIScreen::SafeArea();  // x, y, width, height
    // Only the top and bottom insets are kept; sideways the area is stretched to the full width.
    // On a 1000 x 2000 screen with a safe area from y 100 and 1800 high, the anchors become (0,
    // 0.05) and (1, 0.95).
    area.x = 0;
    area.z = size.x;
    // Must come before the divisions; a window without a size leaves the anchors as they were.
    if (size.x <= 0 || size.y <= 0) return;
    const glm::vec2 min{area.x / size.x, area.y / size.y};
    const glm::vec2 max{(area.x + area.z) / size.x, (area.y + area.w) / size.y};
    if (min.x < 0 || min.y < 0 || max.x < 0 || max.y < 0) return;
    for (engine::RectTransform* r : screens) {
        r->SetAnchorMin(min);
        r->SetAnchorMax(max);
    }
}

// Width over height above one half counts as wide: 1080 x 1920 gives 0.5625 and is wide, 1080 x
// 2400 gives 0.45 and is not. A height of zero counts as not wide.
bool ScalerHelper::IsWideScreen() {
    // The main camera covers the screen: its aspect is the screen's.
    const glm::vec2 size = engine::UIScreen::Size();
    return size.y > 0 && size.x / size.y > 0.5f;
}

void ScalerHelper::Apply() {
    if (engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>())
        scaler->SetMatchWidthOrHeight(IsWideScreen() ? 1.f : 0.f);
}

void ScalerHelper::LateUpdate() {
    // Every frame: a window resized (or turned) later gets the rule again, and the scene's screen
    // adaptation, which sets every canvas of a scene as it loads, does not override it.
    Apply();
}

// [SECTION] lobby

void LobbyWindowBehavior::Bind() {
    // Called once, from Start; a second call would make each click run its handler twice.
    if (playButton) playButton->onClick.Subscribe([this] { OnPlayButtonClicked(); });
    if (leftButton) leftButton->onClick.Subscribe([this] { OnLeft(); });
    if (rightButton) rightButton->onClick.Subscribe([this] { OnRight(); });
    if (confirmButton) confirmButton->onClick.Subscribe([this] { OnConfirm(); });
    if (cancelButton) cancelButton->onClick.Subscribe([this] { OnCancel(); });
}

// Touches only the buttons, not the save record, so it may run before or after this window's own
// Start. Empty callbacks are skipped, which leaves that button without an action from here.
void LobbyWindowBehavior::Init(std::function<void()> onUpgrades, std::function<void()> onSettings,
                               std::function<void()> onCharacters) {
    if (upgradesButton && onUpgrades) upgradesButton->onClick.Subscribe(std::move(onUpgrades));
    if (settingsButton && onSettings) settingsButton->onClick.Subscribe(std::move(onSettings));
    if (charactersButton && onCharacters) charactersButton->onClick.Subscribe(std::move(onCharacters));
}

// At least 1, even without a database, so that clamping to 0..StageCount() - 1 has a valid range.
int LobbyWindowBehavior::StageCount() const {
    return stagesDatabase ? std::max(1, stagesDatabase->StagesCount()) : 1;
}

void LobbyWindowBehavior::Start() {
    Bind();
    save = GameController::StageRecord();
    // The record comes from the controller, else from the save manager, else a fresh one is made,
    // so the code after this can use it unchecked.
    if (!save)
        if (ISaveManager* saves = GameController::SaveManager())
            save = saves->GetSave<StageSave>(GameController::kStageSaveKey);
    if (!save) {
        Log::Warning("Lobby: no stage record; a run started here is not saved");
        save = std::make_shared<StageSave>();
    }
    // Must be in place before the selection is set below: that branch has no InitStage call of its
    // own and relies on this handler to draw the stage.
    stageSub = save->onSelectedStageChanged.Subscribe([this](int32_t id) { InitStage(id); });
    Show(continueBackgroundImage, false);
    if (contituePopupRect) Show(contituePopupRect, false);
    // Offers to continue only if a run was in progress and this is the first load. The selection
    // is then left as saved, so InitStage is called directly; a saved id of 7 with 5 stages is
    // drawn as 4.
    if (save->IsPlaying() && GameController::FirstTimeLoaded()) {
        Show(continueBackgroundImage, true);
        Show(contituePopupRect, true);
        Select(confirmButton);
        InitStage(std::clamp(save->SelectedStageId(), 0, StageCount() - 1));
    } else {
        Select(playButton);
        // Otherwise the lobby opens on the furthest stage reached, whatever was selected before.
        save->SetSelectedStageId(std::clamp(save->MaxReachedStageId(), 0, StageCount() - 1));
    }
    Subscribe();
}

// The stage handler captures this window, so it has to leave the record, which others may still
// hold.
void LobbyWindowBehavior::OnDestroy() {
    if (save && stageSub) save->onSelectedStageChanged.Unsubscribe(stageSub);
    stageSub = 0;
    Unsubscribe();
}

void LobbyWindowBehavior::Select(engine::Component* c) { SelectNow(c); }

// Start and Open both call this, and the flag keeps the handlers from being attached twice.
// Without a live service the flag stays false, so the next Open tries again.
void LobbyWindowBehavior::Subscribe() {
    if (subscribed) return;
    input = HudInputTicket::Current();
    IInputManager* service = input.Live();
    if (!service) return;
    service->onInputChanged.Subscribe(this, &LobbyWindowBehavior::OnInputChanged);
    if (InputAsset* asset = service->InputAsset())
        asset->UI.Settings.performed.Subscribe(this, &LobbyWindowBehavior::OnSettingsAction);
    subscribed = true;
}

void LobbyWindowBehavior::Unsubscribe() {
    if (!subscribed) return;
    // Cleared even if the service has already ended: there is nothing left to detach from then,
    // and a later Open can attach anew.
    subscribed = false;
    if (IInputManager* service = input.Live()) {
        service->onInputChanged.Unsubscribe(this, &LobbyWindowBehavior::OnInputChanged);
        if (InputAsset* asset = service->InputAsset())
            asset->UI.Settings.performed.Unsubscribe(this, &LobbyWindowBehavior::OnSettingsAction);
    }
}

// Ignored while the lobby is inactive or the continue popup is up, so settings cannot open from
// behind it. It presses the button, so the callback given to Init does the work.
void LobbyWindowBehavior::OnSettingsAction(const engine::InputActionContext&) {
    if (settingsButton && GetGameObject().ActiveInHierarchy() && !ContinueShown()) settingsButton->Press();
}

// Acts only when the player leaves the on-screen joystick, when keys or a gamepad need a focused
// button to start from. A switch between those two keeps the current selection.
void LobbyWindowBehavior::OnInputChanged(InputType previous, InputType) {
    if (previous != InputType::UIJoystick) return;
    Select(ContinueShown() ? static_cast<engine::Component*>(confirmButton) : playButton);
}

// Read from the background's active flag, so it stays true during the 0.3 s fade after a cancel
// and turns false when the object is deactivated.
bool LobbyWindowBehavior::ContinueShown() const {
    return continueBackgroundImage && continueBackgroundImage->GetGameObject().ActiveSelf();
}

// Draws one stage; it changes no selection. Runs from the record's change event and, for the
// continue popup, from Start. If the database lacks the stage, the old name and icon stay while
// the number, lock and arrows are still updated.
void LobbyWindowBehavior::InitStage(int stageId) {
    std::shared_ptr<const StageData> stage = stagesDatabase ? stagesDatabase->GetStage(stageId) : nullptr;
    if (stage) {
        if (stageLabel) stageLabel->SetText(LanguageManager::IsChinese() ? stage->DisplayNameCh() : stage->DisplayName());
        if (stageIcon) stageIcon->SetSprite(stage->Icon());
    }
    if (stageNumberLabel) stageNumberLabel->SetText(TrFormat("lobby.stage"_txt, stageId + 1));
    // With stage 2 as the furthest reached, ids 0 to 2 are open and id 3 is locked, its label
    // counting from 1 and so showing 4.
    const bool locked = save && save->MaxReachedStageId() < stageId;
    Show(lockImage, locked);
    if (playButton) {
        playButton->SetInteractable(!locked);
        if (auto* face = dynamic_cast<engine::UIImage*>(playButton->GetTargetGraphic()))
            face->SetSprite(locked ? playButtonDisabledSprite : playButtonEnabledSprite);
    }
    // With three stages, id 0 shows only the right arrow, id 1 both and id 2 only the left. A
    // single stage shows neither.
    Show(leftButton, stageId > 0);
    Show(rightButton, stageId < StageCount() - 1);
}

void LobbyWindowBehavior::OnLeft() {
    if (!save) return;
    // The change event runs InitStage before the check below, so the arrow's active flag already
    // fits the new stage.
    save->SetSelectedStageId(std::max(0, save->SelectedStageId() - 1));
    // Going from stage 1 to 0 hides the left arrow, which may hold the focus. The focus moves to
    // the right arrow, or to the play button if that is hidden too.
    if (leftButton && !leftButton->GetGameObject().ActiveSelf())
        Select(rightButton && rightButton->GetGameObject().ActiveSelf() ? static_cast<engine::Component*>(rightButton)
                                                                         : playButton);
}

void LobbyWindowBehavior::OnRight() {
    if (!save) return;
    // Mirror of OnLeft: stops at the last stage and hands the focus to the left arrow once the
    // right one is hidden.
    save->SetSelectedStageId(std::min(StageCount() - 1, save->SelectedStageId() + 1));
    if (rightButton && !rightButton->GetGameObject().ActiveSelf())
        Select(leftButton && leftButton->GetGameObject().ActiveSelf() ? static_cast<engine::Component*>(leftButton)
                                                                       : playButton);
}

void LobbyWindowBehavior::OnPlayButtonClicked() {
    if (!save) return;
    if (save->MaxReachedStageId() < save->SelectedStageId()) return;  // locked
    // Starts a new run: progress is zeroed and the reset flag set. All of it must be written
    // before LoadStage, so that the stage finds it.
    save->SetTime(0);
    save->SetIsPlaying(true);
    save->SetResetStageData(true);
    save->SetXPLEVEL(0);
    save->SetXP(0);
    save->SetEnemiesKilled(0);
    // The stage played is the one shown here.
    BrawnManager::Instance().tempLevelId = std::clamp(save->SelectedStageId(), 0, StageCount() - 1) + 1;
    GameController::LoadStage();
}

void LobbyWindowBehavior::OnConfirm() {
    if (!save) return;
    // Resumes the saved run: the reset flag is cleared, while time, experience and kills stay as
    // stored.
    save->SetResetStageData(false);
    // The stage ids count from 0 and this one from 1, so selected stage 2 is passed on as 3.
    BrawnManager::Instance().tempLevelId = std::clamp(save->SelectedStageId(), 0, StageCount() - 1) + 1;
    GameController::LoadStage();
}

void LobbyWindowBehavior::OnCancel() {
    // Gives the saved run up, so the popup is not offered for it again.
    if (save) save->SetIsPlaying(false);
    if (continueBackgroundImage) {
        // The fade may outlast the menu, so its end handler holds a weak reference and checks it.
        // The popup's slide below does the same.
        engine::WeakRef<engine::GameObject> bg(&continueBackgroundImage->GetGameObject());
        tw::DoFade(*continueBackgroundImage, 0.f, 0.3f).SetUpdate(true).OnComplete([bg] {
            if (engine::GameObject* g = bg.Get()) g->SetActive(false);
        });
    }
    if (contituePopupRect) {
        engine::WeakRef<engine::GameObject> pop(&contituePopupRect->GetGameObject());
        tw::DoAnchorPos(*contituePopupRect, {0, -2500}, 0.3f)
            .SetEase(tw::Ease::InSine)
            .SetUpdate(true)
            .OnComplete([pop] {
                if (engine::GameObject* g = pop.Get()) g->SetActive(false);
            });
    }
    Select(playButton);
}

// The focus is set one frame after the window is activated. The window may be gone by then, hence
// the weak reference. Subscribing again matters because Close detaches the handlers.
void LobbyWindowBehavior::Open() {
    GetGameObject().SetActive(true);
    EasingManager::For(this).DoNextFrame([self = engine::WeakRef<LobbyWindowBehavior>(this)] {
        if (LobbyWindowBehavior* l = self.Get()) l->Select(l->playButton);
    });
    Subscribe();
}

void LobbyWindowBehavior::Close() {
    GetGameObject().SetActive(false);
    Unsubscribe();
}

// [SECTION] list windows

bool ItemListWindow::IsOpen() const { return GetGameObject().ActiveSelf(); }

// Called from the derived windows' Init. The Back action of keys and gamepad also ends up in this
// callback, since OnBack presses the button.
void ItemListWindow::BindBack(std::function<void()> onBack) {
    if (backButton && onBack) backButton->onClick.Subscribe(std::move(onBack));
}

// Items fill the grid row by row, two to a row, so up and down are two places away and left and
// right one. With five items, item 3 goes up to 1, left to 2 and right to 4, and down to the back
// button since there is no item 5. Left from item 2 leads to item 1, the end of the row above.
void ItemListWindow::LinkTwoColumns(const std::vector<engine::Button*>& items, engine::Button* back) {
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
        engine::Navigation nav;
        nav.mode = engine::Navigation::Mode::Explicit;
        // Gives null outside the list, which for up and left means no neighbour; down and right
        // replace it with the back button.
        auto at = [&](int k) -> engine::Selectable* {
            return k >= 0 && k < n ? static_cast<engine::Selectable*>(items[static_cast<size_t>(k)]) : nullptr;
        };
        nav.selectOnUp = at(i - 2);
        nav.selectOnDown = at(i + 2) ? at(i + 2) : back;
        nav.selectOnLeft = at(i - 1);
        nav.selectOnRight = at(i + 1) ? at(i + 1) : back;
        items[static_cast<size_t>(i)]->navigation = nav;
    }
    if (back) {
        engine::Navigation nav;
        nav.mode = engine::Navigation::Mode::Explicit;
        // From the back button, up returns to the last item, so the two are linked both ways. An
        // empty list leaves no neighbour.
        nav.selectOnUp = n > 0 ? items.back() : nullptr;
        back->navigation = nav;
    }
}

void ItemListWindow::Open() {
    GetGameObject().SetActive(true);
    EasingManager::For(this).DoNextFrame([self = engine::WeakRef<ItemListWindow>(this)] {
        ItemListWindow* w = self.Get();
        if (!w) return;
        // Asked for when the frame comes, not when Open is called, so it reflects the items that
        // exist then. An empty list focuses the back button.
        const std::vector<engine::Button*> buttons = w->ItemButtons();
        SelectNow(buttons.empty() ? static_cast<engine::Component*>(w->backButton) : buttons.front());
    });
    // Opening an already open window must not attach the handlers twice. The flag is set only once
    // a live service was found, so a later Open can still attach them.
    if (!subscribed) {
        input = HudInputTicket::Current();
        if (IInputManager* service = input.Live()) {
            service->onInputChanged.Subscribe(this, &ItemListWindow::OnInputChanged);
            if (InputAsset* asset = service->InputAsset()) asset->UI.Back.performed.Subscribe(this, &ItemListWindow::OnBack);
            subscribed = true;
        }
    }
}

void ItemListWindow::Close() {
    Unsubscribe();
    GetGameObject().SetActive(false);
}

void ItemListWindow::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    if (IInputManager* service = input.Live()) {
        service->onInputChanged.Unsubscribe(this, &ItemListWindow::OnInputChanged);
        if (InputAsset* asset = service->InputAsset()) asset->UI.Back.performed.Unsubscribe(this, &ItemListWindow::OnBack);
    }
}

// Takes the same way as the back button, so the callback from BindBack decides where the player
// goes.
void ItemListWindow::OnBack(const engine::InputActionContext&) {
    if (backButton && IsOpen()) backButton->Press();
}

namespace {
// The item's vertical centre in the scroll view's local space (the view's centre is 0), and the view's
// height.
float LocalY(engine::RectTransform& item, engine::RectTransform& view) {
    // Works through screen corners because item and view sit under different parents. Corners 0
    // and 2 are opposite, so their mean is the centre. Dividing by pixels per unit undoes the
    // canvas scale: a view 800 units high drawn over 400 pixels has scale 0.5, so an item 100
    // pixels above its centre gives 200.
    glm::vec2 a[4], b[4];
    item.GetScreenCorners(a);
    view.GetScreenCorners(b);
    const float itemY = (a[0].y + a[2].y) * 0.5f, viewY = (b[0].y + b[2].y) * 0.5f;
    const float scale = view.GetRect().height > 0 ? std::abs(b[2].y - b[0].y) / view.GetRect().height : 1.f;
    return scale > 0 ? (itemY - viewY) / scale : 0.f;
}
}  // namespace

void ItemListWindow::OnItemFocused(engine::RectTransform& item) {
    if (!scrollView || !scrollView->GetContent()) return;
    engine::RectTransform& view = engine::RectTransform::Of(scrollView->GetGameObject());
    const float H = view.GetRect().height, h = item.GetRect().height;
    const float y = LocalY(item, view);
    engine::RectTransform& content = *scrollView->GetContent();
    // Moves the list by one row when the focused item's centre lies outside the view. With a view
    // 600 high, a centre at -350 is below -300, so the content goes up by the item's height plus
    // kSpacing. A centre exactly on the edge counts as inside. One call moves one row, however far
    // off the item is.
    if (y > H / 2) content.SetAnchoredPosition(content.GetAnchoredPosition() - glm::vec2(0, h + kSpacing));
    else if (y < -H / 2) content.SetAnchoredPosition(content.GetAnchoredPosition() + glm::vec2(0, h + kSpacing));
}

// Focuses the first item whose centre is inside the view, so the list stays where the player
// scrolled it. If none is inside, or there is no scroll view, the first item is taken; with no
// items, the back button.
void ItemListWindow::SelectFirstVisible() {
    const std::vector<engine::Button*> buttons = ItemButtons();
    if (buttons.empty()) {
        SelectNow(backButton);
        return;
    }
    if (scrollView) {
        engine::RectTransform& view = engine::RectTransform::Of(scrollView->GetGameObject());
        const float H = view.GetRect().height;
        for (engine::Button* b : buttons) {
            const float y = LocalY(engine::RectTransform::Of(b->GetGameObject()), view);
            if (-H / 2 < y && y < H / 2) {
                SelectNow(b);
                return;
            }
        }
    }
    SelectNow(buttons.front());
}

// Other input changes keep the focus where it is.
void ItemListWindow::OnInputChanged(InputType previous, InputType) {
    if (previous == InputType::UIJoystick) SelectFirstVisible();
}

// [SECTION] characters

void CharacterItemBehavior::Init(int characterId, const CharacterData* characterData, const AbilitiesDatabase* abilities) {
    // An empty record pointer marks the first call. Later calls only swap the id and data, so the
    // handlers are not attached again.
    if (!characters) {
        if (ISaveManager* saves = GameController::SaveManager()) characters = saves->GetSave<CharactersSave>("Characters");
        // Without a save manager the item works on a record of its own, which nothing here stores.
        if (!characters) characters = std::make_shared<CharactersSave>();
        characters->Init();
        characters->onSelectedCharacterChanged.Subscribe(this, &CharacterItemBehavior::RedrawVisuals);
        gold = Gold();
        if (!gold) gold = std::make_shared<CurrencySave>();
        // This handler is not unsubscribed anywhere in the class, so it holds a weak reference and
        // does nothing once the item is gone.
        gold->onGoldAmountChanged.Subscribe([w = engine::WeakRef<CharacterItemBehavior>(this)](int32_t) {
            if (CharacterItemBehavior* i = w.Get()) i->RedrawButton();
        });
        if (upgradeButton) upgradeButton->onClick.Subscribe([this] { OnClick(); });
    }
    id = characterId;
    data = characterData;
    const bool hasAbility = data && data->HasStartingAbility();
    Show(startingAbilityObject, hasAbility);
    if (hasAbility && abilities && startingAbilityImage)
        if (auto a = abilities->GetAbility(static_cast<AbilityType>(data->StartingAbility())))
            startingAbilityImage->SetSprite(a->Icon());
    RedrawVisuals();
}

// Also runs when the selected character changes, on each item that follows the record. That is how
// the item chosen before gets its select button back.
void CharacterItemBehavior::RedrawVisuals() {
    if (!data) return;
    if (titleLabel) titleLabel->SetText(InLanguage(data->Name()));
    if (iconImage) iconImage->SetSprite(data->Icon());
    if (hpText) hpText->SetText(fmt::format("{}", data->BaseHP()));
    if (damageText) damageText->SetText(fmt::format("{}", data->BaseDamage()));
    RedrawButton();
}

// Three states: bought and chosen shows the selected text and cannot be pressed; bought but not
// chosen can be selected; not bought shows the price and can be pressed only when the gold
// suffices. Runs on each gold change as well, so a purchase elsewhere updates this button.
void CharacterItemBehavior::RedrawButton() {
    if (!data || !characters || !upgradeButton) return;
    auto* face = dynamic_cast<engine::UIImage*>(upgradeButton->GetTargetGraphic());
    if (characters->HasCharacterBeenBought(id)) {
        Show(costLabel, false);
        Show(buttonText, true);
        const bool chosen = characters->SelectedCharacterId() == id;
        upgradeButton->SetInteractable(!chosen);
        if (buttonText) buttonText->SetText(Tr(chosen ? "lobby.selected"_txt : "lobby.select"_txt));
        if (face) face->SetSprite(chosen ? selectedButtonSprite : enabledButtonSprite);
    } else {
        Show(costLabel, true);
        Show(buttonText, false);
        if (costLabel) costLabel->SetText(std::to_string(data->Cost()));
        const bool affordable = gold && gold->CanAfford(data->Cost());
        upgradeButton->SetInteractable(affordable);
        if (face) face->SetSprite(affordable ? enabledButtonSprite : disabledButtonSprite);
    }
}

void CharacterItemBehavior::OnClick() {
    if (!data || !characters) return;
    // Buying also selects: a new character is paid for, added and then chosen by the same click.
    // If the payment fails, nothing changes.
    if (!characters->HasCharacterBeenBought(id)) {
        if (!gold || !gold->TryWithdraw(data->Cost())) return;  // paid first, granted after
        characters->AddBoughtCharacter(id);
    }
    characters->SetSelectedCharacterId(id);
    SelectNow(upgradeButton);
}

void CharacterItemBehavior::Select() { SelectNow(upgradeButton); }
void CharacterItemBehavior::Unselect() { selected = false; }

// Compares the event system's selection with the last frame's state, so the callback runs once
// when the focus arrives and not on each frame it stays. The window uses it to scroll the item
// into view.
void CharacterItemBehavior::Update() {
    const bool now = IsCurrentSelection(upgradeButton);
    if (now && !selected) {
        selected = true;
        if (onNavigationSelected) onNavigationSelected(*this);
    } else if (!now) {
        selected = false;
    }
}

void CharacterItemBehavior::Clear() {
    // This handler is bound to the item by plain pointer, so it has to be removed, and before the
    // record pointer is dropped.
    if (characters) characters->onSelectedCharacterChanged.Unsubscribe(this, &CharacterItemBehavior::RedrawVisuals);
    characters.reset();
    gold.reset();  // its handler checks this item, which is gone
}

void CharactersWindowBehavior::Init(std::function<void()> onBack) {
    BindBack(std::move(onBack));
    if (database && itemsParent && itemPrefab)
        for (int i = 0; i < database->CharactersCount(); ++i) {
            // itemPrefab is called as a factory that puts the new item under the given parent. It
            // may return null, and that character is then left out of the list.
            CharacterItemBehavior* item = itemPrefab(*itemsParent);
            if (!item) continue;
            item->Init(i, database->GetCharacterData(i), abilitiesDatabase.get());
            item->onNavigationSelected = [this](CharacterItemBehavior& it) {
                if (it.rect) OnItemFocused(*it.rect);
            };
            items.push_back(item);
        }
    // Needs the finished list, as each button is linked to its neighbours.
    LinkTwoColumns(ItemButtons(), backButton);
}

std::vector<engine::Button*> CharactersWindowBehavior::ItemButtons() const { return UpgradeButtons(items); }

void CharactersWindowBehavior::Clear() { ClearItems(items); }

// [SECTION] upgrades

void UpgradeItemBehavior::Init(const UpgradeData* upgrade, int level) {
    // As in the characters list, the empty pointer marks the first call, so the handlers are
    // attached once.
    if (!gold) {
        gold = Gold();
        if (!gold) gold = std::make_shared<CurrencySave>();
        gold->onGoldAmountChanged.Subscribe([w = engine::WeakRef<UpgradeItemBehavior>(this)](int32_t) {
            if (UpgradeItemBehavior* i = w.Get()) i->RedrawButton();
        });
        if (upgradeButton) upgradeButton->onClick.Subscribe([this] { OnClick(); });
    }
    data = upgrade;
    // The index of the next level to buy, not of the last one bought; a negative one is raised to
    // 0.
    levelId = std::max(0, level);
    RedrawVisuals();
}

void UpgradeItemBehavior::RedrawVisuals() {
    if (!data) return;
    if (levelLabel)
        levelLabel->SetText(levelId < data->LevelsCount() - 1 ? TrFormat("lobby.level"_txt, levelId + 1)
                                                              : Tr("lobby.max_level"_txt));
    if (titleLabel) titleLabel->SetText(InLanguage(data->Title()));
    if (iconImage) iconImage->SetSprite(data->Icon());
    RedrawButton();
}

// While levelId is below the level count there is a level to buy, and its price decides whether
// the button can be pressed. With five levels, ids 0 to 4 show a price and id 5 shows the upgraded
// label with the button disabled.
void UpgradeItemBehavior::RedrawButton() {
    if (!data || !upgradeButton) return;
    auto* face = dynamic_cast<engine::UIImage*>(upgradeButton->GetTargetGraphic());
    if (levelId < data->LevelsCount()) {
        const UpgradeLevel* level = data->GetLevel(levelId);
        const int cost = level ? level->Cost() : 0;
        Show(costLabel, true);
        if (costLabel) costLabel->SetText(std::to_string(cost));
        Show(upgradedLabel, false);
        const bool affordable = gold && gold->CanAfford(cost);
        upgradeButton->SetInteractable(affordable);
        if (face) face->SetSprite(affordable ? enabledButtonSprite : disabledButtonSprite);
    } else {
        Show(costLabel, false);
        Show(upgradedLabel, true);
        upgradeButton->SetInteractable(false);
        if (face) face->SetSprite(disabledButtonSprite);
    }
}

void UpgradeItemBehavior::OnClick() {
    if (!data || levelId >= data->LevelsCount()) return;
    const UpgradeLevel* level = data->GetLevel(levelId);
    // Stops before anything is raised if the level is missing or the gold does not suffice.
    if (!level || !gold || !gold->TryWithdraw(level->Cost())) return;  // paid first, granted after
    if (UpgradesManager* m = GameController::UpgradesManager() ? GameController::UpgradesManager() : UpgradesManager::Instance())
        m->IncrementUpgradeLevel(data->GetUpgradeType());
    else
        Log::Warning("Upgrades: no upgrades service; the level bought lives only in this window");
    // Raised before the redraw, so the button shows the price of the level after the one just
    // bought.
    ++levelId;
    RedrawVisuals();
    SelectNow(upgradeButton);
}

void UpgradeItemBehavior::Select() { SelectNow(upgradeButton); }
void UpgradeItemBehavior::Unselect() { selected = false; }

// Reports the focus once on arrival, as the character items do.
void UpgradeItemBehavior::Update() {
    const bool now = IsCurrentSelection(upgradeButton);
    if (now && !selected) {
        selected = true;
        if (onNavigationSelected) onNavigationSelected(*this);
    } else if (!now) {
        selected = false;
    }
}

// Dropping the pointer is enough: the gold handler checks its weak reference, and RedrawButton
// accepts a missing record.
void UpgradeItemBehavior::Clear() { gold.reset(); }

void UpgradesWindowBehavior::Init(std::function<void()> onBack) {
    BindBack(std::move(onBack));
    UpgradesManager* manager = GameController::UpgradesManager() ? GameController::UpgradesManager() : UpgradesManager::Instance();
    if (database && itemsParent && itemPrefab)
        for (int i = 0; i < database->UpgradesCount(); ++i) {
            const UpgradeData* data = database->GetUpgrade(i);
            // Missing entries are skipped, so an item's place in the list need not match its index
            // in the database.
            if (!data) continue;
            UpgradeItemBehavior* item = itemPrefab(*itemsParent);
            if (!item) continue;
            // The stored level is that of the last purchase, and the item wants the next one: a
            // stored 2 gives 3. Without a manager, -1 gives 0, the first level.
            const int saved = manager ? manager->GetUpgradeLevel(data->GetUpgradeType()) : -1;
            item->Init(data, saved + 1);
            item->onNavigationSelected = [this](UpgradeItemBehavior& it) {
                if (it.rect) OnItemFocused(*it.rect);
            };
            items.push_back(item);
        }
    LinkTwoColumns(ItemButtons(), backButton);
}

std::vector<engine::Button*> UpgradesWindowBehavior::ItemButtons() const { return UpgradeButtons(items); }

void UpgradesWindowBehavior::Clear() { ClearItems(items); }

// [SECTION] settings

void SettingsWindowBehavior::Init(std::function<void()> onBack) {
    if (backButton && onBack) backButton->onClick.Subscribe(std::move(onBack));
    Show(exitButton, false);
    if (exitButton) exitButton->onClick.Subscribe([this] { OnExitButtonClicked(); });
    // The toggle handlers are attached before SyncToggles at the end, so that first sync already
    // passes through them. They look the service up at each change and capture nothing of this
    // window.
    if (soundToggle)
        soundToggle->onChanged.Subscribe([](bool on) {
            if (IAudioManager* a = GameController::AudioManager()) a->SetSoundVolume(on ? 1.f : 0.f);
        });
    if (musicToggle)
        musicToggle->onChanged.Subscribe([](bool on) {
            if (IAudioManager* a = GameController::AudioManager()) a->SetMusicVolume(on ? 1.f : 0.f);
        });
    if (vibrationToggle)
        vibrationToggle->onChanged.Subscribe([](bool on) {
            if (IVibrationManager* v = GameController::VibrationManager()) v->SetIsVibrationEnabled(on);
        });
    // The menu starts after the run's services have their stored values.
    SyncToggles();
}

// Sets the toggles from the services: a volume other than 0 counts as on. A missing service leaves
// its toggles as they are.
void SettingsWindowBehavior::SyncToggles() {
    if (IAudioManager* a = GameController::AudioManager()) {
        if (soundToggle) soundToggle->SetToggle(a->SoundVolume() != 0);
        if (musicToggle) musicToggle->SetToggle(a->MusicVolume() != 0);
    }
    if (IVibrationManager* v = GameController::VibrationManager())
        if (vibrationToggle) vibrationToggle->SetToggle(v->IsVibrationEnabled());
}

void SettingsWindowBehavior::Open() {
    GetGameObject().SetActive(true);
    // Read again on each opening, since the values may have changed while the window was closed.
    SyncToggles();
    // Focus and the Back handler both wait for the next frame, so Back is heard only from then on.
    // The weak reference covers a window destroyed in between.
    EasingManager::For(this).DoNextFrame([self = engine::WeakRef<SettingsWindowBehavior>(this)] {
        SettingsWindowBehavior* w = self.Get();
        if (!w) return;
        if (w->soundToggle) w->soundToggle->Select();
        if (!w->subscribed) {
            w->input = HudInputTicket::Current();
            if (InputAsset* asset = Asset(w->input)) {
                asset->UI.Back.performed.Subscribe(w, &SettingsWindowBehavior::OnBack);
                w->subscribed = true;
            }
        }
    });
}

void SettingsWindowBehavior::Close() {
    GetGameObject().SetActive(false);
    Unsubscribe();
}

void SettingsWindowBehavior::Unsubscribe() {
    if (!subscribed) return;
    // Cleared even when the service has ended, so that the next Open can attach to a new one.
    subscribed = false;
    if (InputAsset* asset = Asset(input)) asset->UI.Back.performed.Unsubscribe(this, &SettingsWindowBehavior::OnBack);
}

void SettingsWindowBehavior::OnBack(const engine::InputActionContext&) {
    if (backButton && GetGameObject().ActiveSelf()) backButton->Press();
}

void SettingsWindowBehavior::OnExitButtonClicked() { engine::Engine::Get().RequestQuit(); }

// [SECTION] the menu screen

void MainMenuScreenBehavior::Start() {
    // Builds the back callback for any window type that has Close. The window pointer is captured
    // by value, because the parameter itself is gone when the callback runs.
    auto backToLobby = [this](auto* window) {
        return [this, window] {
            if (window) window->Close();
            if (lobbyWindow) lobbyWindow->Open();
        };
    };
    if (lobbyWindow)
        lobbyWindow->Init(
            [this] {
                // Closing first detaches the lobby's input handlers before the next window
                // attaches its own.
                lobbyWindow->Close();
                if (upgradesWindow) upgradesWindow->Open();
            },
            [this] {
                lobbyWindow->Close();
                if (settingsWindow) settingsWindow->Open();
            },
            [this] {
                lobbyWindow->Close();
                if (charactersWindow) charactersWindow->Open();
            });
    if (upgradesWindow) upgradesWindow->Init(backToLobby(upgradesWindow));
    if (settingsWindow) settingsWindow->Init(backToLobby(settingsWindow));
    if (charactersWindow) charactersWindow->Init(backToLobby(charactersWindow));
}

// The character items are bound to their save record by plain pointer, and the record may outlive
// the menu, so they have to let go here.
void MainMenuScreenBehavior::OnDestroy() {
    if (charactersWindow) charactersWindow->Clear();
    if (upgradesWindow) upgradesWindow->Clear();
}

}  // namespace nf
