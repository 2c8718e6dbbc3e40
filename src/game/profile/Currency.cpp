/*
 * Changes the balances with saturating arithmetic, so a sum stops at the 32-bit limits instead of
 * wrapping. Coins earned in a level gather in _softTmp until they are banked or cleared.
 */
#include "game/profile/Currency.h"

#include "game/profile/Saturate.h"

namespace game {

void Currency::AddCurrency(std::int32_t amount, CurrencyType type) {
    if (type == CurrencyType::SoftCoin)
        _soft = SaturatingAdd(_soft, amount);
    else if (type == CurrencyType::HardCoin)
        _hard = SaturatingAdd(_hard, amount);
}

void Currency::MinusCurrency(std::int32_t amount, CurrencyType type) {
    if (type == CurrencyType::SoftCoin)
        _soft = SaturatingSub(_soft, amount);
    else if (type == CurrencyType::HardCoin)
        _hard = SaturatingSub(_hard, amount);
}

void Currency::AddTMPCurrency(std::int32_t amount) { _softTmp = SaturatingAdd(_softTmp, amount); }

void Currency::ClearTMPCurrency() { _softTmp = 0; }

std::int32_t Currency::BankTMPCurrency() {
    const std::int32_t moved = _softTmp;
    // The result is the amount taken out of _softTmp, even when _soft stops at its limit.
    _soft = SaturatingAdd(_soft, moved);
    _softTmp = 0;
    return moved;
}

void Currency::AddKey(std::int32_t count) {
    collectedKey = SaturatingAdd(collectedKey, count);
    // Raised after the change, so listeners read the new count.
    ChangeKeyAction.Raise();
}

void Currency::DecKey() {
    collectedKey = SaturatingSub(collectedKey, 1);
    ChangeKeyAction.Raise();
}

}  // namespace game
