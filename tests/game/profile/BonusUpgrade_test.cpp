/*
 * Checks the price, purchase and label text of the three bonus upgrades. Each test builds its own
 * Rig, sets the player's coins or upgrade levels directly and passes the rig's storage to
 * BonusUpgrade's static functions.
 */
#include "game/profile/BonusUpgrade.h"

#include <gtest/gtest.h>

#include "ProfileTestSupport.h"

using namespace profile_test;
using game::BonusUpgrade;
using game::UIBonusElementType;

// One coin short, TryBuy refuses and changes nothing. UpgradeScill raises the level and the fury
// speed without looking at the balance, which is why the 99 coins remain.
TEST(BonusUpgrade, NotEnoughCoinsLeavesThePurchaseToAVideo) {
    Rig rig;
    rig.player().currency._soft = 99;
    EXPECT_EQ(BonusUpgrade::CostText(UIBonusElementType::SpeedFury, rig.storage, "x"), "x100");
    EXPECT_FALSE(BonusUpgrade::GetPriceStatus(UIBonusElementType::SpeedFury, rig.storage));
    EXPECT_FALSE(BonusUpgrade::TryBuy(UIBonusElementType::SpeedFury, rig.storage));
    EXPECT_EQ(rig.player().speedFuryLv, 0);

    BonusUpgrade::UpgradeScill(UIBonusElementType::SpeedFury, rig.storage);  // the video's reward
    EXPECT_EQ(rig.player().speedFuryLv, 1);
    EXPECT_NEAR(rig.player().furySpeed, 5.16129f, 5e-6f);
    EXPECT_EQ(rig.player().currency._soft, 99);
}

TEST(BonusUpgrade, ExactPriceBuysTheLevel) {
    const std::pair<UIBonusElementType, int> cases[] = {{UIBonusElementType::SpeedFury, 100},
                                                        {UIBonusElementType::TimeFury, 75},
                                                        {UIBonusElementType::OfflineMoney, 1000}};
    // Having exactly the price is enough, and the whole price is taken, leaving 0.
    for (const auto& [type, price] : cases) {
        Rig rig;
        rig.player().currency._soft = price;
        EXPECT_TRUE(BonusUpgrade::TryBuy(type, rig.storage));
        EXPECT_EQ(rig.player().currency._soft, 0);
    }
}

TEST(BonusUpgrade, LevelLabels) {
    Rig rig;
    rig.params().moneyForMin = 10;
    rig.player().offlineMoneyLv = 2;
    rig.player().timeFuryLv = 4;
    // The income is 10 * 60 * 1.2 = 720 at level 2, while the price below is 1000 * 1.1 * 1.1 =
    // 1210. The fury labels show the stored level plus one.
    EXPECT_EQ(BonusUpgrade::LevelText(UIBonusElementType::OfflineMoney, rig.storage), "720/H");
    EXPECT_EQ(BonusUpgrade::LevelText(UIBonusElementType::SpeedFury, rig.storage), "1");
    EXPECT_EQ(BonusUpgrade::LevelText(UIBonusElementType::TimeFury, rig.storage), "5");
    EXPECT_EQ(BonusUpgrade::CostText(UIBonusElementType::OfflineMoney, rig.storage, "x"), "x1210");
    // A value outside the known kinds costs 0.
    EXPECT_EQ(BonusUpgrade::GetPrice(static_cast<UIBonusElementType>(7), rig.storage), 0);
}
