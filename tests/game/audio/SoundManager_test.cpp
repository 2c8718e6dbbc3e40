#include "game/audio/SoundManager.h"

#include <gtest/gtest.h>

#include "AudioFixture.h"

namespace {

using audio_test::AudioFixture;
using game::SoundType;

TEST(SoundManager, StartsWithTheDefaultPoolUnderItsParent) {
    AudioFixture f;
    ASSERT_EQ(f.manager->audioSourceObjects.size(), 10u);
    EXPECT_EQ(f.manager->audioParent->transform().childCount(), 10u);
    EXPECT_EQ(f.BusyCount(), 0);
    EXPECT_NE(f.manager->audioSource.Get(), nullptr);
    EXPECT_EQ(f.sounds.soundManager.Get(), f.manager);
}

TEST(SoundManager, ElevenOverlappingSoundsGrowThePoolToEleven) {
    AudioFixture f;
    for (int i = 0; i < 11; ++i) f.sounds.PlaySound(SoundType::CoinPickup);
    EXPECT_EQ(f.manager->audioSourceObjects.size(), 11u);
    EXPECT_EQ(f.BusyCount(), 11);
    EXPECT_EQ(f.PlayingCount(), 11);
    // Once they have ended the sources are reused; the pool never shrinks.
    f.Run(0.3f);
    EXPECT_EQ(f.BusyCount(), 0);
    for (int i = 0; i < 11; ++i) f.sounds.PlaySound(SoundType::CoinPickup);
    EXPECT_EQ(f.manager->audioSourceObjects.size(), 11u);
}

// The sources the pool grows by are made ahead and parked: out of the scene until taken, then
// last in it under the pool's parent and playing like a new one; past the spares the pool
// builds one as before, and a level build (a release) makes the spares again.
TEST(SoundManager, GrowsIntoParkedSparesThatALevelBuildMakesAgain) {
    AudioFixture f;
    const std::size_t objects = f.scene.objectCount();
    auto spares = [&] { return f.scene.prefabs().spares("Pooled"); };
    EXPECT_EQ(spares(), 2u);
    EXPECT_EQ(f.manager->audioParent->transform().childCount(), 10u);

    for (int i = 0; i < 12; ++i) f.sounds.PlaySound(SoundType::CoinPickup);
    EXPECT_EQ(spares(), 0u);
    EXPECT_EQ(f.scene.objectCount(), objects + 2);
    EXPECT_EQ(f.manager->audioParent->transform().childCount(), 12u);
    EXPECT_EQ(f.scene.objects().back().get(), f.manager->audioSourceObjects.back()->gameObject());
    EXPECT_TRUE(f.scene.objects().back()->activeInHierarchy());
    EXPECT_EQ(f.BusyCount(), 12);
    EXPECT_EQ(f.PlayingCount(), 12);

    f.sounds.PlaySound(SoundType::CoinPickup);
    EXPECT_EQ(f.manager->audioSourceObjects.size(), 13u);
    EXPECT_EQ(f.scene.objectCount(), objects + 3);
    EXPECT_EQ(f.PlayingCount(), 13);

    f.scene.prefabs().Release({});
    EXPECT_EQ(spares(), 2u);
    EXPECT_EQ(f.scene.objectCount(), objects + 3);
    // The taken spares are busy until their clip ends, then free like any other.
    f.Run(0.3f);
    EXPECT_EQ(f.BusyCount(), 0);
}

TEST(SoundManager, NothingPlaysOrGetsBusyWhenNothingCanBePlayed) {
    struct Case {
        const char* what;
        bool soundOn;
        SoundType type;
    };
    const Case cases[] = {
        {"effects off", false, SoundType::CoinPickup},
        {"type missing from the table", true, SoundType::TrapTriggered},
        {"row without clips", true, SoundType::JumpStart},
    };
    for (const auto& c : cases) {
        AudioFixture f;
        f.player().isSoundOn = c.soundOn;
        for (int i = 0; i < 12; ++i) f.sounds.PlaySound(c.type);
        EXPECT_EQ(f.BusyCount(), 0) << c.what;
        EXPECT_EQ(f.PlayingCount(), 0) << c.what;
        EXPECT_EQ(f.manager->audioSourceObjects.size(), 10u) << c.what;
    }
}

TEST(SoundManager, EffectsOffLeavesMusicPlaying) {
    AudioFixture f;
    f.player().isSoundOn = false;
    f.Run(0.04f);
    f.sounds.EndLevel();
    EXPECT_EQ(f.BusyCount(), 0);
    EXPECT_TRUE(f.music->audioSource->isPlaying());
}

TEST(SoundManager, PlaysTheFirstRowOfATypeWithItsVolume) {
    AudioFixture f;
    f.sounds.CoinPickup();
    const auto& src = *f.manager->audioSourceObjects[0]->audioSource;
    ASSERT_TRUE(src.isPlaying());
    EXPECT_EQ(src.clip->name, "coin");
    EXPECT_FLOAT_EQ(src.volume, 0.6f);
    EXPECT_FALSE(src.loop);
}

TEST(SoundManager, SourceStaysBusyUntilThePhysicsStepAfterItsClipEnds) {
    AudioFixture f;
    f.sounds.CoinPickup();  // 0.2 s
    auto* source = f.manager->audioSourceObjects[0].Get();
    int frames = 0;
    while (source->audioSource->isPlaying() && frames < 100) {
        EXPECT_TRUE(source->isBusy);
        f.scene.Step(0.02f);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.02f, 0.2f, 0.021f);
    // The clip ended in this frame's Update, after its physics step ...
    EXPECT_TRUE(source->isBusy);
    f.scene.Step(0.02f);  // ... so the next physics step frees it
    EXPECT_FALSE(source->isBusy);
}

TEST(SoundManager, FurySoundLoopsUntilEveryEffectIsStopped) {
    AudioFixture f;
    f.sounds.FuryActive();
    f.sounds.CoinPickup();
    auto* fury = f.manager->audioSourceObjects[0].Get();
    EXPECT_TRUE(fury->audioSource->loop);
    f.Run(2.f);  // four times the clip
    EXPECT_TRUE(fury->audioSource->isPlaying());
    EXPECT_TRUE(fury->isBusy);
    EXPECT_FALSE(f.manager->audioSourceObjects[1]->isBusy);

    f.sounds.StopAllSounds();
    EXPECT_EQ(f.PlayingCount(), 0);
    f.Run(0.02f);
    EXPECT_EQ(f.BusyCount(), 0);
}

TEST(SoundManager, WinAfterStopGoesToAnotherSourceBecauseStoppedOnesAreBusyUntilTheNextStep) {
    AudioFixture f;
    f.sounds.FuryActive();
    auto* fury = f.manager->audioSourceObjects[0].Get();
    f.Run(0.1f);
    // The hub's GameWin handlers: silence, then the win.
    f.sounds.StopAllSounds();
    f.sounds.EndLevel();
    EXPECT_FALSE(fury->audioSource->isPlaying());
    EXPECT_TRUE(fury->isBusy);
    auto* win = f.manager->audioSourceObjects[1].Get();
    EXPECT_TRUE(win->audioSource->isPlaying());
    EXPECT_EQ(win->audioSource->clip->name, "win");
    EXPECT_FALSE(win->audioSource->loop);
    f.Run(0.02f);
    EXPECT_FALSE(fury->isBusy);
    EXPECT_TRUE(win->isBusy);
}

TEST(SoundManager, EveryEnableAddsTheDefaultCount) {
    AudioFixture f;
    f.manager->SetEnabled(false);
    f.manager->SetEnabled(true);
    EXPECT_EQ(f.manager->audioSourceObjects.size(), 20u);
}

TEST(SoundManager, TemplateWithoutPooledSourcePlaysNothingAndDoesNotCrash) {
    AudioFixture f;
    f.scene.prefabs().Register(
        "Pooled", [](engine::Scene& s, engine::Transform* parent) { return s.CreateGameObject("Bare", parent); });
    for (int i = 0; i < 10; ++i) f.sounds.CoinPickup();
    f.sounds.CoinPickup();  // the pool is full and cannot grow
    EXPECT_EQ(f.manager->audioSourceObjects.size(), 10u);
    EXPECT_EQ(f.BusyCount(), 10);
}

}  // namespace
