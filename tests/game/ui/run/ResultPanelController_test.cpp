/*
 * Ends runs by raising the win and loss events and follows what the result panel pays: soft and
 * hard coins, a picked key, hero experience and the step to the next level. A result is banked and
 * saved as the panel opens, and a video's reward adds its extra on top. The buttons that leave the
 * panel must therefore pay nothing more, so several tests check the balance again after leaving.
 * Tests not about the rate-us prompt mostly set isRateUs first, to keep it from opening over the
 * result.
 */
#include "game/ui/run/ResultPanelController.h"

#include <algorithm>

#include "support/ComposedGame.h"

namespace {

using composed::RunScreens;

class ResultPanel : public RunScreens {
protected:
    // The run's coins go into _softTmp before the event, because the panel banks that amount when
    // the event arrives. The bonus flag is written on every call, so an earlier bonus win does not
    // leak into the next one.
    void Win(int coins, bool bonus = false) {
        player().currency._softTmp = coins;
        ctx->currentLevel->isBonus = bonus;
        game::Observer::GameWin.Raise();
        Frames(1);
    }
    // Leaves the level's bonus flag as it was; only Win sets it.
    void Lose(int coins) {
        player().currency._softTmp = coins;
        game::Observer::GameLost.Raise();
        Frames(1);
    }
    void AnswerRateUsIfAsked() {
        if (Shown("RateUsPanel", "RateUsContainer")) Tap("RateUsPanel", "RateUsCloseButton");
    }
    std::string T(const std::string& name) const { return TextOf("ResultPanel", name); }
};

TEST_F(ResultPanel, WinOffersFiveTimesTheCoinsAndTheVideoPaysThem) {
    player().isRateUs = true;  // no prompt in the way
    Win(35);
    EXPECT_TRUE(Shown("ResultPanel", "ResultPanelContainer"));
    EXPECT_EQ(T("StatusBarText"), "Complete!");
    // Five times the 35 coins of the run. The hard coins stay at a flat 20 and are not part of
    // this offer.
    EXPECT_EQ(T("RewardText"), "x175");
    EXPECT_EQ(T("MultiplierText"), "5x");
    EXPECT_EQ(T("SoftCoins"), "x35");
    EXPECT_EQ(T("HardCoins"), "x20");
    EXPECT_FALSE(Shown("ResultPanel", "NextLevelButton"));  // revealed after a delay
    // The result is banked and stored as it is shown, before any button.
    EXPECT_EQ(player().currency.Soft(), 35);
    EXPECT_EQ(player().playerCurrentLevel, 2);
    // The zero in _softTmp next to the banked 35 shows that the coins were moved and not copied,
    // so they cannot be banked a second time.
    EXPECT_NE(ctx->prefs->GetString("_playerSave").find("\"_soft\":35,\"_softTmp\":0"), std::string::npos);

    ads->FireLoaded();  // a second video is ready: only the placement guard stops a second show
    Tap("ResultPanel", "AdsRewardButton");
    Tap("ResultPanel", "AdsRewardButton");
    ASSERT_EQ(ads->shows.size(), 1u) << "two taps start one video";
    // The three callbacks of a video watched to its end, in order. Other tests fire the reward
    // alone, which is enough for the payout.
    ads->FireDisplayed();
    ads->FireReward();
    ads->FireHidden();
    EXPECT_EQ(T("SoftCoins"), "x175");
    EXPECT_FALSE(Shown("ResultPanel", "AdsRewardButton"));
    // 35 was banked already, so the video adds 140 to make 175.
    EXPECT_NE(ctx->prefs->GetString("_playerSave").find("\"_soft\":175"), std::string::npos)
        << "the video's extra is stored";

    // The button that leaves the panel is hidden at first and can be tapped once 3.1 s have
    // passed.
    Seconds(3.1f);
    Tap("ResultPanel", "NextLevelButton");
    EXPECT_EQ(player().currency.Soft(), 175);
    EXPECT_EQ(player().currency.Hard(), 20);
    EXPECT_EQ(player().playerCurrentLevel, 2);
    // Leaving banks nothing more.
    EXPECT_NE(ctx->prefs->GetString("_playerSave").find("\"_soft\":175"), std::string::npos);
}

TEST_F(ResultPanel, BonusLevelOffersHardCoinsTwice) {
    player().isRateUs = true;
    // On a bonus level the offer doubles the 20 hard coins to 40, in place of five times the soft
    // ones.
    Win(0, true);
    EXPECT_EQ(T("RewardText"), "x40");
    EXPECT_EQ(T("MultiplierText"), "2x");
    EXPECT_EQ(Find("ResultPanel", "CurrencyIcon")->GetComponent<engine::Image>()->sprite, "hard_coin");
    Tap("ResultPanel", "AdsRewardButton");
    ads->FireReward();
    EXPECT_EQ(T("HardCoins"), "x40");
    Seconds(3.1f);
    Tap("ResultPanel", "BackButton");
    // 20 from the win and 20 from the video; going back adds nothing.
    EXPECT_EQ(player().currency.Hard(), 40);
}

TEST_F(ResultPanel, LossKeepsTheCoinsButOpensNothingAndASkipPaysBoth) {
    Lose(12);
    EXPECT_EQ(T("StatusBarText"), "You Lost!");
    EXPECT_EQ(player().currency.Soft(), 12) << "banked as the result shows";
    EXPECT_EQ(T("HardCoins"), "x0");
    EXPECT_FALSE(Shown("ResultPanel", "PercentContainer"));
    Seconds(3.1f);
    Tap("ResultPanel", "RetryLevelButton");
    EXPECT_EQ(player().currency.Soft(), 12);
    EXPECT_EQ(player().currency.Hard(), 0);
    // Retrying stays on the same level.
    EXPECT_EQ(player().playerCurrentLevel, 1);

    Lose(8);
    // Tapped right after the loss: unlike retry, the skip does not wait for the delay.
    Tap("ResultPanel", "SkipLevelButton");
    EXPECT_EQ(player().playerCurrentLevel, 1) << "nothing before the video pays";
    ads->FireReward();
    // 12 from the first loss and 8 from this one. The skip then pays the 20 hard coins that a win
    // would have paid and moves to level 2.
    EXPECT_EQ(player().currency.Soft(), 20);
    EXPECT_EQ(player().currency.Hard(), 20);
    EXPECT_EQ(player().playerCurrentLevel, 2);
    EXPECT_EQ(ctx->currentLevel->EndType, game::LevelResult::skipped);
}

TEST_F(ResultPanel, KeyTextsFollowTheLevelsKey) {
    player().isRateUs = true;
    // Without a key on the level the image is hidden and the amount is empty, not x0.
    Win(1);
    EXPECT_FALSE(Shown("ResultPanel", "KeyImage"));
    EXPECT_EQ(T("KeyAmount"), "");

    GiveKey(true);
    Win(1);
    EXPECT_EQ(T("KeyAmount"), "x1");
    EXPECT_EQ(Find("ResultPanel", "KeyImage")->GetComponent<engine::Image>()->sprite, "key");
    // The key is still the picked one, but a loss does not earn it, so the panel shows x0 and the
    // lock.
    Lose(1);
    EXPECT_EQ(T("KeyAmount"), "x0");
    EXPECT_EQ(Find("ResultPanel", "KeyImage")->GetComponent<engine::Image>()->sprite, "lock");
}

TEST_F(ResultPanel, AWinOrASkipCreditsAPickedKeyOnceUpToTheCap) {
    player().isRateUs = true;
    enum class End { Win, Loss, LossSkipped };
    struct Case {
        const char* name;
        int keysBefore;
        bool picked;
        End end;
        int keysAfter;
        bool levelRecorded;
    };
    // The cap is 3 keys. At the cap the count stays at 3, yet the level is still recorded as
    // having given its key. A loss credits nothing and records nothing, until a skip turns it into
    // a win: 1 becomes 2.
    const Case cases[] = {
        {"win with the key", 0, true, End::Win, 1, true},
        {"win one short of the cap", 2, true, End::Win, 3, true},
        {"win at the cap", 3, true, End::Win, 3, true},
        {"win, key missed", 1, false, End::Win, 1, false},
        {"loss with the key", 1, true, End::Loss, 1, false},
        {"loss skipped with the key", 1, true, End::LossSkipped, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player().currency.collectedKey = c.keysBefore;
        // Cleared so that a record of level 4 can only come from the case at hand.
        player().keyLevels.clear();
        ctx->currentLevel->LevelID = 4;
        GiveKey(c.picked);
        if (c.end == End::Win) {
            Win(3);
        } else {
            Lose(3);
            if (c.end == End::LossSkipped) {
                // Makes a video ready for the skip, as an earlier case may have used one up.
                ads->FireLoaded();
                Tap("ResultPanel", "SkipLevelButton");
                ads->FireReward();
            }
        }
        EXPECT_EQ(player().currency.CollectedKey(), c.keysAfter);
        EXPECT_EQ(player().IsKeyPickUp(4), c.levelRecorded) << "a taken key is not placed on its level again";
        EXPECT_NE(ctx->prefs->GetString("_playerSave").find("\"collectedKey\":" + std::to_string(c.keysAfter)),
                  std::string::npos)
            << "stored with the result";
        if (c.end == End::LossSkipped) continue;  // the next run has started
        Seconds(3.1f);
        Tap("ResultPanel", c.end == End::Win ? "NextLevelButton" : "RetryLevelButton");
        EXPECT_EQ(player().currency.CollectedKey(), c.keysAfter) << "leaving credits nothing more";
        // Counts the entries instead of only looking for one, so that a level recorded twice would
        // be noticed.
        EXPECT_EQ(std::count(player().keyLevels.begin(), player().keyLevels.end(), 4), c.levelRecorded ? 1 : 0);
    }
}

TEST_F(ResultPanel, ExperienceGrowsBy200EarlyAndStopsAt1000) {
    player().isRateUs = true;
    // The gain of 200 holds for low player levels, so the test first makes sure that it starts
    // below 3.
    ASSERT_LT(player().playerLevel, 3);
    Win(0);
    EXPECT_EQ(player().playerExp, 200);
    EXPECT_TRUE(Shown("ResultPanel", "PercentContainer"));
    Seconds(0.4f);
    // 200 of 1000 is 20%; the text is read after 0.4 s, when the progress has reached its value.
    EXPECT_EQ(T("HeroProgressText"), "20%");
    // Only 50 are left to the limit, so the next gain is cut and the sum stops at 1000.
    player().playerExp = 950;
    Win(0);
    EXPECT_EQ(player().playerExp, 1000);
}

TEST_F(ResultPanel, RefusingTheOfferedHeroResetsProgressAndNeverOffersItAgain) {
    player().isRateUs = true;
    // 900 and the gain of 200 pass the limit of 1000, so this one win fills the progress and
    // brings up the hero offer.
    player().playerExp = 900;
    Win(0);
    Seconds(0.4f);
    ASSERT_TRUE(Shown("ResultPanel", "RewardContainer"));
    // Kept before the refusal, because refusing moves the progress on to another hero.
    const game::HeroType offered = player().CurrentHeroInProgress();
    Tap("ResultPanel", "CloseRewardContainerButton");
    EXPECT_EQ(player().playerExp, 0);
    const auto& refused = player().PlayerRefusedHeroes();
    EXPECT_NE(std::find(refused.begin(), refused.end(), offered), refused.end());
    EXPECT_NE(player().CurrentHeroInProgress(), offered);
    // Lets the bar run back before its fill is read; the fill image is the first child of the bar.
    Seconds(0.4f);
    EXPECT_EQ(Find("ResultPanel", "HeroProgressBar")
                  ->transform()
                  .GetChild(0)
                  ->gameObject()
                  ->GetComponent<engine::Image>()
                  ->fillAmount,
              0.f);
}

TEST_F(ResultPanel, HeroOfferIsGivenOnlyByTheVideosReward) {
    player().isRateUs = true;
    player().playerExp = 900;
    Win(0);
    Seconds(0.4f);
    const game::HeroType offered = player().CurrentHeroInProgress();
    Tap("ResultPanel", "GetRewardButton");
    // The tap only asks for the video, so the hero is not owned yet.
    EXPECT_EQ(player().GetPalyerHeroByType(offered), nullptr);
    ads->FireReward();
    EXPECT_NE(player().GetPalyerHeroByType(offered), nullptr);
    // The new hero is also put on at once, and its unlock is reported a single time.
    EXPECT_EQ(player().CurrentHero(), offered);
    EXPECT_EQ(Reports("skin_unlock"), 1);
}

TEST_F(ResultPanel, RateUsFollowsTheGate) {
    // isRateUs is left unset here, so the first win already asks.
    Win(0);
    ASSERT_TRUE(Shown("RateUsPanel", "RateUsContainer"));
    EXPECT_TRUE(Shown("ResultPanel", "ResultPanelContainer")) << "rate-us opens over the result";
    Tap("RateUsPanel", "NotGoodButton");
    EXPECT_FALSE(Shown("RateUsPanel", "RateUsContainer"));
    EXPECT_TRUE(Shown("ResultPanel", "ResultPanelContainer"));

    // The clock counts 10,000,000 units to the second, so hours are multiplied by 3600 and by that
    // number.
    now += 71LL * 3600 * 10'000'000;  // 71 hours later
    Win(0);
    EXPECT_FALSE(Shown("RateUsPanel", "RateUsContainer"));
    // 73 hours after the first prompt, so the waiting time ends somewhere between 71 and 73 hours.
    now += 2LL * 3600 * 10'000'000;
    Win(0);
    ASSERT_TRUE(Shown("RateUsPanel", "RateUsContainer"));
    Tap("RateUsPanel", "GoodButton");
    ASSERT_EQ(ctx->application.openedUrls().size(), 1u);
    EXPECT_EQ(ctx->application.openedUrls()[0], "market://details?id=com.smashway.game");
    // Far beyond the waiting time, so only the rating already given can hold the prompt back.
    now += 1000LL * 3600 * 10'000'000;
    Win(0);
    EXPECT_FALSE(Shown("RateUsPanel", "RateUsContainer")) << "a player who rated is never asked again";
}

}  // namespace
