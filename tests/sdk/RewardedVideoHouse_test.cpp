/*
 * Plays the house rewarded video inside a real Scene, with time advanced by hand and buttons
 * pressed through UIInput. The fixture records each callback as a word in log, so a test checks
 * both which events came and their order. The usual path is initialize, load, wait out the delay,
 * show, then close.
 */
#include "sdk/RewardedVideoHouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"

namespace {

// Searches depth first and returns the first match. It accepts null, so a missing overlay ends as
// a failed assertion in Press.
engine::GameObject* FindIn(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (engine::Transform* c : root->transform().children())
        if (auto* hit = FindIn(c->gameObject(), name)) return hit;
    return nullptr;
}

class HouseVideo : public ::testing::Test {
protected:
    void SetUp() override {
        video = std::make_unique<sdk::HouseRewardedVideo>(
            scene, sdk::HouseVideoSettings{.loadDelay = 1.f, .videoSeconds = 3.f});
        // Subscribed before any test calls InitializeSdk, so the first event is logged too.
        video->OnSdkInitialized.Subscribe(this, 0, [this] { log.push_back("initialized"); });
        video->OnRewardedAdLoaded.Subscribe(this, 0, [this](std::string) { log.push_back("loaded"); });
        video->OnRewardedAdLoadFailed.Subscribe(this, 0, [this](std::string, int) { log.push_back("load failed"); });
        video->OnRewardedAdDisplayFailed.Subscribe(this, 0,
                                                   [this](std::string, int) { log.push_back("display failed"); });
        video->OnRewardedAdDisplayed.Subscribe(this, 0, [this](std::string) { log.push_back("displayed"); });
        video->OnRewardedAdClicked.Subscribe(this, 0, [this](std::string) { log.push_back("clicked"); });
        video->OnRewardedAdHidden.Subscribe(this, 0, [this](std::string) { log.push_back("hidden"); });
        video->OnRewardedAdReceivedReward.Subscribe(this, 0,
                                                    [this](std::string, std::string, int) { log.push_back("reward"); });
    }
    void TearDown() override { scene.Shutdown(); }
    void Seconds(float s) {
        // Rounding in t can add a step, so the tests leave a margin: 1.2 s for the 1 s load and
        // 3.2 s for the 3 s video.
        for (float t = 0; t < s; t += 0.1f) scene.Step(0.1f);
    }
    void Press(const char* name) {
        auto* go = FindIn(video->overlay(), name);
        ASSERT_NE(go, nullptr) << name;
        input.TapElement(*go->GetComponent<engine::RectTransform>());
    }
    void Load() {
        video->InitializeSdk();
        video->LoadRewardedAd("unit");
        Seconds(1.2f);
        ASSERT_TRUE(video->IsRewardedAdReady("unit"));
    }

    // Declared before input and video, which are built on it, so it is destroyed after them.
    engine::Scene scene;
    engine::UIInput input{scene};
    std::unique_ptr<sdk::HouseRewardedVideo> video;
    std::vector<std::string> log;
};

TEST_F(HouseVideo, LoadsAfterItsDelayOrFailsWhenToldTo) {
    video->InitializeSdk();
    video->LoadRewardedAd("unit");
    Seconds(0.5f);
    EXPECT_FALSE(video->IsRewardedAdReady("unit"));
    // Brings the total to 1.2 s, past the 1 s delay.
    Seconds(0.7f);
    EXPECT_TRUE(video->IsRewardedAdReady("unit"));
    EXPECT_FALSE(video->IsRewardedAdReady("other unit"));

    video->settings.failLoads = true;
    video->LoadRewardedAd("other unit");
    Seconds(1.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"initialized", "loaded", "load failed"}));
}

// The reward comes when the video ends, before the close button is pressed; "hidden" waits for
// that press.
TEST_F(HouseVideo, WatchedToTheEndRewardsThenHidesOnClose) {
    Load();
    // Drops "initialized" and "loaded", leaving only what the showing causes.
    log.clear();
    video->ShowRewardedAd("unit");
    ASSERT_TRUE(video->showing());
    EXPECT_FALSE(video->IsRewardedAdReady("unit")) << "showing uses the video up";
    Press("HouseVideoBody");
    Seconds(3.2f);
    EXPECT_TRUE(video->finished());
    Press("HouseVideoClose");
    EXPECT_FALSE(video->showing());
    EXPECT_EQ(log, (std::vector<std::string>{"displayed", "clicked", "reward", "hidden"}));
}

TEST_F(HouseVideo, ClosedEarlyHidesWithoutReward) {
    Load();
    log.clear();
    video->ShowRewardedAd("unit");
    Seconds(1.f);
    Press("HouseVideoClose");
    // Runs past the moment the video would have ended, to show that no late reward arrives.
    Seconds(3.f);
    EXPECT_EQ(log, (std::vector<std::string>{"displayed", "hidden"}));
}

// Even without a load or an initialized SDK, the caller gets an answer through the failure event.
TEST_F(HouseVideo, ShowingWithNothingLoadedFailsToDisplay) {
    video->ShowRewardedAd("unit");
    EXPECT_FALSE(video->showing());
    EXPECT_EQ(log, (std::vector<std::string>{"display failed"}));
}

}  // namespace
