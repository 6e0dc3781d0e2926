#pragma once
// CurrencySave (key: the currency's id, "gold"): the amount of one currency, never negative through its
// operations. Listeners get the new amount after every change. A negative deposit is ignored (it would
// be a withdrawal that bypasses the clamp).
#include <algorithm>
#include <cstdint>

#include "game/save/ISave.h"
#include "platform/core/Event.h"

namespace nf {

class CurrencySave : public SaveRecord<CurrencySave> {
public:
    template <class V>
    void Describe(V& v) {
        v("amount", amount);
    }

    int32_t Amount() const { return amount; }

    void Deposit(int32_t depositedAmount) {
        if (depositedAmount < 0) return;
        const int64_t sum = int64_t(amount) + depositedAmount;
        amount = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
        onGoldAmountChanged.Invoke(amount);
    }
    void Withdraw(int32_t withdrawnAmount) {
        amount = static_cast<int32_t>(std::max<int64_t>(0, int64_t(amount) - withdrawnAmount));
        onGoldAmountChanged.Invoke(amount);
    }
    bool TryWithdraw(int32_t withdrawnAmount) {
        if (amount < withdrawnAmount) return false;
        amount = static_cast<int32_t>(std::max<int64_t>(0, int64_t(amount) - withdrawnAmount));
        onGoldAmountChanged.Invoke(amount);
        return true;
    }
    bool CanAfford(int32_t requiredAmount) const { return amount >= requiredAmount; }

    engine::Event<int32_t> onGoldAmountChanged;

    int32_t amount = 0;
};

}  // namespace nf
