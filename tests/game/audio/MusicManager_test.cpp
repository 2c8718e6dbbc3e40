/*
 * Checks that background music is driven by physics steps: each step can start a track, stop it or
 * replace one that ended. The tests change the profile flag or the sound table between steps and
 * then read the music source.
 */
#include "game/audio/MusicManager.h"

#include <gtest/gtest.h>

#include <set>

#include "AudioFixture.h"

namespace {

using audio_test::AudioFixture;

TEST(MusicManager, RegistersItselfAndTheProfileOwner) {
    AudioFixture f;
    EXPECT_EQ(f.sounds.musicManager.Get(), f.music);
    EXPECT_EQ(f.sounds.playerStorageSO, &f.storage);
}

TEST(MusicManager, StartsOnTheFirstPhysicsStepAndStopsWhenSwitchedOff) {
    AudioFixture f;
    auto& src = *f.music->audioSource;
    EXPECT_FALSE(src.isPlaying());
    f.Run(0.02f);
    ASSERT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.volume, 0.3f);
    EXPECT_FALSE(src.loop);

    f.player().isMusicOn = false;
    f.Run(0.02f);
    EXPECT_FALSE(src.isPlaying());
    // Longer than a 1 s track, so a restart at a track's end would show.
    f.Run(2.f);
    EXPECT_FALSE(src.isPlaying());

    f.player().isMusicOn = true;
    f.Run(0.02f);
    EXPECT_TRUE(src.isPlaying());
}

TEST(MusicManager, EachNewTrackIsARandomOneOfTheThree) {
    AudioFixture f;
    auto& src = *f.music->audioSource;
    std::set<std::string> heard;
    // Counting plays also catches the same clip picked twice in a row.
    unsigned lastPlay = 0;
    int tracks = 0;
    // 1 s tracks for 40 s: a new one starts within a physics step of the last one's end.
    for (int frame = 0; frame < 2000; ++frame) {
        f.scene.Step(0.02f);
        if (src.playCount() != lastPlay) {
            lastPlay = src.playCount();
            ++tracks;
            heard.insert(src.clip->name);
        }
    }
    // A track plus up to one step of delay takes about 1.02 s, so 40 s holds about 39.
    EXPECT_GE(tracks, 38);
    EXPECT_LE(tracks, 41);
    EXPECT_EQ(heard, (std::set<std::string>{"m0", "m1", "m2"}));
}

TEST(MusicManager, NoMelodyRowMeansSilence) {
    AudioFixture f;
    f.sounds.someSounds.clear();
    f.Run(0.1f);
    EXPECT_FALSE(f.music->audioSource->isPlaying());
}

}  // namespace
