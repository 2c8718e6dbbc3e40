/*
 * Drives the top bar of a fully composed game through taps, raised events and simulated time, then
 * reads its labels, toggles and transforms. The settings tests follow an edit from the toggle to
 * the profile or its own key, which it reaches only through Save. The coin tests raise
 * ShowMoneyAnimationAction and watch the images, the icon and the label. Waits after opening or
 * closing a panel let its motion finish before the next step.
 */
#include "game/ui/framework/UIInfoPanelController.h"

#include "engine/ui/Toggle.h"
#include "support/ComposedGame.h"

namespace {

class TopBar : public composed::RunScreens {
protected:
    void SetUp() override {
        // The base set-up comes first because player() needs the composed game. The flag then
        // keeps the consent step out of the way.
        RunScreens::SetUp();
        player().isGDRPUsed = true;
    }
    engine::Toggle* ToggleOf(const std::string& name) { return Find("TopBar", name)->GetComponent<engine::Toggle>(); }
    // Zero is the strip's resting place on screen, so another value means it is still sliding or
    // away.
    float StripX() { return app::ui::RectOf(Find("TopBar", "TopBarStrip"))->anchoredPosition.x; }
};

TEST_F(TopBar, StaysForTheShopWithFreshLabels) {
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(StripX(), 0.f);
    // The money is added while Main is up, so the label checked under Shop proves that the bar
    // refreshes on the change of panel.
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
    // The tap changes only the toggle; the profile keeps its value until Save.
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
    // Save takes effect within the tap, so no wait is needed, and the untouched sound setting
    // stays on.
    EXPECT_FALSE(player().isMusicOn);
    EXPECT_TRUE(player().isSoundOn);
}

// The larger-text switch is edited like the others and saved only by Save, into its own
// key beside the profile.
TEST_F(TopBar, LargerTextIsSavedBySaveOnly) {
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.4f);
    Tap("TopBar", "SettingsButton");
    Seconds(0.3f);
    ASSERT_TRUE(Shown("TopBar", "LargerTextToggle"));
    EXPECT_FALSE(ToggleOf("LargerTextToggle")->isOn());
    Tap("TopBar", "LargerTextToggle");
    Tap("TopBar", "CloseSettingsButton");
    Seconds(0.3f);
    EXPECT_FALSE(ctx->playerStorage->LargerText()) << "closed without saving";

    Tap("TopBar", "SettingsButton");
    Seconds(0.3f);
    // The abandoned edit must not linger in the toggle, or the next tap would switch it off
    // instead of on.
    EXPECT_FALSE(ToggleOf("LargerTextToggle")->isOn());
    Tap("TopBar", "LargerTextToggle");
    Tap("TopBar", "SaveButton");
    EXPECT_TRUE(ctx->playerStorage->LargerText());
    EXPECT_EQ(ctx->prefs->GetString("_largerText"), "1");
    Seconds(0.3f);
    Tap("TopBar", "SettingsButton");
    Seconds(0.3f);
    EXPECT_TRUE(ToggleOf("LargerTextToggle")->isOn()) << "reopening shows the stored choice";
}

TEST_F(TopBar, CoinFlightsReuseTheFiveImagesAndEndAtTheIcon) {
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.4f);
    const auto* bar = ctx->scene.Find("TopBar")->GetComponent<game::UIInfoPanelController>();
    ASSERT_EQ(bar->animsList.size(), 5u);
    game::UIInfoPanelController::ShowMoneyAnimationAction.Raise(glm::vec3(540.f, 900.f, 0.f));
    Frames(3);
    // A second flight starts three frames after the first and must share its five images, not add
    // more.
    game::UIInfoPanelController::ShowMoneyAnimationAction.Raise(glm::vec3(540.f, 900.f, 0.f));
    EXPECT_EQ(bar->animsList.size(), 5u);
    Seconds(1.5f);
    for (const auto& image : bar->animsList) EXPECT_FALSE(image->gameObject()->activeSelf());
    // Overlapping pulses must not add up: the label ends at its normal size.
    EXPECT_FLOAT_EQ(Find("TopBar", "SoftCoinText")->transform().localScale.x, 1.f);
}

TEST_F(TopBar, ReduceFlashingStillsTheShakeAndSoftensThePulse) {
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.4f);
    auto* icon = app::ui::RectOf(Find("TopBar", "SoftCoinIcon"));
    auto& label = Find("TopBar", "SoftCoinText")->transform();
    // Taken once, before both passes, so the reduced pass also proves that the full one put the
    // icon back exactly.
    const glm::vec2 home = icon->anchoredPosition;
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced" : "full");
        ctx->playerStorage->SetReduceFlashing(calm);
        float moved = 0.f, turned = 0.f, grown = 0.f;
        game::UIInfoPanelController::ShowMoneyAnimationAction.Raise(glm::vec3(540.f, 900.f, 0.f));
        // The shake and pulse are over by the end, so the peaks are gathered frame by frame.
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            moved = std::max(moved, glm::length(icon->anchoredPosition - home));
            turned = std::max(turned, std::fabs(icon->transform().localEulerAngles().z));
            grown = std::max(grown, label.localScale.x - 1.f);
        }
        if (calm) {
            EXPECT_EQ(moved, 0.f);
            EXPECT_EQ(turned, 0.f);
            EXPECT_LE(grown, 0.05f);
        } else {
            // Distance and angle are summed because a shake may show in either one.
            EXPECT_GT(moved + turned, 0.5f);
            EXPECT_GT(grown, 0.1f);
        }
        EXPECT_GT(grown, 0.f) << "the arrival still shows";
    }
}

}  // namespace
