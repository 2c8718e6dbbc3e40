/*
 * Checks how a player profile is loaded from and saved to a preference store under `_playerSave`,
 * and what becomes of text that cannot be taken over in full. Rig joins the storage to an
 * in-memory store, a small hero catalogue and a clock that moves only through `now`. The loading
 * tests put text into the store, call LoadingPlayer, then look at the profile, the log and the
 * stored keys. Later tests cover rules built on the profile: money earned while away, the rate-us
 * gate, the price of the offline upgrade, and two display choices kept under keys of their own.
 */
#include "game/profile/PlayerStorage.h"

#include <gtest/gtest.h>

#include <memory>

#include "ProfileTestSupport.h"
#include "engine/Scene.h"
#include "game/profile/PlayerSave.h"
#include "game/services/Metrica.h"
#include "sdk/RecordingAnalyticsSink.h"

using namespace profile_test;
using game::HeroType;
using game::PlayerSave;
using game::SkinType;
using game::TaskType;

TEST(PlayerStorage, FirstStartGivesAFreshProfileWithFourTasks) {
    Rig rig;
    int loaded = 0;
    // The event is static and outlives the test, while the handler captures `loaded` by reference,
    // so it is unsubscribed with the same `&rig` owner before either goes out of scope.
    game::PlayerStorage::PlayerLoaded.Subscribe(&rig, 0, [&] { ++loaded; });
    rig.storage.LoadingPlayer();
    game::PlayerStorage::PlayerLoaded.Unsubscribe(&rig, 0);

    const game::Player& p = rig.player();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(p.worldType, game::WorldType::Primitive);
    EXPECT_EQ(p.playerCurrentLevel, 1);
    EXPECT_EQ(p.currentHero, HeroType::Puppet);
    EXPECT_EQ(p.fittedSkin, SkinType::Alpha);
    EXPECT_EQ(p.playerLevel, 1);
    // The load stamps the session in memory only; the store stays empty until a save.
    EXPECT_EQ(p.timeLastSession.value, kStart);
    EXPECT_EQ(p.currency.moneyForAllTime, 0);
    ASSERT_EQ(p.playerTasks.size(), 4u);
    const TaskType order[] = {TaskType::Collect, TaskType::Destroy, TaskType::GetHero, TaskType::ViewingAds};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.playerTasks[i].taskType, order[i]);
        EXPECT_EQ(p.playerTasks[i].taskLevel, 0);
        EXPECT_EQ(p.playerTasks[i].taskProgress, 0);
        // Only the GetHero task names a hero: Nulk, which follows the starting Puppet in Rig's
        // catalogue.
        EXPECT_EQ(p.playerTasks[i].heroType, i == 2 ? HeroType::Nulk : HeroType::None);
    }
    EXPECT_TRUE(rig.prefs.values().empty()) << "a load writes nothing";
}

TEST(PlayerStorage, SaveThenLoadKeepsTheProfile) {
    Rig rig;
    rig.storage.LoadingPlayer();
    game::Player& p = rig.player();
    p.OpenNextLvl(8, p.worldType);
    p.AddHeroOrSkin(HeroType::Thor, game::UnlockType::specific_currency, SkinType::Beta);
    p.currency.AddCurrency(120, game::CurrencyType::SoftCoin);
    p.isFury = true;
    rig.now += 5 * kSecond;
    rig.storage.SavePlayer();
    // Saving renews the session time from the clock, so the five seconds must show here.
    EXPECT_EQ(p.timeLastSession.value, kStart + 5 * kSecond);
    const std::string saved = rig.prefs.GetString("_playerSave");

    // Blanks the live profile, so the values checked below can only come from the stored text.
    rig.storage.ConcretePlayer() = game::Player();
    rig.storage.LoadingPlayer();
    const game::Player& q = rig.player();
    EXPECT_EQ(q.playerCurrentLevel, 8);
    EXPECT_EQ(q.currency._soft, 120);
    EXPECT_TRUE(q.GetPalyerHeroByType(HeroType::Thor)->HasSkin(SkinType::Beta));
    // The flag was true at the save, yet comes back false while the two texts still match below,
    // so it is no part of the saved profile.
    EXPECT_FALSE(q.isFury);
    EXPECT_EQ(q.playerTasks.size(), 4u);
    // The clock has not moved since the save, so the load adds no offline money and writing the
    // profile again gives the same text, character for character.
    EXPECT_EQ(PlayerSave::Write(q), saved);
}

TEST(PlayerStorage, KeysOfANewerVersionAreWrittenBackByTheNextSave) {
    Rig rig;
    // Keys the reader does not know travel with the profile and are written after the last known
    // one, `isVibrationcOn`, in their stored order. The check on the ending pins both their place
    // and their nested content.
    rig.prefs.SetString("_playerSave", R"({"playerCurrentLevel":4,"legacyField":true,"pets":[{"name":"Rex"}]})");
    rig.storage.LoadingPlayer();
    EXPECT_EQ(rig.player().playerCurrentLevel, 4);
    rig.storage.SavePlayer();
    const std::string saved = rig.prefs.GetString("_playerSave");
    EXPECT_TRUE(saved.ends_with(R"("isVibrationcOn":true,"legacyField":true,"pets":[{"name":"Rex"}]})")) << saved;
    EXPECT_NE(saved.find(R"("playerCurrentLevel":4)"), std::string::npos);
    EXPECT_FALSE(rig.prefs.HasKey(rig.storage.UnreadableKey())) << "nothing is lost, so nothing is kept aside";
}

// A mended value's stored text is kept aside whole, and the load says what it mended.
TEST(PlayerStorage, AMendedSaveIsKeptWholeAndSaysWhatWasMended) {
    Rig rig;
    // Two numbers lie outside their ranges and move to the nearest bound: 0 in 1..10 becomes 1,
    // and 2147483647 in 1..20 becomes 20. The valid `_soft` passes through unchanged.
    const std::string text = R"({"basicSpeed":0,"playerCurrentLevel":2147483647,"currency":{"_soft":70}})";
    rig.prefs.SetString("_playerSave", text);
    rig.storage.LoadingPlayer();
    EXPECT_EQ(rig.player().basicSpeed, 1.f);
    EXPECT_EQ(rig.player().playerCurrentLevel, 20);
    EXPECT_EQ(rig.player().currency._soft, 70);
    EXPECT_EQ(rig.prefs.GetString("_playerSave.unreadable"), text);
    const std::string log = rig.log.str();
    EXPECT_NE(log.find("the stored profile's basicSpeed: 0 is outside 1..10, mended to 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("playerCurrentLevel: 2147483647 is outside 1..20, mended to 20"), std::string::npos) << log;
    // This save puts the mended values into the main key, so the copy kept aside is then the only
    // record of the original numbers and must survive it.
    rig.storage.SavePlayer();
    EXPECT_TRUE(PlayerSave::Read(rig.prefs.GetString("_playerSave")).Complete());
    EXPECT_EQ(rig.prefs.GetString("_playerSave.unreadable"), text);
}

// A cut save keeps what stands before the cut and the whole text aside.
TEST(PlayerStorage, ACutSaveKeepsWhatStandsBeforeTheCut) {
    Rig rig;
    // The text breaks off inside a key of the nested currency object. Values finished before that
    // point count, even `_soft` in an object that never closes; the tasks, which the text never
    // reached, are filled in to the usual four.
    const std::string text = R"({"worldType":1,"keyLevels":[1,4],"playerCurrentLevel":9,"currency":{"_soft":70,"_ha)";
    rig.prefs.SetString("_playerSave", text);
    rig.storage.LoadingPlayer();
    EXPECT_EQ(rig.player().worldType, game::WorldType::Mining);
    EXPECT_EQ(rig.player().keyLevels, (std::vector<std::int32_t>{1, 4}));
    EXPECT_EQ(rig.player().playerCurrentLevel, 9);
    EXPECT_EQ(rig.player().currency._soft, 70);
    EXPECT_EQ(rig.player().playerTasks.size(), 4u);
    EXPECT_EQ(rig.prefs.GetString("_playerSave.unreadable"), text);
    const std::string log = rig.log.str();
    // The reader runs out of text rather than meeting a wrong character, so the reported position
    // equals the text's length.
    EXPECT_NE(log.find("the stored profile is cut off or damaged from character " + std::to_string(text.size())),
              std::string::npos)
        << log;
}

TEST(PlayerStorage, UnreadableTextGivesFirstRunAndIsKeptUnderASecondKey) {
    // None of these has an object at the top level. The first is not JSON, the second is an array,
    // and the third is a JSON string whose content looks like a profile but is not unwrapped.
    const char* texts[] = {"not json", "[1]", "\"{\\\"worldType\\\":1}\""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Each text needs its own store: a second one set aside in the same store would go under a
        // different key.
        Rig rig;
        rig.prefs.SetString("_playerSave", text);
        rig.storage.LoadingPlayer();
        EXPECT_EQ(rig.player().playerCurrentLevel, 1);
        EXPECT_EQ(rig.player().currentHero, HeroType::Puppet);
        EXPECT_EQ(rig.player().playerTasks.size(), 4u);
        EXPECT_EQ(rig.prefs.GetString("_playerSave.unreadable"), text);
        EXPECT_EQ(rig.prefs.GetString("_playerSave"), text) << "stays until the next save";
        EXPECT_NE(rig.log.str().find("the stored profile is unreadable"), std::string::npos) << rig.log.str();
        rig.storage.SavePlayer();
        EXPECT_TRUE(PlayerSave::Read(rig.prefs.GetString("_playerSave")).Complete());
        EXPECT_EQ(rig.prefs.GetString("_playerSave.unreadable"), text);
    }
}

TEST(PlayerStorage, ANewerSaveKeepsItsProgressAndIsKeptWholeBeforeTheNextSave) {
    Rig rig;
    // An unknown enum value is skipped, not moved to a bound as a plain number is: worldType 5
    // does not fit 0..2 and task type 77 does not fit 0..4. The rest is still read, including the
    // second task, whose type 1 is Collect.
    const std::string text = R"({"worldType":5,"playerCurrentLevel":9,"isMusicOn":1,"currency":{"_soft":70},)"
                             R"("playerTasks":[{"taskType":77},{"taskType":1,"taskLevel":3}]})";
    rig.prefs.SetString("_playerSave", text);
    rig.storage.LoadingPlayer();
    EXPECT_EQ(rig.player().playerCurrentLevel, 9);
    EXPECT_EQ(rig.player().currency._soft, 70);
    EXPECT_TRUE(rig.player().isMusicOn);
    ASSERT_NE(rig.storage.GetConcreteTask(TaskType::Collect), nullptr);
    EXPECT_EQ(rig.storage.GetConcreteTask(TaskType::Collect)->taskLevel, 3);
    // One stored task survives and three are added, which makes four again.
    EXPECT_EQ(rig.player().playerTasks.size(), 4u) << "the dropped task's kind is topped up";
    EXPECT_EQ(rig.prefs.GetString("_playerSave.unreadable"), text);
    const std::string log = rig.log.str();
    EXPECT_NE(log.find("worldType (out of range 0..2) was not read"), std::string::npos) << log;
    EXPECT_NE(log.find("playerTasks[0] (out of range 0..4) was not read"), std::string::npos) << log;
    EXPECT_EQ(log.find("isMusicOn"), std::string::npos) << "a number for a flag is read";
    rig.storage.SavePlayer();
    EXPECT_EQ(rig.prefs.GetString("_playerSave.unreadable"), text);
    EXPECT_TRUE(PlayerSave::Read(rig.prefs.GetString("_playerSave")).Complete());
}

TEST(PlayerStorage, TextsKeptAsideNeverReplaceOneAnother) {
    Rig rig;
    rig.prefs.SetString("_playerSave", "first bad");
    rig.storage.LoadingPlayer();
    rig.prefs.SetString("_playerSave", "second bad");
    // The clock moves only here, so the second and third texts share one moment. The first copy
    // has the plain key, the second adds the clock's value to it, and the third needs `-2` as
    // well.
    rig.now += kMinute;
    rig.storage.LoadingPlayer();
    // A third text at the same moment as the second.
    rig.prefs.SetString("_playerSave", "third bad");
    rig.storage.LoadingPlayer();
    const std::string at = "_playerSave.unreadable." + std::to_string(rig.now);
    EXPECT_EQ(rig.prefs.GetString("_playerSave.unreadable"), "first bad");
    EXPECT_EQ(rig.prefs.GetString(at), "second bad");
    EXPECT_EQ(rig.prefs.GetString(at + "-2"), "third bad");
    rig.storage.LoadingPlayer();  // the same text again is not copied twice
    // The four keys are `_playerSave` and three copies.
    EXPECT_EQ(rig.prefs.values().size(), 4u);
}

TEST(PlayerStorage, OfflineAccrual) {
    struct Case {
        const char* name;
        std::int64_t away;  // ticks from the last session to now; negative: clock set back
        int pending;        // earnings not yet collected from an earlier start
        int expected;
    };
    // Time away counts in whole minutes, up to maxTimeCount, and here pays 12 a minute: 10.5
    // minutes gives 10 * 12 = 120, and five hours is cut to 60 * 12 = 720. Earlier pending money
    // is added to that, 50 + 120 = 170, but is dropped when no time has passed or the clock stands
    // before the last session.
    const Case cases[] = {
        {"59 s", 59 * kSecond, 0, 0},
        {"10.5 min", 10 * kMinute + 30 * kSecond, 0, 120},
        {"5 h", 300 * kMinute, 0, 720},
        {"exactly 60 min", 60 * kMinute, 0, 720},
        {"adds to pending", 10 * kMinute + 30 * kSecond, 50, 170},
        {"same instant", 0, 50, 0},
        {"clock set back", -3 * kMinute, 500, 0},
        {"earliest time", kStart - 1, 0, 720},
        {"latest time", kStart - INT64_MAX, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.params().moneyForMin = 10;
        rig.params().maxTimeCount = 60;
        game::Player stored;
        stored.offlineMoneyLv = 2;
        stored.currency.moneyForAllTime = c.pending;
        // The two extreme rows work out to stored times of 1 and INT64_MAX, so the time difference
        // is tried at both ends without overflowing here.
        stored.timeLastSession.value = kStart - c.away;
        rig.prefs.SetString("_playerSave", PlayerSave::Write(stored));
        rig.storage.LoadingPlayer();
        EXPECT_EQ(rig.player().currency.moneyForAllTime, c.expected);
        // The bonus is on offer exactly when there is money to collect.
        EXPECT_EQ(rig.player().IsOfflineBonus(), c.expected > 0);
        EXPECT_EQ(rig.player().timeLastSession.value, stored.timeLastSession.value) << "not renewed by the load";
    }
}

TEST(PlayerStorage, OfflineAccrualWithNoSessionStampsNowAndEarnsNothing) {
    Rig rig;
    rig.params().moneyForMin = 10;
    rig.params().maxTimeCount = 60;
    // The session time keeps its default, which the load takes as no earlier session. With no
    // start to count from, it stamps the current time and drops the 30 pending as well.
    game::Player stored;
    stored.currency.moneyForAllTime = 30;
    rig.prefs.SetString("_playerSave", PlayerSave::Write(stored));
    rig.storage.LoadingPlayer();
    EXPECT_EQ(rig.player().timeLastSession.value, kStart);
    EXPECT_EQ(rig.player().currency.moneyForAllTime, 0);
}

TEST(PlayerStorage, OfflineAccrualSaturatesOnHugeStoredValues) {
    Rig rig;
    rig.params().moneyForMin = 10;
    rig.params().maxTimeCount = 60;
    game::Player stored;
    // The level is already the largest int, and the pending money leaves room for only 647 more.
    // The total has to stop at 2147483647 instead of wrapping round to a negative amount.
    stored.offlineMoneyLv = 2147483647;
    stored.currency.moneyForAllTime = 2147483000;
    stored.timeLastSession.value = kStart - 30 * kMinute;
    rig.prefs.SetString("_playerSave", PlayerSave::Write(stored));
    rig.storage.LoadingPlayer();
    EXPECT_EQ(rig.player().currency.moneyForAllTime, 2147483647);
}

namespace {

// A Metrica component with a recording sink, alive for the test.
struct Analytics {
    engine::Scene scene;
    std::shared_ptr<sdk::RecordingAnalyticsSink> sink = std::make_shared<sdk::RecordingAnalyticsSink>();
    Analytics() {
        auto* go = scene.CreateGameObject("Metrica");
        // The object stays inactive while the component is added, so the sink is in place before
        // Metrica first becomes active.
        go->SetActive(false);
        go->AddComponent<game::Metrica>()->analyticsSink = sink;
        go->SetActive(true);
    }
    // A destructor's body runs before the members are destroyed, so the scene shuts down while the
    // sink is still held.
    ~Analytics() { scene.Shutdown(); }
};

}  // namespace

TEST(PlayerStorage, RateUsGateOverTime) {
    Analytics analytics;
    Rig rig;
    rig.storage.rateUsAnswered = &game::Metrica::RateUsEvent;  // as the composer wires it
    rig.storage.LoadingPlayer();
    EXPECT_TRUE(rig.storage.PlayerCanRate()) << "never answered";

    // NoRate and Close both start a wait of 259200 seconds, three days, from the moment of the
    // answer. Rate closes the gate for good.
    rig.storage.TryRateUS(game::RateUsResultType::NoRate);
    EXPECT_EQ(rig.player().dateLastRateTry.value, kStart);
    EXPECT_FALSE(rig.player().isRateUs);
    rig.now = kStart + 259199 * kSecond;
    EXPECT_FALSE(rig.storage.PlayerCanRate()) << "one second early";
    rig.now = kStart + 259200 * kSecond;
    EXPECT_TRUE(rig.storage.PlayerCanRate());

    rig.storage.TryRateUS(game::RateUsResultType::Close);
    rig.now += 259200 * kSecond;
    EXPECT_TRUE(rig.storage.PlayerCanRate());
    // The clock now stands at 518400 - 400000 = 118400 seconds after kStart, while the last answer
    // came at 259200. A negative wait must not pass for a finished one.
    rig.now -= 400000 * kSecond;  // clock set back before the last answer
    EXPECT_FALSE(rig.storage.PlayerCanRate());

    // The gate is closed at this moment, yet the answer is still recorded: asking PlayerCanRate
    // first is up to the caller.
    rig.storage.TryRateUS(game::RateUsResultType::Rate);
    EXPECT_TRUE(rig.player().isRateUs);
    rig.now += 1000 * 259200 * kSecond;
    EXPECT_FALSE(rig.storage.PlayerCanRate()) << "never again after Rate";

    ASSERT_EQ(analytics.sink->events.size(), 3u);
    // Only the first answer is reported as coming from a new player. The results are sent as text:
    // NoRate is 1, Close is 0 and Rate is 5.
    const char* reasons[] = {"new_player", "after_pause_retry", "after_pause_retry"};
    const char* results[] = {"1", "0", "5"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(analytics.sink->events[i].name, "rate_us");
        EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(analytics.sink->events[i], "show_reason"), reasons[i]);
        EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(analytics.sink->events[i], "rate_result"), results[i]);
    }
}

TEST(PlayerStorage, RateUsGateNeedsTheLevel) {
    Rig rig;
    rig.params().playerLevelToRateUs = 3;
    // Rate-us was never answered here, so no wait applies and the level alone decides. The bound
    // is inclusive: 2 fails and 3 passes.
    rig.player().playerCurrentLevel = 2;
    EXPECT_FALSE(rig.storage.PlayerCanRate());
    rig.player().playerCurrentLevel = 3;
    EXPECT_TRUE(rig.storage.PlayerCanRate());
}

TEST(PlayerStorage, OfflinePriceIsFlooredSinglePrecisionGrowth) {
    Rig rig;
    // The price grows by a tenth per level owned and loses its fraction: at level 4, 1000 * 1.1^4
    // = 1464.1 gives 1464.
    const int expected[] = {1000, 1100, 1210, 1331, 1464};
    for (int lv = 0; lv < 5; ++lv) {
        rig.player().offlineMoneyLv = lv;
        EXPECT_EQ(rig.storage.GetPriceOfflineMoney(), expected[lv]) << "level bought " << lv + 1;
    }
    rig.player().offlineMoneyLv = 2147483647;  // a huge stored level: clamped, and quickly
    EXPECT_EQ(rig.storage.GetPriceOfflineMoney(), 2147483647);
}

TEST(PlayerStorage, ReduceFlashingFollowsTheSystemUntilThePlayerChooses) {
    struct Case {
        const char* stored;  // nullptr: never chosen
        bool system;
        bool expected;
    };
    // Only "0" and "1" count as a choice and override the system. Other text such as "yes" is
    // treated like no choice, so the result follows `system`.
    const Case cases[] = {{nullptr, false, false}, {nullptr, true, true}, {"0", true, false},
                          {"1", false, true},      {"yes", true, true},   {"yes", false, false}};
    for (const Case& c : cases) {
        // A std::string cannot be built from a null pointer, so the row without a choice needs a
        // name of its own.
        SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + (c.system ? ", system asks" : ""));
        Rig rig;
        if (c.stored) rig.prefs.SetString("_reduceFlashing", c.stored);
        rig.storage.systemPrefersReducedMotion = c.system;
        EXPECT_EQ(rig.storage.ReduceFlashing(), c.expected);
    }
    Rig rig;
    // The setter writes its key itself, with no SavePlayer call.
    rig.storage.SetReduceFlashing(true);
    EXPECT_EQ(rig.prefs.GetString("_reduceFlashing"), "1") << "stored at once, beside the profile";
    EXPECT_FALSE(rig.prefs.HasKey("_playerSave"));
}

TEST(PlayerStorage, LargerTextIsAChoiceBesideTheProfile) {
    for (const char* stored : {"", "0", "1", "on"}) {
        SCOPED_TRACE(stored);
        Rig rig;
        if (*stored) rig.prefs.SetString("_largerText", stored);
        // Only "1" turns larger text on; "on" does not, and no system setting is consulted.
        EXPECT_EQ(rig.storage.LargerText(), std::string(stored) == "1");
    }
    Rig rig;
    rig.storage.SetLargerText(true);
    EXPECT_TRUE(rig.storage.LargerText());
    EXPECT_EQ(rig.prefs.GetString("_largerText"), "1");
    EXPECT_FALSE(rig.prefs.HasKey("_playerSave")) << "not a field of the saved profile";
    rig.storage.SetLargerText(false);
    EXPECT_FALSE(rig.storage.LargerText());
}
