#include "game/ui/framework/ButtonStateLook.h"

#include "game/core/GameStorage.h"
#include "support/ComposedGame.h"

namespace {

using composed::RunScreens;

class ButtonStates : public RunScreens {
protected:
    float ScaleOf(const std::string& root, const std::string& name) const {
        return Find(root, name)->transform().localScale.x;
    }
    /// A part of the skip button (every video button has one of each).
    engine::GameObject* Skip(const std::string& part) const {
        return app::ui::FindChild(Find("ResultPanel", "SkipLevelButton"), part);
    }
    static bool Up(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
};

// After a video the next one loads for a while: the button shows it waits, a tap then still
// asks for a video (and is reported unavailable) and pulses the wait sign, and the play icon
// comes back once a video is loaded.
TEST_F(ButtonStates, AVideoButtonShowsItWaitsForTheNextVideoAndAnswersATapThere) {
    player().currency._softTmp = 8;
    game::Observer::GameLost.Raise();
    Frames(1);
    ASSERT_TRUE(Shown("ResultPanel", "SkipLevelButton"));
    EXPECT_TRUE(Up(Skip("VideoIcon")));
    EXPECT_FALSE(Up(Skip("VideoWait")));

    ads->loaded = 0;  // the last video was shown; the next is loading
    Frames(1);
    EXPECT_FALSE(Up(Skip("VideoIcon")));
    ASSERT_TRUE(Up(Skip("VideoWait")));
    const float turnedFrom = Skip("VideoWait")->transform().localEulerAngles().z;
    Frames(10);
    EXPECT_NE(Skip("VideoWait")->transform().localEulerAngles().z, turnedFrom) << "the sign stands";

    EXPECT_FLOAT_EQ(Skip("VideoWait")->transform().localScale.x, 1.f);
    Tap("ResultPanel", "SkipLevelButton");
    EXPECT_GT(Skip("VideoWait")->transform().localScale.x, 1.2f) << "the tap while waiting shows nothing";
    EXPECT_TRUE(ads->shows.empty());
    EXPECT_EQ(Reports("video_ads_available", "not_available"), 1);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Skip("VideoWait")->transform().localScale.x, 1.f);

    ads->FireLoaded();
    Frames(1);
    EXPECT_TRUE(Up(Skip("VideoIcon")));
    EXPECT_FALSE(Up(Skip("VideoWait")));
    Tap("ResultPanel", "SkipLevelButton");
    EXPECT_EQ(ads->shows.size(), 1u);
}

// The key box opens at the keys it needs; before that a tap says so: the hint shows for a
// while and the lock slots pulse. An open box answers with no hint.
TEST_F(ButtonStates, ALockedKeyBoxAnswersATapWithItsHint) {
    player().isGDRPUsed = true;  // no consent in the way
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.3f);
    ASSERT_FALSE(Find("MainPanel", "KeyBoxButton")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(Shown("MainPanel", "KeyBoxHint"));

    Tap("MainPanel", "KeyBoxButton");
    EXPECT_TRUE(Shown("MainPanel", "KeyBoxHint"));
    EXPECT_EQ(TextOf("MainPanel", "KeyBoxHintText"), "Collect 3 keys");
    EXPECT_GT(ScaleOf("MainPanel", "KeySlot0"), 1.2f);
    EXPECT_TRUE(Shown("MainPanel", "MainPanelContainer")) << "a locked box opens nothing";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ScaleOf("MainPanel", "KeySlot0"), 1.f);
    Seconds(2.f);
    EXPECT_FALSE(Shown("MainPanel", "KeyBoxHint"));

    player().currency.collectedKey = ctx->gameStorage->GameBaseParameters().MaxKeyCount();
    ShowAlone(game::UIPanelType::Main);
    Seconds(0.3f);
    Tap("MainPanel", "KeyBoxButton");
    EXPECT_FALSE(Shown("MainPanel", "KeyBoxHint"));
    EXPECT_FLOAT_EQ(ScaleOf("MainPanel", "KeySlot0"), 1.f);
    EXPECT_FALSE(Shown("MainPanel", "MainPanelContainer")) << "the open box leads on to the boxes";
}

}  // namespace
