/*
 * Keeps a random track playing on one audio source while the profile's music switch is on. Awake
 * hands this component and the profile to the shared sound asset. Each physics step then asks that
 * asset for music when the source is silent, and the asset calls back into PlayTrack with the
 * table row it found.
 */
#include "game/audio/MusicManager.h"

#include "engine/Time.h"
#include "game/audio/SoundEvent.h"
#include "game/profile/PlayerStorage.h"

namespace game {

void MusicManager::Awake() {
    audioSource = gameObject()->GetComponent<engine::AudioSource>();
    if (soundEventSO) {
        soundEventSO->SetMusicManager(this);
        soundEventSO->SetPlayerStorage(playerStorageSO);
    }
}

bool MusicManager::StopIfSwitchedOff() {
    engine::AudioSource* src = audioSource.Get();
    // A missing source or profile counts as switched off, so after a false result FixedUpdate can
    // use the source without testing it again.
    if (!src || !playerStorageSO) return true;
    if (playerStorageSO->ConcretePlayer().isMusicOn) return false;
    src->Stop();
    return true;
}

void MusicManager::FixedUpdate() {
    if (StopIfSwitchedOff()) return;
    if (!audioSource.Get()->isPlaying() && soundEventSO) soundEventSO->PlayMusic();
}

void MusicManager::Update() {
    // No physics steps run while the game is paused, and the switch is on the pause window.
    if (time().paused) StopIfSwitchedOff();
}

void MusicManager::PlayTrack(const SomeSound& row) {
    engine::AudioSource* src = audioSource.Get();
    if (!src || row.audioClip.empty()) return;
    const int pick = random.Range(0, static_cast<int>(row.audioClip.size()));
    const auto& clip = row.audioClip[static_cast<std::size_t>(pick)];
    if (!clip) return;
    src->clip = clip;
    src->volume = row.soundVolume;
    src->Play();
}

}  // namespace game
