/*
 * Runs the ability choice window and the rows of indicators for acquired abilities. SetData fills
 * pooled cards, then Show requests a pause, slides the panel in and starts the cards; a picked
 * card goes through OnAbilitySelected to the ability manager and on to Hide, which takes the cards
 * back and releases the pause once the slide ends. The open and closing flags guard that cycle,
 * and delayed callbacks hold weak references because the window may be destroyed first. The
 * indicator lists build their slots once and refill them from the manager at each Refresh.
 */
#include "game/ui/AbilitiesWindow.h"

#include <string>

#include "game/abilities/AbilityData.h"
#include "game/abilities/AbilityManager.h"
#include "game/services/EasingManager.h"
#include "game/ui/AbilityCard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

AbilityManager* StageAbilityManager() {
    return engine::FindObjectOfType<AbilityManager>();  // a stage has one
}

// [SECTION] window

void AbilitiesWindowBehavior::Init() {
    // SetData and Show both call this, so either may come first. A second run would record the
    // hidden position as the panel's resting place.
    if (initialised) return;
    initialised = true;
    if (abilityCardPrefab)
        cardsPool = std::make_unique<PoolComponent<AbilityCardBehavior>>(
            *abilityCardPrefab, kPreparedCards, abilitiesHolder ? &abilitiesHolder->GetTransform() : nullptr);
    else
        engine::Log::Error("AbilitiesWindow: no card template; offers cannot be shown");
    if (panelRect) {
        // The authored position is saved as the slide-in target before the panel is moved to its
        // hidden place.
        panelPosition = panelRect->GetAnchoredPosition();
        panelRect->SetAnchoredPosition(panelHiddenPosition);
    }
}

// Deactivates the cards without destroying them; they belong to the pool, and the list only
// borrows pointers.
void AbilitiesWindowBehavior::TakeBackCards() {
    for (AbilityCardBehavior* c : cards) c->GetGameObject().SetActive(false);
    cards.clear();
}

// Call this before Show, which starts only the cards already in the list. Null abilities are
// skipped, so a card's index can differ from its index in the offer.
void AbilitiesWindowBehavior::SetData(const AbilityList& abilities) {
    Init();
    TakeBackCards();
    if (!cardsPool) return;
    AbilityManager* manager = StageAbilityManager();
    for (AbilityData* ability : abilities) {
        if (!ability) continue;
        AbilityCardBehavior* card = cardsPool->GetEntity();
        if (!card) continue;
        engine::Transform& t = card->GetTransform();
        // A reused card keeps its old place among its siblings, so each is moved to the end to
        // make the display order follow the offer. Rotation, scale and position are reset for the
        // same reason.
        t.SetAsLastSibling();
        t.SetLocalRotation(0);
        t.SetLocalScale({1, 1, 1});
        engine::RectTransform::Of(card->GetGameObject()).SetAnchoredPosition({0, 0});
        card->Init([self = engine::WeakRef<AbilitiesWindowBehavior>(this)](AbilityData* a) {
            if (AbilitiesWindowBehavior* w = self.Get()) w->OnAbilitySelected(a);
        });
        // Without a manager the level is passed as -1.
        card->SetData(ability, manager ? manager->GetAbilityLevel(ability->type) : -1);
        cards.push_back(card);
    }
}

void AbilitiesWindowBehavior::Show(bool isLevelUp) {
    Init();
    // A pause still held from an earlier Show is kept, so repeated calls do not stack requests.
    if (!pause) pause = engine::PauseService::Request(&GetGameObject(), "ability window");
    open = true;
    closing = false;
    GetGameObject().SetActive(true);
    if (levelUpTextObject) levelUpTextObject->SetActive(isLevelUp);
    if (weaponSelectTextObject) weaponSelectTextObject->SetActive(!isLevelUp);

    panelCoroutine.Kill();
    if (panelRect)
        panelCoroutine =
            tw::DoAnchorPos(*panelRect, panelPosition, kSlideDuration).SetEase(tw::Ease::OutSine).SetUpdate(true);
    // The delay grows with the index: the third card gets kFirstCardShine + 2 x kCardShineStep.
    for (size_t i = 0; i < cards.size(); ++i)
        cards[i]->Show(kFirstCardShine + kCardShineStep * static_cast<float>(i));

    // By the next frame the window may be gone, closed or closing, so all three are checked before
    // any card is linked or selected.
    EasingManager::For(this).DoNextFrame([self = engine::WeakRef<AbilitiesWindowBehavior>(this)] {
        AbilitiesWindowBehavior* w = self.Get();
        if (!w || !w->open || w->closing) return;
        w->LinkCards();
        w->SelectFirstCard();
    });

    // The flag is set only when a live service was found, so a later Show tries again, and
    // repeated calls do not subscribe twice.
    if (!subscribed) {
        input = HudInputTicket::Current();
        if (IInputManager* service = input.Live()) {
            service->onInputChanged.Subscribe(this, &AbilitiesWindowBehavior::OnInputChanged);
            subscribed = true;
        }
    }
}

// Links run up and down without wrapping: with three cards, the first has no up link and the last
// no down link. A neighbour without a selectable leaves that link null.
void AbilitiesWindowBehavior::LinkCards() {
    for (size_t i = 0; i < cards.size(); ++i) {
        engine::Selectable* s = cards[i]->Selectable();
        if (!s) continue;
        engine::Navigation nav;
        nav.mode = engine::Navigation::Mode::Explicit;
        if (i > 0) nav.selectOnUp = cards[i - 1]->Selectable();
        if (i + 1 < cards.size()) nav.selectOnDown = cards[i + 1]->Selectable();
        s->navigation = nav;
    }
}

void AbilitiesWindowBehavior::SelectFirstCard() {
    if (cards.empty() || !cards.front()->Selectable()) return;
    if (engine::EventSystem* es = engine::EventSystem::Current())
        es->SetSelectedGameObject(&cards.front()->Selectable()->GetGameObject());
}

void AbilitiesWindowBehavior::OnInputChanged(InputType previous, InputType) {
    // Only a change away from UIJoystick selects a card; a change between other input types leaves
    // the selection alone.
    if (previous == InputType::UIJoystick && open && !closing) SelectFirstCard();
}

void AbilitiesWindowBehavior::OnAbilitySelected(AbilityData* ability) {
    // The closing check matters during the slide-out, when the cards are still active and could be
    // picked again.
    if (!open || closing || !ability) return;  // one choice per offer
    if (AbilityManager* manager = StageAbilityManager()) manager->ChooseAbility(*ability);
    else engine::Log::Warning("AbilitiesWindow: no ability manager; the choice of {} is lost", ability->title);
    Hide();
}

void AbilitiesWindowBehavior::Hide() {
    if (!open || closing) return;
    // Set before the event below, so a listener that calls Hide returns at once.
    closing = true;
    onPanelStartedClosing.Invoke();
    panelCoroutine.Kill();
    Unsubscribe();
    engine::WeakRef<AbilitiesWindowBehavior> self(this);
    // Shared by the animated and the immediate path. The flags are reset and the pause released
    // before onPanelClosed, so a listener may open the window again without this code undoing it.
    auto finish = [self] {
        AbilitiesWindowBehavior* w = self.Get();
        if (!w) return;
        w->TakeBackCards();
        w->open = false;
        w->closing = false;
        w->GetGameObject().SetActive(false);
        engine::PauseService::Release(w->pause);
        w->onPanelClosed.Invoke();
    };
    if (panelRect)
        panelCoroutine = tw::DoAnchorPos(*panelRect, panelHiddenPosition, kSlideDuration)
                             .SetEase(tw::Ease::InSine)
                             .SetUpdate(true)
                             .OnComplete(finish);
    else
        finish();
}

// Safe to repeat: Hide and OnDestroy both call it, and the flag makes the second call do nothing.
void AbilitiesWindowBehavior::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    if (IInputManager* service = input.Live())
        service->onInputChanged.Unsubscribe(this, &AbilitiesWindowBehavior::OnInputChanged);
}

// Destruction can interrupt an open window, so the pause is released here without waiting for the
// slide. The borrowed card pointers are dropped before their pool is destroyed.
void AbilitiesWindowBehavior::OnDestroy() {
    Unsubscribe();
    panelCoroutine.Kill();
    engine::PauseService::Release(pause);
    cards.clear();
    if (cardsPool) cardsPool->Destroy();
}

// [SECTION] indicators

void AbilityIndicatorBehavior::Show(const std::string& icon, int level, bool showLevel) {
    GetGameObject().SetActive(true);
    if (iconImage) {
        SetAbilityIcon(*iconImage, icon);
        engine::Color c = iconImage->GetColor();
        c.a = 1;
        iconImage->SetColor(c);
    }
    // Levels count from 0 in the data and from 1 on screen, so level 0 reads "1".
    if (levelText) levelText->SetText(showLevel ? std::to_string(level + 1) : std::string());
}

// An empty slot stays active but has no sprite, zero alpha and no text; the other overload
// restores the alpha.
void AbilityIndicatorBehavior::Show() {
    GetGameObject().SetActive(true);
    if (iconImage) {
        iconImage->SetSprite(std::shared_ptr<const engine::Sprite>());
        engine::Color c = iconImage->GetColor();
        c.a = 0;
        iconImage->SetColor(c);
    }
    if (levelText) levelText->SetText({});
}

void AbilityIndicatorBehavior::Hide() { GetGameObject().SetActive(false); }

void AbilitiesIndicatorsListBehavior::Awake() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
}

void AbilitiesIndicatorsListBehavior::Start() { Init(); }

void AbilitiesIndicatorsListBehavior::Init() {
    if (initialised) return;
    AbilityManager* manager = StageAbilityManager();
    if (!manager) return;  // tried again at the next Refresh
    // Set before the template check, so a missing template is reported once and the list stays
    // empty.
    initialised = true;
    const int capacity = isActiveaAbilities ? manager->ActiveAbilitiesCapacity() : manager->PassiveAbilitiesCapacity();
    if (!abilityIndicatorPrefab) {
        engine::Log::Error("AbilitiesIndicatorsList: no indicator template");
        return;
    }
    for (int i = 0; i < capacity; ++i) {
        engine::GameObject* go = engine::Instantiate(*abilityIndicatorPrefab, &GetTransform());
        auto* indicator = go ? go->GetComponent<AbilityIndicatorBehavior>() : nullptr;
        if (!indicator) {
            engine::Log::Error("AbilitiesIndicatorsList: the indicator template has no AbilityIndicatorBehavior");
            engine::Destroy(go);
            return;
        }
        go->GetTransform().SetLocalScale({1, 1, 1});
        go->GetTransform().SetLocalRotation(0);
        indicators.push_back(indicator);
    }
}

// Capacity is read again each time, while the number of indicators is fixed by Init. With 6 built,
// a capacity of 4 and 2 matching abilities, slots 0-1 are filled, 2-3 shown empty and 4-5 hidden.
void AbilitiesIndicatorsListBehavior::Refresh() {
    Init();
    AbilityManager* manager = StageAbilityManager();
    if (!manager) return;
    const int capacity = isActiveaAbilities ? manager->ActiveAbilitiesCapacity() : manager->PassiveAbilitiesCapacity();
    size_t slot = 0;
    for (AbilityType type : manager->AquiredAbilityTypesNow()) {
        std::shared_ptr<AbilityData> data = manager->GetAbilityData(type);
        if (!data || data->isActiveAbility != isActiveaAbilities) continue;
        if (slot >= indicators.size() || static_cast<int>(slot) >= capacity) break;
        // Evolutions are shown without a level number.
        indicators[slot++]->Show(data->icon, manager->GetAbilityLevel(type), !data->isEvolution);
    }
    for (; slot < indicators.size(); ++slot) {
        if (static_cast<int>(slot) < capacity) indicators[slot]->Show();
        else indicators[slot]->Hide();
    }
}

// This only fades the list in; its contents are those of the last Refresh.
void AbilitiesIndicatorsListBehavior::Show() {
    GetGameObject().SetActive(true);
    alphaCoroutine.Kill();
    if (canvasGroup) alphaCoroutine = tw::DoFade(*canvasGroup, 1, kFadeDuration).SetUpdate(true);
}

void AbilitiesIndicatorsListBehavior::Hide() {
    // The running fade is stopped first, so a fade-in and a fade-out do not both drive the alpha.
    alphaCoroutine.Kill();
    if (!canvasGroup) {
        GetGameObject().SetActive(false);
        return;
    }
    // The object is switched off only after the fade, through a weak reference in case it is
    // destroyed meanwhile.
    engine::WeakRef<engine::GameObject> go(&GetGameObject());
    alphaCoroutine = tw::DoFade(*canvasGroup, 0, kFadeDuration).SetUpdate(true).OnComplete([go] {
        if (engine::GameObject* g = go.Get()) g->SetActive(false);
    });
}

void AbilitiesIndicatorsListBehavior::OnDestroy() { alphaCoroutine.Kill(); }

}  // namespace nf
