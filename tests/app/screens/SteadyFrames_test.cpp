// A steady frame allocates nothing: the whole game composed headless, a run played by the
// bot (walls smashed and jumped, coins and their flying icons, punches) counted from a
// second after its start, and the main menu once it is up. This binary counts every
// operator new (bench/AllocCount.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocCount.h"
#include "game/profile/PlayerStorage.h"
#include "support/ComposedGame.h"

namespace {

using composed::Game;

// The frames that allocated, as "frame:count", for the failure message.
struct Counted {
    std::uint64_t total = 0;
    std::string frames;
};

template <class F>
Counted CountFrames(Game& g, int frames, F&& keepGoing) {
    Counted c;
    for (int i = 0; i < frames && keepGoing(); ++i) {
        const std::uint64_t before = benchalloc::Count();
        g.Frames(1);
        const std::uint64_t n = benchalloc::Count() - before;
        if (n == 0) continue;
        c.total += n;
        if (c.frames.size() < 200) c.frames += " " + std::to_string(i) + ":" + std::to_string(n);
    }
    return c;
}

game::Player Profile(int level) {
    game::Player p;
    p.playerCurrentLevel = level;
    p.isRateUs = true;  // nothing over the result
    p.isGDRPUsed = true;
    return p;
}

TEST(SteadyFrames, ARunAllocatesNothing) {
    // Level 3 has both kinds of wall and coins all along. The first run fills the pools
    // (routine frames, tweens, icons, lists at their largest); the second one is counted.
    const auto dir = composed::FreshDir("steady-run");
    composed::WriteProfile(dir, Profile(3));
    {
        Game g(dir);
        g.bot = std::make_unique<app::bot::Autoplay>(*g.ctx, app::bot::Autoplay::Settings{5, 0.f, false});
        auto& driver = g.bot->driver();
        for (int i = 0; i < 60 * 120 && !(driver.records().size() == 1 && driver.inRun()); ++i) g.Frames(1);
        ASSERT_TRUE(driver.records().size() == 1 && driver.inRun()) << "no second run within two minutes";
        g.Frames(60);  // the level start settles
        const int coinsBefore = g.player().currency.SoftTmp();
        const Counted c = CountFrames(g, 600, [&] { return driver.inRun(); });
        // The window must have been a real stretch of play, not an idle or ended run.
        EXPECT_TRUE(driver.inRun()) << "the run ended inside the counted frames";
        EXPECT_GT(g.player().currency.SoftTmp(), coinsBefore) << "nothing picked up while counting";
        EXPECT_EQ(c.total, 0u) << "allocations in steady run frames (frame:count):" << c.frames;
    }
    composed::fs::remove_all(dir);
}

TEST(SteadyFrames, TheMenuAllocatesNothing) {
    const auto dir = composed::FreshDir("steady-menu");
    composed::WriteProfile(dir, Profile(1));
    {
        Game g(dir);
        ASSERT_TRUE(g.WaitShown("MainPanel", "MainPanelContainer")) << "no menu";
        g.Frames(60);  // its entrance motions end
        const Counted c = CountFrames(g, 300, [] { return true; });
        EXPECT_TRUE(g.Shown("MainPanel", "MainPanelContainer"));
        EXPECT_EQ(c.total, 0u) << "allocations in steady menu frames (frame:count):" << c.frames;
    }
    composed::fs::remove_all(dir);
}

}  // namespace
