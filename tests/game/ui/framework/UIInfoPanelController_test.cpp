#include "game/ui/framework/UIInfoPanelController.h"

#include "engine/ui/Toggle.h"
#include "game/ui/run/RunScreensFixture.h"

namespace {

class TopBar : public runtest::RunScreens {
protected:
    void SetUp() override {
        RunScreens::SetUp();
        player().isGDRPUsed = true;
    }
    engine::Toggle* ToggleOf(const std::string& name) { return Find("TopBar", name)->GetComponent<engine::Toggle>(); }
    float StripX() { return app::ui::RectOf(Find("TopBar", "TopBarStrip"))->anchoredPosition.x; }
};

TEST_F(TopBar, StaysForTheShopWithFreshLabels) {
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(StripX(), 0.f);
    player().currency.AddCurrency(42, game::CurrencyType::SoftCoin);
    ShowAlone(game::UIPanelType::Shop);
    Seconds(0.7f);
    EXPECT_TRUE(Shown("TopBar", "TopBarContainer"));
    EXPECT_FLOAT_EQ(StripX(), 0.f);
    EXPECT_EQ(TextOf("TopBar", "SoftCoinText"), "42");
}

TEST_F(TopBar, SettingsClosedWithoutSavingKeepTheProfile) {
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.4f);
    Tap("TopBar", "SettingsButton");
    Seconds(0.3f);
    ASSERT_TRUE(Shown("TopBar", "SettingsWindow"));
    Tap("TopBar", "MusicToggle");
    EXPECT_FALSE(ToggleOf("MusicToggle")->isOn());
    Tap("TopBar", "CloseSettingsButton");
    Seconds(0.3f);
    EXPECT_FALSE(Shown("TopBar", "SettingsPanel"));
    EXPECT_TRUE(player().isMusicOn);

    Tap("TopBar", "SettingsButton");
    Seconds(0.3f);
    EXPECT_TRUE(ToggleOf("MusicToggle")->isOn()) << "reopening shows the profile's value";
    Tap("TopBar", "MusicToggle");
    Tap("TopBar", "SaveButton");
    EXPECT_FALSE(player().isMusicOn);
    EXPECT_TRUE(player().isSoundOn);
}

TEST_F(TopBar, CoinFlightsReuseTheFiveImagesAndEndAtTheIcon) {
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.4f);
    const auto* bar = ctx->scene.Find("TopBar")->GetComponent<game::UIInfoPanelController>();
    ASSERT_EQ(bar->animsList.size(), 5u);
    game::UIInfoPanelController::ShowMoneyAnimationAction.Raise(glm::vec3(540.f, 900.f, 0.f));
    Frames(3);
    game::UIInfoPanelController::ShowMoneyAnimationAction.Raise(glm::vec3(540.f, 900.f, 0.f));
    EXPECT_EQ(bar->animsList.size(), 5u);
    Seconds(1.5f);
    for (const auto& image : bar->animsList) EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Find("TopBar", "SoftCoinText")->transform().localScale.x, 1.f);
}

}  // namespace
