/*
 * Steps a scene by hand to check when engine::AudioSource reports that it is playing: to the
 * clip's end, beyond it when looping, and not after Stop() or without a clip.
 */
#include "engine/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"

namespace {

// Silence will do, as only the sample count sets the length: 0.5 s is 500 samples.
std::shared_ptr<engine::AudioClip> Clip(float seconds) {
    return std::make_shared<engine::AudioClip>("clip", 1000,
                                               std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.f));
}

TEST(AudioSource, PlaysUntilTheClipLengthHasPassedInRealTime) {
    engine::Scene scene;
    auto* src = scene.CreateGameObject("a")->AddComponent<engine::AudioSource>();
    src->clip = Clip(0.5f);
    scene.time().timeScale = 0.f;  // sound does not stop with the game clock
    src->Play();
    for (int i = 0; i < 4; ++i) scene.Step(0.1f);
    EXPECT_TRUE(src->isPlaying());
    // Takes the total from 0.4 to 0.51 s, clearly past the 0.5 s clip.
    scene.Step(0.11f);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSource, LoopsAndStops) {
    engine::Scene scene;
    auto* src = scene.CreateGameObject("a")->AddComponent<engine::AudioSource>();
    src->clip = Clip(0.2f);
    src->loop = true;
    src->Play();
    // One second in all, five lengths of the clip.
    for (int i = 0; i < 10; ++i) scene.Step(0.1f);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    src->clip = nullptr;
    src->Play();
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace
