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

TEST_F(AudioOutTest, ALostDeviceIsSaidOnceThePlayGoesOnSilentAndItsReturnSoundsAgain) {
    bool connected = true;
    int reopens = 0;
    double now = 0.0;
    out.deviceConnected = [&] { return connected; };
    out.reopenDevice = [&] {
        ++reopens;
        return connected;
    };
    out.clock = [&] { return now; };
    auto* music = scene.CreateGameObject("Music")->AddComponent<engine::AudioSource>();
    auto* effect = scene.CreateGameObject("Effect")->AddComponent<engine::AudioSource>();
    music->clip = Tone(30.f);
    music->loop = true;
    effect->clip = Tone(30.f);
    music->Play();
    effect->Play();
    out.Sync(scene);
    ASSERT_EQ(out.playingVoices(), 2);

    connected = false;
    ::testing::internal::CaptureStderr();
    // Five seconds of frames at 60 a second: the loss is noticed at the next check, and the
    // device is asked for again once a second, never every frame.
    for (int frame = 0; frame < 300; ++frame) {
        now += 1.0 / 60.0;
        scene.Step(1.f / 60.f);
        out.Sync(scene);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "smashway: the sound device is gone; running silent until it is back\n");
    EXPECT_TRUE(out.lost());
    EXPECT_EQ(out.playingVoices(), 0);
    EXPECT_GE(reopens, 3);
    EXPECT_LE(reopens, 5);
    // The scene's sources never knew: they play on and their time runs.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_GT(effect->time(), 4.f);
    effect->Stop();  // stopped while silent: not heard on return

    connected = true;
    ::testing::internal::CaptureStderr();
    for (int frame = 0; frame < 90; ++frame) {
        now += 1.0 / 60.0;
        scene.Step(1.f / 60.f);
        out.Sync(scene);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "smashway: the sound device is back\n");
    EXPECT_FALSE(out.lost());
    EXPECT_EQ(out.playingVoices(), 1);
}

TEST_F(AudioOutTest, TheDefaultReopenOpensTheDeviceAnewAndPlays) {
    // The real reopen path (a reopened device, or a new one where OpenAL cannot reopen) on the
    // null device: what was lost plays again.
    bool connected = true;
    double now = 0.0;
    out.deviceConnected = [&] { return connected; };
    out.clock = [&] { return now; };
    auto* a = scene.CreateGameObject("A")->AddComponent<engine::AudioSource>();
    a->clip = Tone(10.f);
    a->loop = true;
    a->Play();
    out.Sync(scene);
    ASSERT_EQ(out.playingVoices(), 1);
    connected = false;
    ::testing::internal::CaptureStderr();
    now += 1.0;
    out.Sync(scene);
    EXPECT_TRUE(out.lost());
    connected = true;
    now += 1.0;
    out.Sync(scene);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(out.lost());
    EXPECT_TRUE(out.open());
    EXPECT_EQ(out.playingVoices(), 1);
}

}  // namespace
