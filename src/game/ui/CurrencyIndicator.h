#pragma once
// CurrencyScreenIncicatorBehavior: an icon-and-number label that always shows one currency's amount.
//
// Before its first frame it fetches the currency's record (CurrencySave under currencyID, e.g. "gold")
// from the save service, shows the amount and follows every later change (onGoldAmountChanged); its
// destruction hook unsubscribes, so the long-lived record never calls into a destroyed label. Without a
// save service it shows nothing and logs a warning once.
// SetAmount(n) writes the number and lays the pair out as the game's number labels do: the label gets its
// preferred width W, the icon (width I) stays left of it at the spacing measured from the authored layout
// at creation; Left: icon x = I/2, label x = I + spacing + W/2; Center: label x = (I + spacing)/2, icon x =
// I/2 - (W + I + spacing)/2; Right: label x = -W/2, icon x = -W - spacing - I/2. Only x positions change.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {
class UIText;
class UIImage;
}  // namespace engine

namespace nf {

class CurrencySave;

enum class AligmentType { Left = 0, Center = 1, Right = 2 };

class CurrencyScreenIncicatorBehavior final : public engine::Component {
public:
    CurrencyScreenIncicatorBehavior(std::string currencyID, engine::UIText* label, engine::UIImage* icon,
                                    AligmentType aligment = AligmentType::Left);

    const std::shared_ptr<CurrencySave>& Currency() const { return currency; }
    void SetAmount(int amount);
    float Spacing() const { return spacing; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RecalculatePositions();
    std::string currencyID;
    engine::WeakRef<engine::Component> label, icon;
    AligmentType aligment;
    float spacing = 0.f;
    std::shared_ptr<CurrencySave> currency;
};

}  // namespace nf
