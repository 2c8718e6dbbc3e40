#include "game/core/GameBaseParameters.h"

#include <type_traits>

namespace game {

namespace {
template <class T>
void Set(T& field, const engine::json& v, const std::string& where) {
    if constexpr (std::is_same_v<T, float>) {
        if (!v.is_number()) throw engine::AssetError(where + ": expected a number");
        field = v.get<float>();
    } else {
        if (!v.is_number_integer()) throw engine::AssetError(where + ": expected an integer");
        const auto x = v.get<std::int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) throw engine::AssetError(where + ": out of range");
        field = static_cast<T>(x);
    }
}
}  // namespace

void GameBaseParameters::ApplyOverrides(const engine::json& j, const std::string& where) {
    if (!j.is_object()) throw engine::AssetError(where + ": expected an object");
#define SMASHWAY_FIELD(f) {#f, [](GameBaseParameters& p, const engine::json& v, const std::string& w) { Set(p.f, v, w); }}
    using Setter = void (*)(GameBaseParameters&, const engine::json&, const std::string&);
    static const std::pair<const char*, Setter> fields[] = {
        SMASHWAY_FIELD(timeToInteractUI), SMASHWAY_FIELD(timeToShowHiddenButton), SMASHWAY_FIELD(expCountForLevel),
        SMASHWAY_FIELD(expCountToNewReward), SMASHWAY_FIELD(earlyLevel), SMASHWAY_FIELD(earlyLevelMultipplayer),
        SMASHWAY_FIELD(newbieLevel), SMASHWAY_FIELD(maxKeyCount), SMASHWAY_FIELD(baseLevelADSbonus),
        SMASHWAY_FIELD(bonusLevelADSbonus), SMASHWAY_FIELD(hardMoneyLevel), SMASHWAY_FIELD(coinPickupCost),
        SMASHWAY_FIELD(reRateUsDelta), SMASHWAY_FIELD(playerLevelToRateUs), SMASHWAY_FIELD(xMultiplayer),
        SMASHWAY_FIELD(normaBoxReward), SMASHWAY_FIELD(normalRewardStep), SMASHWAY_FIELD(normalRewardRand),
        SMASHWAY_FIELD(keyForADSCount), SMASHWAY_FIELD(rounder), SMASHWAY_FIELD(collectBase),
        SMASHWAY_FIELD(collectMultiplier), SMASHWAY_FIELD(collectBaseReward), SMASHWAY_FIELD(collectRewardMultiplier),
        SMASHWAY_FIELD(destroyBase), SMASHWAY_FIELD(destroyMultiplier), SMASHWAY_FIELD(destroyBaseReward),
        SMASHWAY_FIELD(destroyRewardMultiplier), SMASHWAY_FIELD(viewADSBase), SMASHWAY_FIELD(viewADStMultiplier),
        SMASHWAY_FIELD(viewADSBaseReward), SMASHWAY_FIELD(viewADStRewardMultiplier), SMASHWAY_FIELD(getHeroBaseReward),
        SMASHWAY_FIELD(getHeroRewardMultiplier), SMASHWAY_FIELD(getButtonReward), SMASHWAY_FIELD(destroyable),
        SMASHWAY_FIELD(undestroyable), SMASHWAY_FIELD(moneyForMin), SMASHWAY_FIELD(baseCostOfflineUpgrade),
        SMASHWAY_FIELD(offlineUpgradeUpgradeFactor), SMASHWAY_FIELD(maxTimeCount), SMASHWAY_FIELD(maxLevelCountInWorld),
    };
#undef SMASHWAY_FIELD
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const auto& [name, set] : fields) {
            if (it.key() == name) {
                set(*this, it.value(), where + "." + it.key());
                known = true;
                break;
            }
        }
        if (!known) throw engine::AssetError(where + "." + it.key() + ": unknown balance parameter");
    }
}

}  // namespace game
