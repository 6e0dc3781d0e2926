/*
 * Fills a reusable ability card from an AbilityData record and passes its button press to a
 * callback. Awake stores the stripe's authored position and hooks the button, while Init supplies
 * the callback and SetData the record; a press does nothing until both are present. SetData works
 * out the badge and evolution block from the record, the saved level and the stage's
 * AbilityManager. Show can run repeatedly because it starts from the stored position.
 */
#include "game/ui/AbilityCard.h"

#include <fmt/format.h>

#include "game/abilities/AbilityData.h"
#include "game/abilities/AbilityManager.h"
#include "game/shell/AdShow.h"
#include "game/shell/Texts.h"
#include "game/ui/AbilitiesWindow.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

void SetAbilityIcon(engine::UIImage& image, const std::string& icon) {
    if (icon.empty()) image.SetSprite(std::shared_ptr<const engine::Sprite>());
    else image.SetSprite(icon);
}

engine::Selectable* AbilityCardBehavior::Selectable() const { return button; }

void AbilityCardBehavior::Awake() {
    if (shineRect) shineStartPosition = shineRect->GetAnchoredPosition();
    if (button) button->onClick.Subscribe(this, &AbilityCardBehavior::OnAbilitySelected);
}

void AbilityCardBehavior::OnDestroy() { shine.Kill(); }

void AbilityCardBehavior::Init(std::function<void(AbilityData*)> onSelected) {
    onAbilitySelected = std::move(onSelected);
}

void AbilityCardBehavior::SetData(AbilityData* abilityData, int level) {
    data = abilityData;
    // A null record leaves the previous texts and icons in place, but a press is then ignored.
    if (!data) return;
    if (abilityIcon) SetAbilityIcon(*abilityIcon, data->icon);
    if (titleText) titleText->SetText(AdShow::AdFanYi(data->titleCh, data->title));
    if (descriptionText) descriptionText->SetText(AdShow::AdFanYi(data->descriptionCh, data->description));

    engine::Color badge = levelBackgroundColor;
    std::string badgeText;
    // The order matters: an evolution keeps its own badge even when its level is -1.
    if (data->isEvolution) {
        badge = levelBackgroundEvoColor;
        badgeText = Tr("card.evolution"_txt);
    } else if (level < 0 || data->isEndgameAbility) {
        badge = levelBackgroundNewColor;
        badgeText = Tr("card.new"_txt);
    } else {
        // The saved index is zero-based and the card offers the next level, so index 0 reads as
        // level 2.
        badgeText = TrFormat("xp.level"_txt, level + 2);
    }
    if (levelBackgroundImage) levelBackgroundImage->SetColor(badge);
    if (levelText) levelText->SetText(std::move(badgeText));
    if (iconBackgroundImage)
        iconBackgroundImage->SetColor(data->isEvolution ? iconBackgroundEvoColor : iconBackgroundColor);

    AbilityManager* manager = StageAbilityManager();
    AbilityType other = data->type;
    std::shared_ptr<AbilityData> partner;
    // HasObtainableEvolution puts the partner's type into other. Without a manager or a match,
    // partner stays null and the block below is hidden.
    if (manager && manager->HasObtainableEvolution(data->type, other)) partner = manager->GetAbilityData(other);
    if (evolutionBlock) evolutionBlock->SetActive(partner != nullptr);
    if (partner && evolutionIcon) SetAbilityIcon(*evolutionIcon, partner->icon);
}

void AbilityCardBehavior::Show(float delay) {
    if (!shineRect) return;
    // A sweep still running would overwrite the position reset on the next line.
    shine.Kill();
    shineRect->SetAnchoredPosition(shineStartPosition);
    shine = tw::DoAnchorPos(*shineRect, {-shineStartPosition.x, shineStartPosition.y}, kShineDuration)
                .SetDelay(delay)
                .SetUpdate(true);
}

void AbilityCardBehavior::OnAbilitySelected() {
    if (onAbilitySelected && data) onAbilitySelected(data);
}

}  // namespace nf
