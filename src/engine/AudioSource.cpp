/*
 * Tracks where playback stands by adding frame time in Update, without touching a sound device.
 * Play restarts from zero and wakes the component, which Update puts to sleep while nothing plays.
 */
#include "engine/AudioSource.h"

#include <cmath>

#include "engine/Scene.h"

namespace engine {

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    Wake();
    playing_ = clip != nullptr;
    paused_ = false;
    position_ = 0;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Update() {
    if (!playing_ || paused_) {
        // Nothing plays until Play or UnPause.
        Sleep();
        return;
    }
    if (!clip) return;
    position_ += scene().time().unscaledDeltaTime * std::abs(pitch);
    const float len = clip->length();
    if (position_ >= len) {
        if (loop && len > 0) {
            // Keeps the overshoot: 2.1 seconds into a 2-second clip continues at 0.1.
            position_ = std::fmod(position_, len);
        } else {
            playing_ = false;
            position_ = 0;
        }
    }
}

}  // namespace engine
