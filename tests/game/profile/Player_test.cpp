/*
 * Checks the rules of the player profile: its first-run state, the walk through levels and worlds,
 * gaining heroes and skins, and the fury upgrades. A default-built Player is a first-run profile
 * and announces its starting hero through the static GetNewHeroAction. Tests that set up their own
 * state start from Player::Blank instead. HeroEvents listens to that action, so where it is
 * created relative to the Player decides what it records.
 */
#include "game/profile/Player.h"

#include <gtest/gtest.h>

#include <vector>

using game::HeroType;
using game::Player;
using game::SkinType;
using game::UnlockType;
using game::WorldType;

namespace {

// Records the heroes announced while it lives, from whichever Player raises them, since the action
// is static. The callback holds this, so the destructor has to unsubscribe before the vector goes
// away.
struct HeroEvents {
    std::vector<HeroType> raised;
    HeroEvents() {
        Player::GetNewHeroAction.Subscribe(this, 0, [this](HeroType h) { raised.push_back(h); });
    }
    ~HeroEvents() { Player::GetNewHeroAction.Unsubscribe(this, 0); }
};

}  // namespace

TEST(Player, FirstRunProfile) {
    // Must come before the Player, whose constructor already raises the action for Puppet.
    HeroEvents events;
    const Player p;
    EXPECT_EQ(events.raised, std::vector<HeroType>{HeroType::Puppet});
    EXPECT_EQ(p.worldType, WorldType::Primitive);
    EXPECT_EQ(p.playerCurrentLevel, 1);
    EXPECT_EQ(p.bonusLVLFrequency, 6);
    ASSERT_EQ(p.playerAvailableHeroes.size(), 1u);
    EXPECT_EQ(p.playerAvailableHeroes[0].heroType, HeroType::Puppet);
    ASSERT_EQ(p.playerAvailableHeroes[0].heroSkins.size(), 1u);
    EXPECT_EQ(p.playerAvailableHeroes[0].heroSkins[0].skinType, SkinType::Alpha);
    EXPECT_EQ(p.currentHero, HeroType::Puppet);
    EXPECT_EQ(p.fittedHero, HeroType::Puppet);
    EXPECT_EQ(p.currentSkin, SkinType::Alpha);
    EXPECT_EQ(p.fittedSkin, SkinType::Alpha);
    EXPECT_EQ(p.currentHeroInProgress, HeroType::None);
    EXPECT_EQ(p.playerLevel, 1);
    EXPECT_EQ(p.playerExp, 0);
    EXPECT_EQ(p.basicScale.x, 0.8f);
    EXPECT_EQ(p.furyScale, 1.4f);
    EXPECT_EQ(p.furyTriggerValue, 25);
    EXPECT_TRUE(p.isMusicOn && p.isSoundOn && p.isVibrationcOn);
    EXPECT_FALSE(p.isFury || p.isRateUs || p.isGDRPUsed);
    EXPECT_EQ(p.currency, game::Currency{});
    EXPECT_TRUE(p.playerTasks.empty());
    EXPECT_EQ(p.timeLastSession.value, 0);
}

TEST(Player, OpenNextLvlAcrossWorldsAndPasses) {
    struct Case {
        int level;
        WorldType world;
        std::vector<int> keys;
        int next;
        WorldType expectWorld;
        int expectLevel;
        int expectPasses;
        std::vector<int> expectKeys;
    };
    // Level 20 is the last of a world. Going on to 21 gives level 1 of the next world and empties
    // the key list, as {2, 5} becomes {}. After Third the walk returns to Primitive, counts one
    // complete pass and leaves the keys {4} as they were. Below 20 only the level changes.
    const Case cases[] = {
        {7, WorldType::Primitive, {2}, 8, WorldType::Primitive, 8, 0, {2}},
        {19, WorldType::Mining, {2}, 20, WorldType::Mining, 20, 0, {2}},
        {20, WorldType::Primitive, {2, 5}, 21, WorldType::Mining, 1, 0, {}},
        {20, WorldType::Mining, {4}, 21, WorldType::Third, 1, 0, {}},
        {20, WorldType::Third, {4}, 21, WorldType::Primitive, 1, 1, {4}},
    };
    for (const Case& c : cases) {
        Player p{Player::Blank{}};
        p.playerCurrentLevel = c.level;
        p.worldType = c.world;
        p.keyLevels = c.keys;
        p.OpenNextLvl(c.next, c.world);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(p.worldType, c.expectWorld);
        EXPECT_EQ(p.playerCurrentLevel, c.expectLevel);
        EXPECT_EQ(p.numberOfCompletePasses, c.expectPasses);
        EXPECT_EQ(p.keyLevels, c.expectKeys);
    }
}

TEST(Player, IsBonusLVL) {
    struct Case {
        int level, frequency;
        bool bonus;
    };
    // A bonus level is a multiple of the frequency: 12 % 6 is 0, while 20 % 6 is 2. Frequency 0
    // has to be caught before the remainder is taken, even at level 0, since dividing by zero is
    // undefined. A negative frequency still counts, as 5 % -1 is 0.
    const Case cases[] = {{1, 6, false},  {6, 6, true},  {12, 6, true}, {18, 6, true},
                          {20, 6, false}, {6, 0, false}, {0, 0, false}, {5, -1, true}};
    for (const Case& c : cases) {
        Player p{Player::Blank{}};
        p.playerCurrentLevel = c.level;
        p.bonusLVLFrequency = c.frequency;
        EXPECT_EQ(p.IsBonusLVL(), c.bonus) << "level " << c.level << " frequency " << c.frequency;
    }
}

TEST(Player, KeysAndOfflineBonus) {
    Player p{Player::Blank{}};
    EXPECT_FALSE(p.IsKeyPickUp(3));
    p.PickUpKey(3);
    EXPECT_TRUE(p.IsKeyPickUp(3));
    EXPECT_FALSE(p.IsKeyPickUp(4));
    EXPECT_FALSE(p.IsOfflineBonus());
    // The smallest amount ever earned is enough to open the offline bonus.
    p.currency.moneyForAllTime = 1;
    EXPECT_TRUE(p.IsOfflineBonus());
}

TEST(Player, AddHeroOrSkin) {
    Player p;
    // Created after the player, so the starting Puppet is not in the list and the first check can
    // expect it empty.
    HeroEvents events;

    p.playerExp = 300;
    p.AddHeroOrSkin(HeroType::Puppet, UnlockType::random_ads, SkinType::Alpha);  // owned already
    EXPECT_TRUE(events.raised.empty());
    EXPECT_EQ(p.playerAvailableHeroes.size(), 1u);
    EXPECT_EQ(p.playerLevel, 1);
    EXPECT_EQ(p.playerExp, 300);

    // A hero not yet owned arrives together with the given skin, raises the action and lifts the
    // level. The level matches the number of heroes owned throughout this test: 1, then 2, then 3.
    p.AddHeroOrSkin(HeroType::Nulk, UnlockType::specific_currency, SkinType::Alpha);
    EXPECT_EQ(events.raised, std::vector<HeroType>{HeroType::Nulk});
    ASSERT_NE(p.GetPalyerHeroByType(HeroType::Nulk), nullptr);
    EXPECT_TRUE(p.GetPalyerHeroByType(HeroType::Nulk)->HasSkin(SkinType::Alpha));
    EXPECT_EQ(p.playerLevel, 2);
    EXPECT_EQ(p.playerExp, 300);  // bought heroes keep the experience

    p.AddHeroOrSkin(HeroType::Thor, UnlockType::random_ads, SkinType::Alpha);
    EXPECT_EQ(p.playerExp, 0);  // an earned hero resets it
    EXPECT_EQ(p.playerLevel, 3);

    // Nulk is owned, so only Gamma is added. Without a new hero there is no event and no new
    // level, and the list stays at Nulk and Thor.
    p.AddHeroOrSkin(HeroType::Nulk, UnlockType::random_achievement, SkinType::Gamma);  // skin only
    EXPECT_EQ(events.raised.size(), 2u);
    EXPECT_EQ(p.playerLevel, 3);
    EXPECT_EQ(p.GetPalyerHeroByType(HeroType::Nulk)->heroSkins.size(), 2u);
    EXPECT_EQ(p.GetPalyerHeroByType(HeroType::Vinom), nullptr);
}

TEST(Player, AddHeroResetsExperienceByUnlockKind) {
    // The second value tells whether the experience returns to 0. Both currency kinds and
    // specific_ads keep it, the other four reset it.
    const std::pair<UnlockType, bool> cases[] = {
        {UnlockType::starting, true},
        {UnlockType::random_ads, true},
        {UnlockType::specific_ads, false},
        {UnlockType::random_currency, false},
        {UnlockType::specific_currency, false},
        {UnlockType::random_achievement, true},
        {UnlockType::specific_achievement, true},
    };
    for (const auto& [unlock, resets] : cases) {
        // A new profile for each kind, so a reset in one case cannot hide a missing reset in the
        // next.
        Player p{Player::Blank{}};
        p.playerExp = 40;
        p.AddHero(HeroType::Jager, unlock);
        EXPECT_EQ(p.playerExp, resets ? 0 : 40) << static_cast<int>(unlock);
        EXPECT_EQ(p.playerLevel, 1);
        // AddHero gives the hero without skins; AddHeroOrSkin is the call that adds one as well.
        EXPECT_TRUE(p.GetPalyerHeroByType(HeroType::Jager)->heroSkins.empty());
    }
}

TEST(Player, UpgradeFiguresForLevelsOneToFive) {
    struct Row {
        int speedPrice;
        float furySpeed;
        int timePrice;
        float furyTime;
    };
    // Prices grow by 100 and 75 a level, while the gains shrink. The speed rows fit a gain of 5 /
    // (30 + n) at step n: 5 / 31 = 0.16129, then 5 / 32 = 0.15625. The time rows fit 5 / (49 + n):
    // 5 / 50 = 0.1, then 5 / 51 = 0.09804.
    const Row rows[] = {
        {100, 5.16129f, 75, 5.1f},      {200, 5.31754f, 150, 5.19804f}, {300, 5.46906f, 225, 5.29419f},
        {400, 5.61611f, 300, 5.38853f}, {500, 5.75897f, 375, 5.48113f},
    };
    Player p{Player::Blank{}};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n + 1);
        // Prices are read before upgrading because they are for the next level: at level 0 the
        // speed upgrade costs 100.
        EXPECT_EQ(p.GetPriceSpeedFury(), rows[n].speedPrice);
        EXPECT_EQ(p.GetPriceTimeFury(), rows[n].timePrice);
        p.ChangeSpeedFuryLv();
        p.ChangeTimeFuryLv();
        // The table is rounded to five decimals, so the tolerance is half a unit of the last one.
        EXPECT_NEAR(p.furySpeed, rows[n].furySpeed, 5e-6f);
        EXPECT_NEAR(p.furycurrentTime, rows[n].furyTime, 5e-6f);
        EXPECT_EQ(p.speedFuryLv, n + 1);
        EXPECT_EQ(p.timeFuryLv, n + 1);
    }
    // Upgrades move only the current values; the basic ones they start from stay at 5.
    EXPECT_EQ(p.basicSpeed, 5.f);
    EXPECT_EQ(p.furyBasicTime, 5.f);
}

TEST(Player, HugeUpgradeLevelsSaturateInsteadOfWrapping) {
    Player p{Player::Blank{}};
    p.speedFuryLv = 2147483647;
    // Adding 1 to this level still fits an int, but multiplying by 75 does not, so the product has
    // to saturate too and not just the level.
    p.timeFuryLv = 2147483000;
    EXPECT_EQ(p.GetPriceSpeedFury(), 2147483647);
    EXPECT_EQ(p.GetPriceTimeFury(), 2147483647);
    p.ChangeSpeedFuryLv();
    EXPECT_EQ(p.speedFuryLv, 2147483647);
}
