/*
 * Checks that each named operation of the sound hub reaches the pool with the right sound type,
 * that requests are harmless once the managers are gone, and that a button click also vibrates
 * when the profile allows it. Requests start a pooled source at once, so most checks need no scene
 * step.
 */
#include "game/audio/SoundEvent.h"

#include <gtest/gtest.h>

#include <map>

#include "AudioFixture.h"
#include "engine/Application.h"
#include "game/services/VibrationController.h"
#include "sdk/IVibrator.h"

namespace {

using audio_test::AudioFixture;
using game::SoundType;

// Returns the first playing source in pool order, so it identifies a sound only while a single
// effect plays. The music source is not in the pool and is not seen.
std::string PlayedClip(AudioFixture& f) {
    for (const auto& s : f.manager->audioSourceObjects)
        if (s->audioSource->isPlaying()) return s->audioSource->clip->name;
    return "";
}

TEST(SoundEvent, MomentOperationsPlayTheirTypes) {
    struct Case {
        void (game::SoundEvent::*op)();
        SoundType type;
    };
    // Names and types do not always match: ButtonClick plays Destruction, ButtonsClickSound plays
    // ButtonClick, and both start operations share BtnStartGame.
    const Case cases[] = {
        {&game::SoundEvent::ButtonClick, SoundType::Destruction},
        {&game::SoundEvent::EndLevel, SoundType::EndLevel},
        {&game::SoundEvent::LostLevel, SoundType::LostLevel},
        {&game::SoundEvent::BtnStartGame, SoundType::BtnStartGame},
        {&game::SoundEvent::BtnReStartGame, SoundType::BtnStartGame},
        {&game::SoundEvent::SpawnCoinsInGaming, SoundType::SpawnCoins},
        {&game::SoundEvent::FuryActive, SoundType::FuryActive},
        {&game::SoundEvent::CoinPickup, SoundType::CoinPickup},
        {&game::SoundEvent::ButtonsClickSound, SoundType::ButtonClick},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so the busy count of 1 belongs to this operation alone.
        AudioFixture f;
        // One row per type, each clip named after its type.
        f.sounds.someSounds.clear();
        for (int t = 0; t < game::SoundTypeCount; ++t)
            f.sounds.someSounds.push_back(
                {static_cast<SoundType>(t), 1.f, {audio_test::Clip(game::ToString(static_cast<SoundType>(t)), 0.3f)}});
        (f.sounds.*c.op)();
        EXPECT_EQ(PlayedClip(f), game::ToString(c.type));
        EXPECT_EQ(f.BusyCount(), 1);
    }
}

TEST(SoundEvent, HitWallPlaysTheGivenType) {
    AudioFixture f;
    f.sounds.HitWall(SoundType::EndLevel);
    EXPECT_EQ(PlayedClip(f), "win");
}

TEST(SoundEvent, RequestsAfterThePoolIsDestroyedAreIgnored) {
    AudioFixture f;
    // The music object is a child of this one, so both references in `sounds` must end up empty.
    f.scene.Destroy(f.manager->gameObject());
    f.scene.Step(0.02f);
    EXPECT_FALSE(f.sounds.soundManager);
    EXPECT_FALSE(f.sounds.musicManager);
    f.sounds.PlaySound(SoundType::CoinPickup);
    f.sounds.StopAllSounds();
    f.sounds.PlayMusic();
    EXPECT_FALSE(f.sounds.soundManager);
}

TEST(SoundEvent, ButtonsClickVibratesOnlyWhenVibrationIsOn) {
    for (bool vibrationOn : {true, false}) {
        AudioFixture f;
        engine::Application app;
        app.isAndroid = true;
        auto vibrator = std::make_shared<sdk::RecordingVibrator>();
        auto* go = f.scene.CreateGameObject("Services");
        go->SetActive(false);
        auto* vc = go->AddComponent<game::VibrationController>();
        vc->vibrator = vibrator;
        vc->application = &app;
        go->SetActive(true);
        // Set after the controller is enabled, so the flag has to be read at the click.
        f.player().isVibrationcOn = vibrationOn;
        f.sounds.ButtonsClickSound();
        EXPECT_EQ(PlayedClip(f), "click");
        EXPECT_EQ(vibrator->calls, vibrationOn ? std::vector<long long>{30} : std::vector<long long>{});
        // `app` is declared after `f` and dies first, so the scene is shut down here, while the
        // controller's pointer to it is still valid.
        f.scene.Shutdown();
    }
}

}  // namespace
