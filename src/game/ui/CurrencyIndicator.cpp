/*
 * Keeps a currency label and its icon laid out as one group while the amount changes. Awake
 * measures the authored gap, Start shows the record's current amount and subscribes SetAmount, and
 * each change then resizes the label and repositions both parts. That order matters, because the
 * first layout overwrites the positions the gap is measured from.
 */
#include "game/ui/CurrencyIndicator.h"

#include "game/flow/GameController.h"
#include "game/save/CurrencySave.h"
#include "game/save/ISaveManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace nf {

CurrencyScreenIncicatorBehavior::CurrencyScreenIncicatorBehavior(std::string id, engine::UIText* l, engine::UIImage* i,
                                                                 AligmentType a)
    : currencyID(std::move(id)), label(l), icon(i), aligment(a) {}

void CurrencyScreenIncicatorBehavior::Awake() {
    auto* l = static_cast<engine::UIText*>(label.Get());
    auto* i = static_cast<engine::UIImage*>(icon.Get());
    if (l && i) {
        engine::RectTransform& lr = l->GetRectTransform();
        engine::RectTransform& ir = i->GetRectTransform();
        // Label's left edge minus icon's right edge, taking positions as centres: a label at 60,
        // 40 wide, and an icon at 15, 30 wide, give 40 - 30 = 10.
        spacing = (lr.GetAnchoredPosition().x - lr.GetWidth() / 2) - (ir.GetAnchoredPosition().x + ir.GetWidth() / 2);
    }
}

void CurrencyScreenIncicatorBehavior::Start() {
    ISaveManager* saves = GameController::SaveManager();
    if (!saves) {
        engine::Log::Warning("currency indicator \"{}\": no save service, nothing to show", currencyID);
        return;
    }
    currency = saves->GetSave<CurrencySave>(currencyID);
    if (!currency) return;
    // Shown directly, since the subscription only reports later changes.
    SetAmount(currency->Amount());
    currency->onGoldAmountChanged.Subscribe(this, &CurrencyScreenIncicatorBehavior::SetAmount);
}

void CurrencyScreenIncicatorBehavior::OnDestroy() {
    // The record is null when Start returned early, and then there is nothing to unsubscribe.
    if (currency) currency->onGoldAmountChanged.Unsubscribe(this, &CurrencyScreenIncicatorBehavior::SetAmount);
    currency.reset();
}

void CurrencyScreenIncicatorBehavior::SetAmount(int amount) {
    if (auto* l = static_cast<engine::UIText*>(label.Get())) l->SetText(std::to_string(amount));
    RecalculatePositions();
}

void CurrencyScreenIncicatorBehavior::RecalculatePositions() {
    auto* l = static_cast<engine::UIText*>(label.Get());
    if (!l) return;
    engine::RectTransform& lr = l->GetRectTransform();
    const float w = l->GetPreferredWidth();
    lr.SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, w);
    auto* i = static_cast<engine::UIImage*>(icon.Get());
    const float iw = i ? i->GetRectTransform().GetWidth() : 0.f;
    float labelX = 0, iconX = 0;
    // Puts the group's left edge, middle or right edge at x = 0. With label 40, icon 30 and
    // spacing 10, Left gives icon 15, label 60; Center icon -25, label 20; Right icon -65, label
    // -20.
    switch (aligment) {
        case AligmentType::Left: iconX = iw / 2; labelX = iw + spacing + w / 2; break;
        case AligmentType::Center: labelX = (iw + spacing) / 2; iconX = iw / 2 - (w + iw + spacing) / 2; break;
        case AligmentType::Right: labelX = -w / 2; iconX = -w - spacing - iw / 2; break;
    }
    lr.SetAnchoredPosition({labelX, lr.GetAnchoredPosition().y});
    if (i) {
        engine::RectTransform& ir = i->GetRectTransform();
        ir.SetAnchoredPosition({iconX, ir.GetAnchoredPosition().y});
    }
}

}  // namespace nf
