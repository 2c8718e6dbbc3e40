// The run's result as the profile pays it: banked when the result screen shows it, the
// video's multiplier and the skip paid on top, each once and each in one save.
#include "game/core/GameBaseParameters.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/Saturate.h"

namespace game {

const RunResult& PlayerStorage::OpenRunResult(const GameBaseParameters& params, bool win, const LevelOutcome& level) {
    Player& p = concretePlayer;
    runResult_ = RunResult{};
    runResult_.win = win;
    runResult_.level = level;
    runResult_.soft = p.currency.SoftTmp();
    p.currency.HardTemp(params.HardMoneyLevel());
    if (win) {
        const std::int32_t m = p.playerLevel < params.EarlyLevel() ? params.EarlyLevelMiltiplier() : 1;
        p.playerExp = SaturatingAdd(p.playerExp, SaturatingMul(params.ExpCountForLevel(), m));
        if (p.playerExp > params.ExpCountToNewReward()) p.playerExp = params.ExpCountToNewReward();
    }
    return runResult_;
}

void PlayerStorage::BankRunResult(const GameBaseParameters& params) {
    if (runResult_.banked) return;
    runResult_.banked = true;
    concretePlayer.currency.BankTMPCurrency();
    if (runResult_.win) PayWin(params);
    // One write holds the whole result (coins, level, keys, the win and the hero progress
    // credited with it): closing, pausing or killing the game on the result screen from now
    // on loses none of it, and the next start has nothing left to bank.
    SavePlayer();
}

RewardOffer PlayerStorage::RunResultOffer(const GameBaseParameters& params) const {
    if (runResult_.level.bonus)
        return {SaturatingMul(params.BonusLevelADSbonus(), params.HardMoneyLevel()), params.BonusLevelADSbonus(),
                CurrencyType::HardCoin};
    return {SaturatingMul(runResult_.soft, params.BaseLevelADSbonus()), params.BaseLevelADSbonus(),
            CurrencyType::SoftCoin};
}

bool PlayerStorage::MultiplyRunResult(const GameBaseParameters& params) {
    if (!runResult_.banked || !runResult_.win || runResult_.multiplied) return false;
    runResult_.multiplied = true;
    Currency& c = concretePlayer.currency;
    // The coins shown were banked with the result; the video adds what it multiplies on top.
    if (runResult_.level.bonus) {
        const std::int32_t base = c.HardTemp();
        c.HardTemp(SaturatingMul(base, params.BonusLevelADSbonus()));
        c.AddCurrency(SaturatingSub(c.HardTemp(), base), CurrencyType::HardCoin);
    } else {
        const std::int32_t base = runResult_.soft;
        runResult_.soft = SaturatingMul(base, params.BaseLevelADSbonus());
        c.AddCurrency(SaturatingSub(runResult_.soft, base), CurrencyType::SoftCoin);
    }
    SavePlayer();
    return true;
}

bool PlayerStorage::SkipRunResult(const GameBaseParameters& params) {
    // The loss banked the run's coins; the skip pays the rest as a win would.
    if (!runResult_.banked || runResult_.win) return false;
    runResult_.win = true;
    PayWin(params);
    SavePlayer();
    return true;
}

void PlayerStorage::PayWin(const GameBaseParameters& params) {
    Player& p = concretePlayer;
    const bool picked = runResult_.level.keyPicked;
    // Recorded before the level advance, which empties the list when a new world begins:
    // the last level's key must not keep the key off the same level of the next world.
    if (picked) p.PickUpKey(runResult_.level.levelId);
    p.OpenNextLvl(p.playerCurrentLevel + 1, p.worldType);
    p.currency.AddCurrency(p.currency.HardTemp(), CurrencyType::HardCoin);
    if (picked && p.currency.CollectedKey() < params.MaxKeyCount()) p.currency.AddKey(1);
}

}  // namespace game
