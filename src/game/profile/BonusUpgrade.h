#pragma once
// The rules of the main menu's three upgrade elements, apart from their look: the price by
// kind, whether it is affordable, one level applied, and the two label texts. The element
// on screen applies exactly these.
#include <cstdint>
#include <string>

#include "game/profile/UIBonusElementType.h"

namespace game {

class PlayerStorage;

class BonusUpgrade {
public:
    /// Price of the next level of that kind in soft coins; 0 for an unknown kind.
    static std::int32_t GetPrice(UIBonusElementType type, const PlayerStorage& storage);
    /// Soft coins >= price.
    static bool GetPriceStatus(UIBonusElementType type, const PlayerStorage& storage);
    /// Applies one level of that kind to the profile (no payment).
    static void UpgradeScill(UIBonusElementType type, PlayerStorage& storage);
    /// Pays the price in soft coins and applies one level when affordable; false otherwise
    /// (the element then asks for a rewarded video and applies UpgradeScill on its reward).
    static bool TryBuy(UIBonusElementType type, PlayerStorage& storage);
    /// The level label: the level the next purchase buys, or the offline coins per hour "N/H".
    static std::string LevelText(UIBonusElementType type, const PlayerStorage& storage);
    /// The price label: prefix then price, for example "x100".
    static std::string CostText(UIBonusElementType type, const PlayerStorage& storage, const std::string& coinPrefix);
};

}  // namespace game
