/*
 * Composes the sound side of the game: the shared sound table, a template for pooled sources, and
 * an Audio object with the sound manager, under which a Music child carries the music manager.
 * Audio stays inactive until both managers have their references, and its activation at the end
 * wakes them. The managers hold raw pointers to the sound event and player storage, so the player
 * storage must already be in the context.
 */
#include "app/Composers.h"
#include "app/SeedStreams.h"
#include "app/content/SoundTable.h"
#include "engine/AudioSource.h"
#include "engine/PrefabRegistry.h"
#include "game/audio/AudioSourceObject.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundEvent.h"
#include "game/audio/SoundManager.h"

namespace app {

namespace {

constexpr const char* kPooledSourceTemplate = "PooledAudioSource";

}  // namespace

void ComposeAudio(GameContext& ctx) {
    ctx.soundEvent = std::make_shared<game::SoundEvent>();
    ctx.soundEvent->someSounds = content::SoundTable();

    ctx.scene.prefabs().Register(kPooledSourceTemplate, [](engine::Scene& scene, engine::Transform* parent) {
        auto* go = scene.CreateGameObject(kPooledSourceTemplate, parent);
        go->AddComponent<engine::AudioSource>();
        go->AddComponent<game::AudioSourceObject>();
        return go;
    });

    auto* audio = ctx.scene.CreateGameObject("Audio");
    audio->SetActive(false);
    audio->AddComponent<engine::AudioSource>();
    auto* effects = audio->AddComponent<game::SoundManager>();
    effects->soundEventSO = ctx.soundEvent.get();
    effects->audioSourcePrefab = kPooledSourceTemplate;
    effects->audioParent = ctx.scene.CreateGameObject("AudioSources", &audio->transform());
    // Both managers derive their seed from the one game seed and a stream constant, so a run with
    // the same ctx.seed starts them the same way.
    effects->random.Seed(ctx.seed ^ kEffectsStream);

    auto* musicObject = ctx.scene.CreateGameObject("Music", &audio->transform());
    musicObject->AddComponent<engine::AudioSource>();
    auto* music = musicObject->AddComponent<game::MusicManager>();
    music->playerStorageSO = ctx.playerStorage.get();
    music->soundEventSO = ctx.soundEvent.get();
    music->random.Seed(ctx.seed ^ kMusicStream);
    audio->SetActive(true);
}

}  // namespace app
