// What the result screen shows is the player's as soon as it is shown: a game closed, paused
// or killed on it starts again with the level won open and the run's coins banked, once.
// The whole game is composed on a profile folder and played by the bot; the next start is a
// new composition on the same folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/GameStorage.h"
#include "game/levels/CurrentLevel.h"
#include "sdk/RewardedVideoHouse.h"
#include "support/ComposedGame.h"

namespace {

using composed::Game;
namespace fs = std::filesystem;

constexpr int kStartSoft = 1000;
constexpr int kStartHard = 50;

// How the game on the result screen ends.
enum class End {
    Quit,           // the window closed, or SIGTERM: an application quit, then the teardown
    PauseThenQuit,  // a hidden page or a minimised window first
    Teardown,       // the context destroyed with no quit at all
    Kill,           // kill -9: only what the store held at that moment counts
};

struct Case {
    const char* name;
    int level;   // level of the first world the run plays
    bool win;    // the bot jumps every trap, or none
    bool wait;   // stays until the exits are revealed
    bool video;  // watches the video first: the coins' x5 after a win, the skip after a loss
    End end;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// What the player owns, as the game holds it.
struct Owned {
    int world = 0, level = 0, soft = 0, hard = 0, softTmp = 0, keys = 0, wins = 0, exp = 0;
    bool operator==(const Owned&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Owned& o) {
    return os << "world " << o.world << " level " << o.level << " soft " << o.soft << " hard " << o.hard << " softTmp "
              << o.softTmp << " keys " << o.keys << " wins " << o.wins << " exp " << o.exp;
}

Owned Of(const game::Player& p) {
    return Owned{static_cast<int>(p.worldType), p.playerCurrentLevel,    p.currency._soft,   p.currency._hard,
                 p.currency._softTmp,           p.currency.collectedKey, p.playerWinsAmount, p.playerExp};
}

// "x110" -> 110.
int Amount(const std::string& text) { return text.size() > 1 && text[0] == 'x' ? std::stoi(text.substr(1)) : -1; }

class ResultKept : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir = composed::FreshDir(std::string("kept-") + GetParam().name);
        // A profile on the level the case plays, with coins in the wallet.
        game::Player p;
        p.playerCurrentLevel = GetParam().level;
        p.currency._soft = kStartSoft;
        p.currency._hard = kStartHard;
        p.isRateUs = true;  // no rate-us prompt over the result
        composed::WriteProfile(dir, p);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A new start on the folder: what the loaded profile holds.
    Owned Restart() {
        Game g(dir);
        g.Frames(3);  // the profile is loaded on the first frame
        const Owned o = Of(g.player());
        g.ctx->scene.ApplicationQuit();
        return o;
    }

    fs::path dir;
};

TEST_P(ResultKept, TheResultShownIsBankedOnce) {
    const Case& c = GetParam();
    Owned expected;
    int winExp = 0;  // hero progress one win credits
    {
        Game g(dir);
        ASSERT_TRUE(g.PlayToResult(c.win)) << "no result within 300 s";
        ASSERT_EQ(g.TextOf("ResultPanel", "StatusBarText"), c.win ? "Complete!" : "You Lost!");
        if (c.wait) {
            g.Frames(4 * 60);
            ASSERT_TRUE(g.Shown("ResultPanel", c.win ? "NextLevelButton" : "RetryLevelButton"));
        }
        const bool keyPicked = g.ctx->currentLevel->KeyIsPickUp();
        if (c.video) {
            const int before = Amount(g.TextOf("ResultPanel", "SoftCoins"));
            ASSERT_TRUE(g.Tap("ResultPanel", c.win ? "AdsRewardButton" : "SkipLevelButton"));
            auto* house = dynamic_cast<sdk::HouseRewardedVideo*>(g.ctx->ads.get());
            ASSERT_NE(house, nullptr);
            ASSERT_TRUE(house->showing());
            // The bot watches to the end and closes the video; the game ends at once after.
            for (int i = 0; i < 60 * 20 && house->showing(); ++i) g.Frames(1);
            ASSERT_FALSE(house->showing());
            if (c.win)
                ASSERT_EQ(Amount(g.TextOf("ResultPanel", "SoftCoins")), 5 * before)
                    << "the video pays five times the coins";
            else
                ASSERT_EQ(g.player().playerCurrentLevel, c.level + 1) << "the video skips the level";
        }
        const bool opened = c.win || c.video;  // a win, or a loss skipped
        // What the screen promises, against the profile the case started from.
        const int coins = Amount(g.TextOf("ResultPanel", "SoftCoins"));
        const int hard = Amount(g.TextOf("ResultPanel", "HardCoins"));
        ASSERT_GE(coins, 0);
        ASSERT_GE(hard, 0);
        EXPECT_GT(coins, 0) << "the run carries coins";
        expected.world = 0;
        expected.level = opened ? c.level + 1 : c.level;
        expected.soft = kStartSoft + coins;
        // A loss shows no hard coins; its skip pays a win's.
        const int skipHard = g.ctx->gameStorage->GameBaseParameters().HardMoneyLevel();
        expected.hard = kStartHard + (c.win ? hard : (opened ? skipHard : 0));
        expected.keys = opened && keyPicked ? 1 : 0;
        expected.wins = opened ? 1 : 0;
        // Hero progress is credited with the win, once.
        const game::GameBaseParameters& params = g.ctx->playerStorage->Parameters();
        const int early = g.player().playerLevel < params.EarlyLevel() ? params.EarlyLevelMiltiplier() : 1;
        winExp = params.ExpCountForLevel() * early;
        ASSERT_LT(2 * winExp, params.ExpCountToNewReward()) << "two wins stay short of the hero offer";
        expected.exp = c.win ? winExp : 0;
        EXPECT_EQ(g.player().playerExp, expected.exp);

        switch (c.end) {
            case End::Quit:
                g.ctx->scene.ApplicationQuit();
                break;
            case End::PauseThenQuit:
                g.ctx->scene.ApplicationPause(true);
                g.Frames(1);
                g.ctx->scene.ApplicationQuit();
                break;
            case End::Teardown:
                break;
            case End::Kill: {
                // The store as it is now is all that survives; the teardown's writes do not.
                const std::string stored = composed::ReadFile(dir / "prefs.json");
                g.bot.reset();
                g.ctx.reset();
                composed::WriteFile(dir / "prefs.json", stored);
                break;
            }
        }
    }
    EXPECT_EQ(Restart(), expected);
    // A second start banks nothing again, and the next run is the level after the one won
    // (the one lost): its win is counted once more, and so is its hero progress.
    Game g(dir);
    g.Frames(3);
    EXPECT_EQ(Of(g.player()), expected);
    ASSERT_TRUE(g.PlayToResult(true));
    const Owned replayed = Of(g.player());
    EXPECT_EQ(replayed.level, expected.level + 1);
    EXPECT_EQ(replayed.wins, expected.wins + 1);
    EXPECT_EQ(replayed.exp, expected.exp + winExp);
}

std::string Named(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// Level 6 of the first world (the one of the report) is a bonus level; level 3 has traps to
// lose on, a key and the five-times video.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ResultKept,
                         ::testing::Values(
                             //   name                level win    wait   video  end
                             Case{"WinQuit",             6, true,  true,  false, End::Quit},
                             Case{"WinQuitAtOnce",       6, true,  false, false, End::Quit},
                             Case{"WinPauseThenQuit",    6, true,  true,  false, End::PauseThenQuit},
                             Case{"WinTeardown",         6, true,  true,  false, End::Teardown},
                             Case{"WinKill",             6, true,  true,  false, End::Kill},
                             Case{"WinKillAtOnce",       6, true,  false, false, End::Kill},
                             Case{"WinVideoKill",        3, true,  false, true,  End::Kill},
                             Case{"WinVideoQuit",        3, true,  false, true,  End::Quit},
                             Case{"LossQuit",            3, false, true,  false, End::Quit},
                             Case{"LossPauseThenQuit",   3, false, true,  false, End::PauseThenQuit},
                             Case{"LossTeardown",        3, false, true,  false, End::Teardown},
                             Case{"LossKill",            3, false, true,  false, End::Kill},
                             Case{"LossKillAtOnce",      3, false, false, false, End::Kill},
                             Case{"LossSkipKill",        3, false, true,  true,  End::Kill},
                             Case{"LossSkipQuit",        3, false, true,  true,  End::Quit}),
                         Named);
// clang-format on

}  // namespace
