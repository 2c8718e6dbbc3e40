/*
 * Holds the balance numbers as plain fields with built-in defaults, read through getters that
 * return the current value at each call. ApplyOverrides replaces chosen fields from authored JSON,
 * where each key is the field's exact name. The ranges are checked in that step, not on a direct
 * write to a public field. A new field also needs an entry in the table inside ApplyOverrides
 * before JSON can set it.
 */
#pragma once
// Balance constants shared by several screens and rules. Authored with GameStorage;
// nobody writes them at run time and nobody caches a copy.
#include <cstdint>

#include "engine/JsonFwd.h"

namespace game {

// A copy of this struct keeps the values of the moment it was taken and misses later overrides, so
// readers should hold a reference to the shared one.
struct GameBaseParameters {
    /// Key slots the menu and the boxes panel show: the most keys a count may be.
    static constexpr std::int32_t ShownKeySlots = 3;

    // Overrides must lie between 0.01 and 10, so authored data cannot set this to zero.
    float timeToInteractUI = 0.3f;
    float timeToShowHiddenButton = 3.f;
    std::int32_t expCountForLevel = 100;
    std::int32_t expCountToNewReward = 1000;
    std::int32_t earlyLevel = 3;
    std::int32_t earlyLevelMultipplayer = 2;
    std::int32_t newbieLevel = 5;
    // Overrides run from 1 to ShownKeySlots; the default already sits at the upper limit, so
    // authored data can only lower it.
    std::int32_t maxKeyCount = 3;
    std::int32_t baseLevelADSbonus = 5;
    std::int32_t bonusLevelADSbonus = 2;
    std::int32_t hardMoneyLevel = 20;
    std::int32_t coinPickupCost = 1;
    // 259200 is 3 * 24 * 3600, three days counted in seconds; the override limit, 366 * 24 * 3600,
    // is built the same way.
    std::int32_t reRateUsDelta = 259200;
    std::int32_t playerLevelToRateUs = 1;
    std::int32_t xMultiplayer = 5;
    std::int32_t normaBoxReward = 100;
    std::int32_t normalRewardStep = 5;
    std::int32_t normalRewardRand = 4;
    std::int32_t keyForADSCount = 3;
    std::int32_t rounder = 5;
    std::int32_t collectBase = 5;
    // Being a float, it takes fractional overrides, which the integer fields refuse. The lowest
    // override is 1, so multiplying a positive amount by it never makes that amount smaller.
    float collectMultiplier = 1.5f;
    std::int32_t collectBaseReward = 10;
    float collectRewardMultiplier = 1.2f;
    std::int32_t destroyBase = 5;
    float destroyMultiplier = 1.5f;
    std::int32_t destroyBaseReward = 15;
    float destroyRewardMultiplier = 1.2f;
    std::int32_t viewADSBase = 1;
    float viewADStMultiplier = 2.f;
    std::int32_t viewADSBaseReward = 50;
    float viewADStRewardMultiplier = 1.3f;
    std::int32_t getHeroBaseReward = 100;
    float getHeroRewardMultiplier = 1.3f;
    std::int32_t getButtonReward = 500;
    std::int32_t destroyable = 1;
    std::int32_t undestroyable = 2;
    std::int32_t moneyForMin = 0;
    // Overrides start at 1 here, while moneyForMin above may be 0.
    std::int32_t baseCostOfflineUpgrade = 1000;
    float offlineUpgradeUpgradeFactor = 1.1f;
    // The override limit is 366 * 24 * 60 = 527040, the number of minutes in 366 days; the default
    // is the bottom of the range.
    std::int32_t maxTimeCount = 0;
    // Overrides run from 1 to LevelsPerWorld, which is 20 and equals this default, so authored
    // data can lower the number but not raise it.
    std::int32_t maxLevelCountInWorld = 20;

    float TimeToInteractUI() const { return timeToInteractUI; }
    float TimeToShowHiddenButton() const { return timeToShowHiddenButton; }
    std::int32_t ExpCountForLevel() const { return expCountForLevel; }
    std::int32_t ExpCountToNewReward() const { return expCountToNewReward; }
    std::int32_t EarlyLevel() const { return earlyLevel; }
    // Spelled differently from the field it returns; the JSON key follows the field,
    // earlyLevelMultipplayer.
    std::int32_t EarlyLevelMiltiplier() const { return earlyLevelMultipplayer; }
    std::int32_t NewbieLevel() const { return newbieLevel; }
    std::int32_t MaxKeyCount() const { return maxKeyCount; }
    std::int32_t BaseLevelADSbonus() const { return baseLevelADSbonus; }
    std::int32_t BonusLevelADSbonus() const { return bonusLevelADSbonus; }
    std::int32_t HardMoneyLevel() const { return hardMoneyLevel; }
    std::int32_t CoinPickupCost() const { return coinPickupCost; }
    std::int32_t ReRateUsDelta() const { return reRateUsDelta; }
    std::int32_t PlayerLevelToRateUs() const { return playerLevelToRateUs; }
    std::int32_t XMultiplayer() const { return xMultiplayer; }
    std::int32_t NormaBoxReward() const { return normaBoxReward; }
    std::int32_t NormalRewardStep() const { return normalRewardStep; }
    std::int32_t NormalRewardRand() const { return normalRewardRand; }
    std::int32_t KeyForADSCount() const { return keyForADSCount; }
    std::int32_t Rounder() const { return rounder; }
    std::int32_t CollectBase() const { return collectBase; }
    float CollectMultiplier() const { return collectMultiplier; }
    std::int32_t CollectBaseReward() const { return collectBaseReward; }
    float CollectRewardMultiplier() const { return collectRewardMultiplier; }
    std::int32_t DestroyBase() const { return destroyBase; }
    float DestroyMultiplier() const { return destroyMultiplier; }
    std::int32_t DestroyBaseReward() const { return destroyBaseReward; }
    float DestroyRewardMultiplier() const { return destroyRewardMultiplier; }
    std::int32_t ViewADSBase() const { return viewADSBase; }
    float ViewADStMultiplier() const { return viewADStMultiplier; }
    std::int32_t ViewADSBaseReward() const { return viewADSBaseReward; }
    float ViewADStRewardMultiplier() const { return viewADStRewardMultiplier; }
    std::int32_t GetHeroBaseReward() const { return getHeroBaseReward; }
    float GetHeroRewardMultiplier() const { return getHeroRewardMultiplier; }
    std::int32_t GetButtonReward() const { return getButtonReward; }
    std::int32_t Destroyable() const { return destroyable; }
    std::int32_t UnDestroyable() const { return undestroyable; }
    std::int32_t MoneyForMin() const { return moneyForMin; }
    std::int32_t BaseCostOfflineUpgrade() const { return baseCostOfflineUpgrade; }
    float OfflineUpgradeUpgradeFactor() const { return offlineUpgradeUpgradeFactor; }
    std::int32_t MaxTimeCount() const { return maxTimeCount; }
    std::int32_t MaxLevelCountInWorld() const { return maxLevelCountInWorld; }

    /// Overrides fields from an authored object; unknown keys, wrong types and values outside
    /// their field's range throw AssetError naming the field, the value and the range.
    void ApplyOverrides(const engine::json& j, const std::string& where);
};

}  // namespace game
