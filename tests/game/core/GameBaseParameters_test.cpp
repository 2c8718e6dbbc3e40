#include "game/core/GameBaseParameters.h"

#include <gtest/gtest.h>

namespace {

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
    p.ApplyOverrides(engine::json{{"moneyForMin", 12}, {"maxTimeCount", 1440}, {"collectMultiplier", 2}}, "balance");
    EXPECT_EQ(p.MoneyForMin(), 12);
    EXPECT_EQ(p.MaxTimeCount(), 1440);
    EXPECT_EQ(p.CollectMultiplier(), 2.f);
    const std::pair<engine::json, std::string> bad[] = {
        {engine::json{{"moneyForMin", "12"}}, "balance.moneyForMin: expected an integer"},
        {engine::json{{"moneyForMin", 1.5}}, "balance.moneyForMin: expected an integer"},
        {engine::json{{"moneyForMin", 1e12}}, "balance.moneyForMin: expected an integer"},
        {engine::json{{"moneyForMin", 4294967296LL}}, "balance.moneyForMin: out of range"},
        {engine::json{{"monyForMin", 1}}, "balance.monyForMin: unknown balance parameter"},
        {engine::json::array(), "balance: expected an object"},
    };
    for (const auto& [j, msg] : bad) {
        try {
            game::GameBaseParameters q;
            q.ApplyOverrides(j, "balance");
            ADD_FAILURE() << "accepted " << j.dump();
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(std::string(e.what()), msg);
        }
    }
}

}  // namespace
