// Sound output against OpenAL's null device (no sound card needed): voices follow the sources.
#include "render/AudioOut.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/AudioSource.h"
#include "engine/Scene.h"

namespace {

std::shared_ptr<engine::AudioClip> Tone(float seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = "tone";
    c->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(c->sampleRate)), 0.25f);
    return c;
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

}  // namespace
