/*
 * Builds a small live audio scene that tests drive through `sounds` and then inspect through
 * `manager` and `music`. The constructor fills the sound table, registers the pool's template,
 * wires the components under one inactive object and switches it on last. After that, time passes
 * only when a test steps the scene, directly or with Run.
 */
#pragma once
// A scene with the sound asset, a profile owner, the effect pool and the music player, and a
// small table of sounds with clips of known lengths.
#include <memory>
#include <string>

#include "engine/AudioSource.h"
#include "engine/PrefabRegistry.h"
#include "engine/Scene.h"
#include "game/audio/AudioSourceObject.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundEvent.h"
#include "game/audio/SoundManager.h"
#include "game/profile/PlayerStorage.h"

namespace audio_test {

// The sample count follows from the length at 1000 samples per second, so 0.2 s becomes 200
// samples.
inline std::shared_ptr<const engine::AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, 1000,
                                               std::vector<float>(static_cast<std::size_t>(seconds * 1000.f), 0.1f));
}

struct AudioFixture {
    // `storage` and `sounds` are declared before `scene` so that they outlive it: components hold
    // plain pointers to both.
    game::PlayerStorage storage;
    game::SoundEvent sounds;
    engine::Scene scene;
    game::SoundManager* manager = nullptr;
    game::MusicManager* music = nullptr;

    explicit AudioFixture(bool withMusic = true) {
        sounds.someSounds = {
            {game::SoundType::CoinPickup, 0.6f, {Clip("coin", 0.2f)}},
            {game::SoundType::EndLevel, 0.9f, {Clip("win", 1.5f)}},
            {game::SoundType::FuryActive, 0.5f, {Clip("fury", 0.5f)}},
            {game::SoundType::ButtonClick, 0.7f, {Clip("click", 0.05f)}},
            {game::SoundType::JumpStart, 0.4f, {}},  // a row without clips
            {game::SoundType::MainMelody, 0.3f, {Clip("m0", 1.f), Clip("m1", 1.f), Clip("m2", 1.f)}},
            {game::SoundType::CoinPickup, 1.f, {Clip("second-row", 3.f)}},  // never used: first row wins
        };
        scene.prefabs().Register("Pooled", [](engine::Scene& s, engine::Transform* parent) {
            auto* go = s.CreateGameObject("Pooled", parent);
            go->AddComponent<engine::AudioSource>();
            go->AddComponent<game::AudioSourceObject>();
            return go;
        });
        auto* go = scene.CreateGameObject("Audio");
        // Inactive until the fields below are set, because enabling the manager fills its pool and
        // needs the template name and parent by then.
        go->SetActive(false);
        go->AddComponent<engine::AudioSource>();
        manager = go->AddComponent<game::SoundManager>();
        manager->soundEventSO = &sounds;
        manager->audioSourcePrefab = "Pooled";
        manager->audioParent = scene.CreateGameObject("Pool", &go->transform());
        if (withMusic) {
            auto* m = scene.CreateGameObject("Music", &go->transform());
            m->AddComponent<engine::AudioSource>();
            music = m->AddComponent<game::MusicManager>();
            music->playerStorageSO = &storage;
            music->soundEventSO = &sounds;
        } else {
            // The music manager normally registers the profile owner with `sounds`; without one,
            // the fixture has to do it.
            sounds.SetPlayerStorage(&storage);
        }
        go->SetActive(true);
    }
    ~AudioFixture() { scene.Shutdown(); }

    game::Player& player() { return storage.ConcretePlayer(); }
    // Can exceed PlayingCount: a stopped source stays busy until the next physics step.
    int BusyCount() const {
        int n = 0;
        for (const auto& s : manager->audioSourceObjects) n += s->isBusy;
        return n;
    }
    int PlayingCount() const {
        int n = 0;
        for (const auto& s : manager->audioSourceObjects) n += s->audioSource->isPlaying();
        return n;
    }
    /// Frames of 0.02 s: one physics step each.
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed `t`, so 0.1 s gives exactly five steps
        // and not a sixth.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) scene.Step(0.02f);
    }
};

}  // namespace audio_test
