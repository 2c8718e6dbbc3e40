// The Game speed assist through the whole game: the settings row stores the choice beside the
// profile (never in it) and shows it again after a restart; a win at the slowest speed is a
// win that pays by the same rule as at full speed.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "game/core/Observer.h"
#include "game/profile/PlayerStorage.h"
#include "support/ComposedGame.h"
#include "support/EventRecorder.h"

namespace {

using composed::Game;
namespace fs = std::filesystem;

int Amount(const std::string& text) { return text.size() > 1 && text[0] == 'x' ? std::stoi(text.substr(1)) : -1; }

class GameSpeed : public ::testing::Test {
protected:
    void SetUp() override {
        dir = composed::FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        game::Player p;
        p.isGDRPUsed = true;
        p.isRateUs = true;
        composed::WriteProfile(dir, p);
    }
    void TearDown() override { fs::remove_all(dir); }
    static bool MenuUp(Game& g) {
        for (int i = 0; i < 60 * 10; ++i) {
            if (g.Shown("MainPanel", "MainPanelContainer") && !g.Shown("PromoPanel", "PromoContainer")) return true;
            g.Frames(1);
        }
        return false;
    }
    // The lit choice of the row (the others wear the plain colour).
    static std::string Lit(Game& g) {
        std::string lit;
        for (int percent : game::PlayerStorage::kGameSpeeds) {
            auto* go = g.Find("TopBar", "GameSpeed" + std::to_string(percent));
            auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
            if (image && image->color != app::ui::colors::PanelLight) lit += std::to_string(percent);
        }
        return lit;
    }
    fs::path dir;
};

TEST_F(GameSpeed, TheRowStoresTheChoiceBesideTheProfileAndShowsItAfterARestart) {
    {
        Game g(dir);
        ASSERT_TRUE(MenuUp(g));
        ASSERT_TRUE(g.Tap("TopBar", "SettingsButton"));
        g.Seconds(0.5f);
        EXPECT_EQ(Lit(g), "100");
        ASSERT_TRUE(g.Tap("TopBar", "GameSpeed70"));
        EXPECT_EQ(Lit(g), "70");
        EXPECT_EQ(g.ctx->playerStorage->GameSpeed(), 70);
        EXPECT_EQ(g.ctx->prefs->GetString("_gameSpeed"), "70");
        ASSERT_TRUE(g.Tap("TopBar", "SaveButton"));
        g.Seconds(0.5f);
        EXPECT_EQ(g.Stored().find("peed\":7"), std::string::npos) << "the choice went into the profile";
        g.ctx->scene.ApplicationQuit();
    }
    Game g(dir);
    ASSERT_TRUE(MenuUp(g));
    EXPECT_EQ(g.ctx->playerStorage->GameSpeed(), 70);
    ASSERT_TRUE(g.Tap("TopBar", "SettingsButton"));
    g.Seconds(0.5f);
    EXPECT_EQ(Lit(g), "70");
    // A stored text the game does not know plays at full speed.
    g.ctx->prefs->SetString("_gameSpeed", "55");
    EXPECT_EQ(g.ctx->playerStorage->GameSpeed(), 100);
}

TEST_F(GameSpeed, AWinAtEachSpeedPaysByTheSameRule) {
    for (int percent : game::PlayerStorage::kGameSpeeds) {
        SCOPED_TRACE(percent);
        fs::remove_all(dir);
        SetUp();
        Game g(dir);
        g.ctx->playerStorage->SetGameSpeed(percent);
        testing_support::EventRecorder rec;
        rec.Watch(game::Observer::CoinPickUp, "coin");
        rec.Watch(game::Observer::DestroyabelWallDestroyed, "wall");
        rec.Watch(game::Observer::UndestroyabelWallDestroyed, "trap");
        const int before = g.player().playerCurrentLevel;
        ASSERT_TRUE(g.PlayToResult(true));
        EXPECT_EQ(g.player().playerCurrentLevel, before + 1) << "not counted as a win";
        EXPECT_GT(rec.Count("coin"), 0);
        // What the result pays: every coin and wall, two for a trap broken in fury.
        EXPECT_EQ(Amount(g.TextOf("ResultPanel", "SoftCoins")),
                  rec.Count("coin") + rec.Count("wall") + 2 * rec.Count("trap"));
    }
}

}  // namespace
