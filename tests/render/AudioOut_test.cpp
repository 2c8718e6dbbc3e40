// Sound output against OpenAL's null device (no sound card needed): voices follow the sources.
#include "render/AudioOut.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/AudioSource.h"
#include "engine/Scene.h"

namespace {

std::shared_ptr<engine::AudioClip> Tone(float seconds) {
    return std::make_shared<engine::AudioClip>("tone", 22050,
                                               std::vector<float>(static_cast<std::size_t>(seconds * 22050.f), 0.25f));
}

// Makes a constant tone, `work` samples a step.
class Steady final : public engine::SampleMaker {
public:
    explicit Steady(std::size_t count) : count_(count) {}
    bool Advance(std::size_t work) override {
        made_.resize(std::min(count_, made_.size() + std::max<std::size_t>(work, 1)), 0.25f);
        return made_.size() == count_;
    }
    std::vector<float> Take() override { return std::move(made_); }

private:
    std::size_t count_;
    std::vector<float> made_;
};

std::shared_ptr<engine::AudioClip> OnDemand(float seconds) {
    const auto n = static_cast<std::size_t>(seconds * 22050.f);
    return std::make_shared<engine::AudioClip>("on-demand", 22050, n, std::make_unique<Steady>(n));
}

class AudioOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (!out.Open()) GTEST_SKIP() << "OpenAL has no null device here";
    }
    void TearDown() override { scene.Shutdown(); }
    engine::Scene scene;
    render::AudioOut out;
};

TEST_F(AudioOutTest, VoicesFollowPlayStopAndTheSourcesLife) {
    auto* a = scene.CreateGameObject("A")->AddComponent<engine::AudioSource>();
    auto* b = scene.CreateGameObject("B")->AddComponent<engine::AudioSource>();
    a->clip = Tone(2.f);
    b->clip = Tone(2.f);
    b->loop = true;
    out.Sync(scene);
    EXPECT_EQ(out.playingVoices(), 0);  // nothing asked to play yet
    a->Play();
    b->Play();
    out.Sync(scene);
    EXPECT_EQ(out.playingVoices(), 2);
    a->Stop();
    out.Sync(scene);
    EXPECT_EQ(out.playingVoices(), 1);
    a->Play();
    a->Pause();
    out.Sync(scene);
    EXPECT_EQ(out.playingVoices(), 1);  // paused: silent
    a->UnPause();
    out.Sync(scene);
    EXPECT_EQ(out.playingVoices(), 2);
    scene.Destroy(b->gameObject());
    scene.Step(0.01f);  // the destroy takes effect at the frame's end
    out.Sync(scene);
    EXPECT_EQ(out.playingVoices(), 1);
}

TEST_F(AudioOutTest, ASourceWithoutSamplesStaysSilent) {
    auto* a = scene.CreateGameObject("A")->AddComponent<engine::AudioSource>();
    a->clip = std::make_shared<engine::AudioClip>();
    a->Play();
    out.Sync(scene);
    EXPECT_EQ(out.playingVoices(), 0);
}

TEST_F(AudioOutTest, ClipsMadeOnDemandAreMadeBeforeTheirVoicesStart) {
    // A short one is made at once; a long one a step per frame, its voice silent till then.
    auto* effect = scene.CreateGameObject("Effect")->AddComponent<engine::AudioSource>();
    auto* music = scene.CreateGameObject("Music")->AddComponent<engine::AudioSource>();
    effect->clip = OnDemand(0.5f);
    music->clip = OnDemand(12.f);
    effect->Play();
    music->Play();
    out.Sync(scene);
    EXPECT_TRUE(effect->clip->ready());
    EXPECT_FALSE(music->clip->ready());
    EXPECT_EQ(out.playingVoices(), 1);
    const std::size_t steps = music->clip->sampleCount() / render::AudioOut::kStepWork + 1;
    for (std::size_t i = 1; i < steps && !music->clip->ready(); ++i) out.Sync(scene);
    EXPECT_TRUE(music->clip->ready());
    EXPECT_EQ(out.playingVoices(), 2);
}

TEST_F(AudioOutTest, MakesClipsAheadOfTheirFirstPlaying) {
    const auto a = OnDemand(4.f), b = OnDemand(0.2f);
    out.MakeAhead({a, b});
    // On the worker, or a step per Sync where there are no threads: made either way in time.
    for (int i = 0; i < 100 && !(a->ready() && b->ready()); ++i) {
        out.Sync(scene);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(a->ready());
    EXPECT_TRUE(b->ready());
    EXPECT_EQ(out.playingVoices(), 0);
}

}  // namespace
