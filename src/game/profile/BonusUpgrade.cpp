/*
 * Maps each upgrade kind to the matching price, level step and label in the player's profile.
 * TryBuy joins the parts: it checks the balance, pays and then applies the level, while
 * UpgradeScill alone gives the level for free.
 */
#include "game/profile/BonusUpgrade.h"

#include "game/core/GameBaseParameters.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/Saturate.h"

namespace game {

std::int32_t BonusUpgrade::GetPrice(UIBonusElementType type, const PlayerStorage& storage) {
    const Player& p = storage.ConcretePlayer();
    // There is no default label, so a compiler with switch warnings on can point out a newly added
    // kind here.
    switch (type) {
        case UIBonusElementType::SpeedFury:
            return p.GetPriceSpeedFury();
        case UIBonusElementType::TimeFury:
            return p.GetPriceTimeFury();
        case UIBonusElementType::OfflineMoney:
            return storage.GetPriceOfflineMoney();
    }
    return 0;
}

bool BonusUpgrade::GetPriceStatus(UIBonusElementType type, const PlayerStorage& storage) {
    return storage.ConcretePlayer().currency._soft >= GetPrice(type, storage);
}

void BonusUpgrade::UpgradeScill(UIBonusElementType type, PlayerStorage& storage) {
    Player& p = storage.ConcretePlayer();
    switch (type) {
        case UIBonusElementType::OfflineMoney:
            p.ChangeOfflineMoneyLv();
            break;
        case UIBonusElementType::TimeFury:
            p.ChangeTimeFuryLv();
            break;
        case UIBonusElementType::SpeedFury:
            p.ChangeSpeedFuryLv();
            break;
    }
}

bool BonusUpgrade::TryBuy(UIBonusElementType type, PlayerStorage& storage) {
    if (!GetPriceStatus(type, storage)) return false;
    // Payment comes before the upgrade because GetPrice depends on the current level: after
    // UpgradeScill it would charge the price of the following level.
    storage.ConcretePlayer().currency.MinusCurrency(GetPrice(type, storage), CurrencyType::SoftCoin);
    UpgradeScill(type, storage);
    return true;
}

std::string BonusUpgrade::LevelText(UIBonusElementType type, const PlayerStorage& storage) {
    const Player& p = storage.ConcretePlayer();
    switch (type) {
        case UIBonusElementType::OfflineMoney: {
            // Widened to 64 bits before adding and multiplying, then clamped for the label. A base
            // of 2 a minute at level 3 gives (2 + 3) * 60, shown as "300/H".
            const std::int64_t perHour =
                (static_cast<std::int64_t>(storage.Parameters().moneyForMin) + p.offlineMoneyLv) * 60;
            return std::to_string(SaturateToInt32(perHour)) + "/H";
        }
        case UIBonusElementType::SpeedFury:
            // Stored levels count from 0, so a stored 0 shows as "1"; the wider type keeps the + 1
            // from overflowing at the 32-bit limit.
            return std::to_string(static_cast<std::int64_t>(p.speedFuryLv) + 1);
        case UIBonusElementType::TimeFury:
            return std::to_string(static_cast<std::int64_t>(p.timeFuryLv) + 1);
    }
    return {};
}

std::string BonusUpgrade::CostText(UIBonusElementType type, const PlayerStorage& storage,
                                   const std::string& coinPrefix) {
    return coinPrefix + std::to_string(GetPrice(type, storage));
}

}  // namespace game
