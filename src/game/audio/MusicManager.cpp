#include "game/audio/MusicManager.h"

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

void MusicManager::FixedUpdate() {
    engine::AudioSource* src = audioSource.Get();
    if (!src || !playerStorageSO) return;
    if (!playerStorageSO->ConcretePlayer().isMusicOn) {
        src->Stop();
    } else if (!src->isPlaying() && soundEventSO) {
        soundEventSO->PlayMusic();
    }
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
