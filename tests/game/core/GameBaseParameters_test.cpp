/*
 * Pins down the balance parameters: the values a new record starts with, and how ApplyOverrides
 * takes a JSON object on top of them. A good override replaces the named values; a bad one throws
 * an AssetError whose text names the path, the field and the reason. The last test sweeps a list
 * of parameter names with extreme integers to show that each has bounds.
 */
#include "game/core/GameBaseParameters.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>

#include "engine/Json.h"

namespace {

// The float checks use exact equality on purpose: a default passes only if it is the same
// single-precision value as the literal, so computing it another way could fail here.
TEST(GameBaseParameters, DefaultsAreTheRecordsOwn) {
    const game::GameBaseParameters p;
    EXPECT_EQ(p.MoneyForMin(), 0);
    EXPECT_EQ(p.MaxTimeCount(), 0);
    EXPECT_EQ(p.EarlyLevelMiltiplier(), 2);
    EXPECT_EQ(p.UnDestroyable(), 2);
    EXPECT_EQ(p.Destroyable(), 1);
    EXPECT_EQ(p.ReRateUsDelta(), 259200);
    EXPECT_EQ(p.MaxLevelCountInWorld(), 20);
    EXPECT_EQ(p.NormalRewardRand(), 4);
    // Nearest single-precision values.
    EXPECT_EQ(p.TimeToInteractUI(), 0.3f);
    EXPECT_EQ(p.CollectMultiplier(), 1.5f);
    EXPECT_EQ(p.CollectRewardMultiplier(), 1.2f);
    EXPECT_EQ(p.ViewADStMultiplier(), 2.f);
    EXPECT_EQ(p.GetHeroRewardMultiplier(), 1.3f);
    EXPECT_EQ(p.OfflineUpgradeUpgradeFactor(), 1.1f);
}

TEST(GameBaseParameters, OverridesNameTheBadField) {
    game::GameBaseParameters p;
    // The second argument is only the prefix of error paths, as in "balance.moneyForMin". The
    // whole number 2 is accepted for a fractional parameter, while the table below shows that 1.5
    // is refused for an integer one.
    p.ApplyOverrides(engine::json{{"moneyForMin", 12}, {"maxTimeCount", 1440}, {"collectMultiplier", 2}}, "balance");
    EXPECT_EQ(p.MoneyForMin(), 12);
    EXPECT_EQ(p.MaxTimeCount(), 1440);
    EXPECT_EQ(p.CollectMultiplier(), 2.f);
    // The type is checked before the range: 1e12 is a whole number but is stored as floating
    // point, so it gets the integer message and not the range one. The large integers guard
    // against narrowing before the range check: 4294967296 is 2^32 and would become 0 in 32 bits,
    // which moneyForMin allows, and 18446744073709551615 would become -1 as a signed 64-bit value
    // and be reported wrongly. A misspelt key is an error rather than being ignored, and a
    // document that is not an object is reported without a field name.
    const std::pair<engine::json, std::string> bad[] = {
        {engine::json{{"moneyForMin", "12"}}, "balance.moneyForMin: expected an integer"},
        {engine::json{{"moneyForMin", 1.5}}, "balance.moneyForMin: expected an integer"},
        {engine::json{{"moneyForMin", 1e12}}, "balance.moneyForMin: expected an integer"},
        {engine::json{{"moneyForMin", 4294967296LL}}, "balance.moneyForMin: 4294967296 is outside 0..1000000"},
        {engine::json{{"moneyForMin", 18446744073709551615ULL}},
         "balance.moneyForMin: 18446744073709551615 is outside 0..1000000"},
        {engine::json{{"hardMoneyLevel", -1}}, "balance.hardMoneyLevel: -1 is outside 0..1000000"},
        {engine::json{{"normaBoxReward", INT32_MIN}}, "balance.normaBoxReward: -2147483648 is outside 0..1000000"},
        {engine::json{{"collectBase", 0}}, "balance.collectBase: 0 is outside 1..1000000"},
        {engine::json{{"collectMultiplier", 0}}, "balance.collectMultiplier: 0 is outside 1..100"},
        {engine::json{{"viewADStMultiplier", 0.5}}, "balance.viewADStMultiplier: 0.5 is outside 1..100"},
        {engine::json{{"rounder", 0}}, "balance.rounder: 0 is outside 1..1000000"},
        {engine::json{{"maxKeyCount", 4}}, "balance.maxKeyCount: 4 is outside 1..3"},
        {engine::json{{"timeToInteractUI", 1e300}}, "balance.timeToInteractUI: 1e+300 is outside 0.01..10"},
        {engine::json{{"monyForMin", 1}}, "balance.monyForMin: unknown balance parameter"},
        {engine::json::array(), "balance: expected an object"},
    };
    // Messages are compared in full, so a change to their wording, to a bound or to the way
    // numbers are printed must be made in this table too.
    for (const auto& [j, msg] : bad) {
        try {
            game::GameBaseParameters q;
            q.ApplyOverrides(j, "balance");
            // Reached only when ApplyOverrides returns normally. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "accepted " << j.dump();
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), msg);
        }
    }
}

// Every parameter at the crafted extremes: taken only inside its range, else refused naming
// the field, the value and the range.
TEST(GameBaseParameters, EveryParameterRefusesTheExtremesOutsideItsRange) {
    // The keys are written out by hand, so a new parameter is not covered until it is added here,
    // and to the set below if it must refuse 0. The odd spellings are the real keys: a corrected
    // one would be answered with "unknown balance parameter" and fail the message check.
    const char* names[] = {"timeToInteractUI",
                           "timeToShowHiddenButton",
                           "expCountForLevel",
                           "expCountToNewReward",
                           "earlyLevel",
                           "earlyLevelMultipplayer",
                           "newbieLevel",
                           "maxKeyCount",
                           "baseLevelADSbonus",
                           "bonusLevelADSbonus",
                           "hardMoneyLevel",
                           "coinPickupCost",
                           "reRateUsDelta",
                           "playerLevelToRateUs",
                           "xMultiplayer",
                           "normaBoxReward",
                           "normalRewardStep",
                           "normalRewardRand",
                           "keyForADSCount",
                           "rounder",
                           "collectBase",
                           "collectMultiplier",
                           "collectBaseReward",
                           "collectRewardMultiplier",
                           "destroyBase",
                           "destroyMultiplier",
                           "destroyBaseReward",
                           "destroyRewardMultiplier",
                           "viewADSBase",
                           "viewADStMultiplier",
                           "viewADSBaseReward",
                           "viewADStRewardMultiplier",
                           "getHeroBaseReward",
                           "getHeroRewardMultiplier",
                           "getButtonReward",
                           "destroyable",
                           "undestroyable",
                           "moneyForMin",
                           "baseCostOfflineUpgrade",
                           "offlineUpgradeUpgradeFactor",
                           "maxTimeCount",
                           "maxLevelCountInWorld"};
    // Divisors, goals, growth factors and counts the screens show: 0 is refused.
    const std::set<std::string> noZero = {"timeToInteractUI",
                                          "expCountToNewReward",
                                          "earlyLevelMultipplayer",
                                          "maxKeyCount",
                                          "baseLevelADSbonus",
                                          "bonusLevelADSbonus",
                                          "playerLevelToRateUs",
                                          "xMultiplayer",
                                          "normalRewardRand",
                                          "keyForADSCount",
                                          "rounder",
                                          "collectBase",
                                          "collectMultiplier",
                                          "collectRewardMultiplier",
                                          "destroyBase",
                                          "destroyMultiplier",
                                          "destroyRewardMultiplier",
                                          "viewADSBase",
                                          "viewADStMultiplier",
                                          "viewADStRewardMultiplier",
                                          "getHeroRewardMultiplier",
                                          "baseCostOfflineUpgrade",
                                          "offlineUpgradeUpgradeFactor",
                                          "maxLevelCountInWorld"};
    for (const char* name : names) {
        // Zero and -1 probe the lower bound, and the two 32-bit limits, 2147483647 and
        // -2147483648, probe values that still fit an int but must lie outside every range.
        for (const std::int64_t v :
             {std::int64_t{0}, std::int64_t{-1}, std::int64_t{INT32_MAX}, std::int64_t{INT32_MIN}}) {
            SCOPED_TRACE(std::string(name) + " = " + std::to_string(v));
            // A new record for each value, so no earlier override can influence the result.
            game::GameBaseParameters p;
            bool accepted = true;
            try {
                p.ApplyOverrides(engine::json{{name, v}}, "balance");
            } catch (const engine::AssetError& e) {
                accepted = false;
                // Only the start of the message is compared because the bounds differ by
                // parameter. For `rounder` and 0 it must begin "balance.rounder: 0 is outside ".
                // Fractional parameters must also print the integer as given, without a decimal
                // point.
                EXPECT_TRUE(std::string(e.what()).starts_with("balance." + std::string(name) + ": " +
                                                              std::to_string(v) + " is outside "))
                    << e.what();
            }
            // Zero is the only probe that may pass, and only for names not in `noZero`:
            // moneyForMin takes 0, rounder refuses it. The other three must be refused for every
            // name, so a range widened to include -1 or 2147483647 fails here.
            EXPECT_EQ(accepted, v == 0 && !noZero.count(name));
        }
    }
}

}  // namespace
