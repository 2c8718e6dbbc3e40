#pragma once
// One pooled effect source: busy from a playback until the first physics step on which its
// audio source is no longer playing.
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/audio/SomeSound.h"

namespace game {

class AudioSourceObject : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;  // the object's own, taken when created
    bool isBusy = false;
    /// Picks the clip variant; set by the pool (null: the scene's source).
    engine::Random* random = nullptr;

    void Awake() override;
    void FixedUpdate() override;

    /// Plays one random clip of the row; nothing (and stays free) for a missing or empty row.
    void PlaySound(const SomeSound* sound);
    /// Stops at once; the source frees itself on its next physics step.
    void StopSound();
    /// Holds a playing sound (it stays busy); UnPauseSound lets it go on where it stood.
    void PauseSound();
    void UnPauseSound();
    bool IsBusy() const { return isBusy; }
};

}  // namespace game
