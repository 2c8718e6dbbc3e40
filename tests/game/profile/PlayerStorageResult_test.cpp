/*
 * Checks how a finished run is paid out. Opening fixes the result and credits a win's experience,
 * banking pays the coins and, for a win, the other rewards, and after that a video can multiply a
 * win's reward or a skip can pay a loss as a win. The tests drive these steps in order on a fresh
 * Rig and compare the player's balances with the expected ones. They also check that repeated
 * steps pay nothing more and that the stored profile follows the payments.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "ProfileTestSupport.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/PlayerStorage.h"

using namespace profile_test;
using game::CurrencyType;
using game::LevelOutcome;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// What the result can be followed by, the video's multiplier or the skip; each is tried twice.
enum class Then { Nothing, Video, Skip };

// Comparing these values as one means that each case also checks what must stay unchanged, such as
// the keys after a video.
struct Paid {
    std::int32_t shown, soft, hard, hardTemp, keys, level;
    bool keyRecorded;
    std::int32_t exp;
    bool operator==(const Paid&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Paid& p) {
    return os << "shown " << p.shown << " soft " << p.soft << " hard " << p.hard << " hardTemp " << p.hardTemp
              << " keys " << p.keys << " level " << p.level << " keyRecorded " << p.keyRecorded << " exp " << p.exp;
}

// The order must match the fields of Paid: neighbouring integers share one type, so a swap would
// still compile. The shown value comes from the stored result, the rest from the player.
Paid Of(Rig& rig) {
    const game::Player& p = rig.player();
    return {rig.storage.LastRunResult().soft, p.currency.Soft(),    p.currency.Hard(), p.currency.HardTemp(),
            p.currency.CollectedKey(),        p.playerCurrentLevel, p.IsKeyPickUp(3),  p.playerExp};
}

}  // namespace

// Level 4 of the first world, key index 3; defaults: 20 hard coins a win, x5 (x2 on a bonus
// level), at most 3 keys, 200 experience a win for a new player.
TEST(RunResult, PaysEachPartOnceAndSavesIt) {
    // In the first row 5 coins held plus 35 from the run give 40. A video turns 35 into 35 x 5 =
    // 175, or on a bonus level leaves the coins and raises the hard coins to 20 x 2 = 40. A
    // skipped loss gains the hard coins, key and level of a win but no experience. In the last two
    // rows the amounts would pass the int32 range and stop at kMax.
    struct Case {
        const char* name;
        bool win;
        LevelOutcome level;
        Then then;
        std::int32_t softBefore, softTmp, keysBefore;
        Paid paid;
    };
    const LevelOutcome plain{false, false, 3}, withKey{false, true, 3}, bonus{true, false, 3};
    // clang-format off
    const Case cases[] = {
        //  name                               win    level    then           soft  run   keys   shown  soft  hard tmp keys lvl taken  exp
        {"win without a key",                  true,  plain,   Then::Nothing, 5,    35,   0,    {35,   40,   20,  20, 0,   5,  false, 200}},
        {"win with the key",                   true,  withKey, Then::Nothing, 0,    35,   0,    {35,   35,   20,  20, 1,   5,  true,  200}},
        {"win one key short of the cap",       true,  withKey, Then::Nothing, 0,    35,   2,    {35,   35,   20,  20, 3,   5,  true,  200}},
        {"win at the key cap",                 true,  withKey, Then::Nothing, 0,    35,   3,    {35,   35,   20,  20, 3,   5,  true,  200}},
        {"loss banks the coins only",          false, withKey, Then::Nothing, 0,    12,   1,    {12,   12,   0,   20, 1,   4,  false, 0}},
        {"loss skipped is paid as a win",      false, withKey, Then::Skip,    0,    12,   1,    {12,   12,   20,  20, 2,   5,  true,  0}},
        {"video multiplies the coins",         true,  plain,   Then::Video,   0,    35,   0,    {175,  175,  20,  20, 0,   5,  false, 200}},
        {"video on a bonus level: hard coins", true,  bonus,   Then::Video,   0,    35,   0,    {35,   35,   40,  40, 0,   5,  false, 200}},
        {"video after a loss pays nothing",    false, plain,   Then::Video,   0,    12,   0,    {12,   12,   0,   20, 0,   4,  false, 0}},
        {"skip after a win pays nothing",      true,  withKey, Then::Skip,    0,    35,   0,    {35,   35,   20,  20, 1,   5,  true,  200}},
        {"coins banked near the limit",        true,  plain,   Then::Video,   kMax - 10, 100, 0, {500,  kMax, 20,  20, 0,   5,  false, 200}},
        {"multiplied coins stop at the limit", true,  plain,   Then::Video,   0,    kMax / 2 + 1, 0, {kMax, kMax, 20, 20, 0,  5,  false, 200}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        game::Player& p = rig.player();
        p.playerCurrentLevel = 4;
        p.currency._soft = c.softBefore;
        p.currency._softTmp = c.softTmp;
        p.currency.collectedKey = c.keysBefore;

        rig.storage.OpenRunResult(rig.params(), c.win, c.level);
        // The run's coins wait in _softTmp until the bank, although a win's experience is already
        // credited by now.
        EXPECT_EQ(p.currency._soft, c.softBefore) << "opening pays nothing";
        EXPECT_FALSE(rig.prefs.HasKey("_playerSave")) << "nor saves";
        // The second pass repeats the bank and the follow-up on the same result, so a payment made
        // again would show as a larger balance.
        for (int time = 0; time < 2; ++time) {
            rig.storage.BankRunResult(rig.params());
            if (c.then == Then::Video) rig.storage.MultiplyRunResult(rig.params());
            if (c.then == Then::Skip) rig.storage.SkipRunResult(rig.params());
            EXPECT_EQ(p.currency._softTmp, 0);
            EXPECT_EQ(Of(rig), c.paid) << (time == 0 ? "paid" : "paid twice");
            EXPECT_EQ(rig.prefs.GetString("_playerSave"), game::PlayerSave::Write(p)) << "saved as paid";
        }
    }
}

// The run is a loss, which a skip can turn into a win; it is the missing bank that makes the call
// return false. The same call succeeds after BankRunResult, paying 20 hard coins and moving level
// 1 to 2.
TEST(RunResult, PaymentsComeOnlyAfterTheBank) {
    Rig rig;
    rig.player().currency._softTmp = 10;
    rig.storage.OpenRunResult(rig.params(), false, {});
    EXPECT_FALSE(rig.storage.MultiplyRunResult(rig.params()));
    EXPECT_FALSE(rig.storage.SkipRunResult(rig.params()));
    EXPECT_EQ(rig.player().currency.Hard(), 0);
    EXPECT_EQ(rig.player().playerCurrentLevel, 1);
    EXPECT_FALSE(rig.prefs.HasKey("_playerSave"));
    rig.storage.BankRunResult(rig.params());
    EXPECT_TRUE(rig.storage.SkipRunResult(rig.params()));
    EXPECT_EQ(rig.player().currency.Hard(), 20);
    EXPECT_EQ(rig.player().playerCurrentLevel, 2);
}

// On an ordinary level 35 coins give 35 x 5 = 175. On a bonus level the run's coins play no part
// and the offer is 20 x 2 = 40 hard coins. The product of kMax / 2 and 5 is cut to kMax, and a run
// without coins still has an offer, of 0.
TEST(RunResult, OfferIsHardCoinsOnABonusLevelElseTheRunsCoins) {
    struct Case {
        LevelOutcome level;
        std::int32_t softTmp;
        game::RewardOffer offer;
    };
    const Case cases[] = {
        {{false, false, 0}, 35, {175, 5, CurrencyType::SoftCoin}},
        {{false, false, 0}, 0, {0, 5, CurrencyType::SoftCoin}},
        {{false, false, 0}, kMax / 2, {kMax, 5, CurrencyType::SoftCoin}},
        {{true, false, 0}, 35, {40, 2, CurrencyType::HardCoin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.softTmp);
        Rig rig;
        rig.player().currency._softTmp = c.softTmp;
        rig.storage.OpenRunResult(rig.params(), true, c.level);
        EXPECT_EQ(rig.storage.RunResultOffer(rig.params()), c.offer);
        rig.storage.BankRunResult(rig.params());
        // Banking empties _softTmp, so the offer has to come from the opened result and not from
        // that field.
        EXPECT_EQ(rig.storage.RunResultOffer(rig.params()), c.offer) << "the banked coins are still offered";
    }
}

// A win gives 200 at player level 1 and 100 at level 3, and the total stops at 1000, as with 950 +
// 200. The last row starts 5 below the int32 limit, where a plain addition would overflow before
// the cap applied.
TEST(RunResult, AWinsExperienceIsDoubledEarlyAndCapped) {
    struct Case {
        std::int32_t playerLevel, expBefore, expAfter;
    };
    const Case cases[] = {{1, 0, 200}, {3, 0, 100}, {1, 950, 1000}, {4, kMax - 5, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerLevel);
        Rig rig;
        rig.player().playerLevel = c.playerLevel;
        rig.player().playerExp = c.expBefore;
        rig.storage.OpenRunResult(rig.params(), true, {});
        EXPECT_EQ(rig.player().playerExp, c.expAfter);
    }
    Rig rig;
    rig.player().playerExp = 300;
    rig.storage.OpenRunResult(rig.params(), false, {});
    EXPECT_EQ(rig.player().playerExp, 300) << "a loss earns none";
}

// Key index 19 goes with level 20, the last one, so the win moves to the next world at level 1.
// Leaving Primitive, index 19 must not turn up in Mining's list, where it would mark a key not yet
// taken. Leaving Third, the list is kept and gains 19.
TEST(RunResult, TheLastLevelsKeyStaysInItsWorld) {
    struct Case {
        game::WorldType world;
        std::vector<std::int32_t> keyLevelsBefore, keyLevelsAfter;
        game::WorldType next;
    };
    const Case cases[] = {
        // A new world starts with no key taken.
        {game::WorldType::Primitive, {2, 7}, {}, game::WorldType::Mining},
        // Past the last world the list is kept, as a new pass starts.
        {game::WorldType::Third, {2}, {2, 19}, game::WorldType::Primitive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.world));
        Rig rig;
        game::Player& p = rig.player();
        p.worldType = c.world;
        p.playerCurrentLevel = 20;
        p.keyLevels = c.keyLevelsBefore;
        rig.storage.OpenRunResult(rig.params(), true, {false, true, 19});
        rig.storage.BankRunResult(rig.params());
        EXPECT_EQ(p.worldType, c.next);
        EXPECT_EQ(p.playerCurrentLevel, 1);
        EXPECT_EQ(p.keyLevels, c.keyLevelsAfter);
        EXPECT_EQ(p.currency.CollectedKey(), 1) << "the key itself is credited";
    }
}
