#pragma once
// The wallet: soft and hard coins, keys, the level's not yet banked coins and the offline
// earnings waiting to be collected. No lower bound anywhere: screens check the balance first.
#include <cstdint>

#include "engine/Event.h"
#include "game/profile/CurrencyType.h"

namespace game {

class Currency {
public:
    /// Raised after every change of collectedKey through AddKey or DecKey.
    static inline engine::Event<> ChangeKeyAction;

    std::int32_t _hard = 0;
    std::int32_t _soft = 0;
    std::int32_t _softTmp = 0;
    std::int32_t _hardTmp = 0;
    std::int32_t collectedKey = 0;
    std::int32_t moneyForAllTime = 0;

    std::int32_t Hard() const { return _hard; }
    std::int32_t Soft() const { return _soft; }
    std::int32_t SoftTmp() const { return _softTmp; }
    /// Sets the level's coins outright (no arithmetic, so nothing to saturate); the game's
    /// own changes go through the methods below.
    void SoftTmp(std::int32_t v) { _softTmp = v; }
    std::int32_t HardTemp() const { return _hardTmp; }
    void HardTemp(std::int32_t v) { _hardTmp = v; }
    std::int32_t CollectedKey() const { return collectedKey; }
    std::int32_t MoneyForAllTime() const { return moneyForAllTime; }
    void MoneyForAllTime(std::int32_t v) { moneyForAllTime = v; }

    /// Soft or hard coins + amount; other currencies are ignored.
    void AddCurrency(std::int32_t amount, CurrencyType type);
    /// Soft or hard coins - amount; other currencies are ignored.
    void MinusCurrency(std::int32_t amount, CurrencyType type);
    /// The level's soft coins + amount.
    void AddTMPCurrency(std::int32_t amount);
    /// The level's soft coins dropped (a new level, a run left without a result).
    void ClearTMPCurrency();
    /// Moves the level's soft coins into the soft coins; returns how many were moved.
    std::int32_t BankTMPCurrency();
    /// Keys + count (no cap here), then ChangeKeyAction.
    void AddKey(std::int32_t count);
    /// Keys - 1, then ChangeKeyAction.
    void DecKey();

    bool operator==(const Currency&) const = default;
};

}  // namespace game
