// The whole game is repeatable: the same seed gives the same scene, frame for frame.
#include "app/SceneHash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Composers.h"
#include "app/Modes.h"
#include "app/bot/JumpBot.h"
#include "app/bot/RunDriver.h"
#include "app/content/SoundTable.h"
#include "engine/AudioSource.h"

namespace {

struct Played {
    std::uint64_t hash;
    std::size_t results;
    int sourcesPlayed;  // audio sources that were asked to play
};

// Plays `frames` frames of a fresh game with the bot and hashes the scene afterwards.
Played Play(std::uint64_t seed, int frames, int fps) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("smashway-hash-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + "-" +
                      std::to_string(frames) + "-" + std::to_string(fps));
    std::filesystem::remove_all(dir);
    app::Options o;
    o.profileDir = dir.string();
    o.seed = seed;
    std::uint64_t hash = 0;
    std::size_t results = 0;
    int sourcesPlayed = 0;
    {
        auto ctx = app::MakeContext(o, true);
        app::ComposeGame(*ctx);
        app::bot::RunDriver driver(*ctx);
        app::bot::JumpBot jumper(*ctx->dependencyContainer, *ctx->currentLevel, *ctx->playerStorage, seed, 0.f);
        driver.onRunStart = [&] { jumper.Reset(); };
        ctx->scene.AddHook(engine::Scene::Phase::Input, [&] {
            driver.Tick();
            if (driver.inRun()) jumper.Tick();
        });
        for (int i = 0; i < frames; ++i) ctx->scene.Step(1.f / static_cast<float>(fps));
        hash = app::SceneHash(ctx->scene);
        results = driver.records().size();
        for (const auto& o : ctx->scene.objects())
            if (auto* src = o->GetComponent<engine::AudioSource>(); src && src->playCount() > 0) ++sourcesPlayed;
    }
    std::filesystem::remove_all(dir);
    return Played{hash, results, sourcesPlayed};
}

TEST(SceneHash, SeededRunsRepeatFrameForFrame) {
    // 600 frames reach into the first run; 3000 go past a result into the next level.
    for (int frames : {600, 3000}) {
        SCOPED_TRACE(frames);
        const Played a = Play(7, frames, 60);
        const Played b = Play(7, frames, 60);
        EXPECT_EQ(a.hash, b.hash);
        EXPECT_EQ(a.results, b.results);
    }
    EXPECT_GE(Play(7, 3000, 60).results, 1u);
}

TEST(SceneHash, SeesTheDifferenceASeedOrAFrameMakes) {
    const Played a = Play(7, 600, 60);
    EXPECT_NE(a.hash, Play(8, 600, 60).hash);  // another seed builds another level
    EXPECT_NE(a.hash, Play(7, 601, 60).hash);  // one frame on, the hero has moved
}

TEST(SceneHash, TheHeadlessGameHearsNothingSoMakesNoSample) {
    const Played p = Play(7, 3000, 60);
    ASSERT_GE(p.results, 1u);
    EXPECT_GE(p.sourcesPlayed, 2) << "the music and the run's effects played";
    // Playback went by the clips' lengths alone.
    for (const auto& row : app::content::SoundTable())
        for (const auto& clip : row.audioClip) EXPECT_FALSE(clip->ready()) << clip->name;
}

}  // namespace
