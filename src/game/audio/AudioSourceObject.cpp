/*
 * Plays one sound at a time on the object's own audio source: PlaySound marks it busy and wakes
 * it, then FixedUpdate polls until playback ends and puts it back to sleep.
 */
#include "game/audio/AudioSourceObject.h"

#include "engine/Scene.h"

namespace game {

void AudioSourceObject::Awake() { audioSource = gameObject()->GetComponent<engine::AudioSource>(); }

void AudioSourceObject::FixedUpdate() {
    engine::AudioSource* src = audioSource.Get();
    // Paused counts as busy, so a held sound keeps its slot.
    if (!src || !(src->isPlaying() || src->isPaused())) isBusy = false;
    // Free: nothing to watch until the next PlaySound.
    if (!isBusy) Sleep();
}

void AudioSourceObject::PlaySound(const SomeSound* sound) {
    engine::AudioSource* src = audioSource.Get();
    if (!sound || sound->audioClip.empty() || !src) return;
    engine::Random& rng = random ? *random : scene().random();
    const int pick = rng.Range(0, static_cast<int>(sound->audioClip.size()));
    const auto& clip = sound->audioClip[static_cast<std::size_t>(pick)];
    // Returning before any state changes leaves a sound already playing untouched.
    if (!clip) return;
    // Assigned on every play because the source is reused; a FuryActive loop would otherwise carry
    // over to the next sound.
    src->loop = sound->soundType == SoundType::FuryActive;
    isBusy = true;
    Wake();
    src->clip = clip;
    src->volume = sound->soundVolume;
    src->Play();
}

void AudioSourceObject::StopSound() {
    if (engine::AudioSource* src = audioSource.Get()) src->Stop();
}

void AudioSourceObject::PauseSound() {
    if (engine::AudioSource* src = audioSource.Get(); src && src->isPlaying()) src->Pause();
}

void AudioSourceObject::UnPauseSound() {
    // Does nothing unless paused, so a stopped source stays stopped.
    if (engine::AudioSource* src = audioSource.Get(); src && src->isPaused()) src->UnPause();
}

}  // namespace game
