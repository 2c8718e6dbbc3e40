#pragma once
// Plays a clip. Playback is tracked in unscaled time: a source is playing until its clip's
// length has passed (or forever when looping). Client forms mirror this to a sound device.
#include <memory>

#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause() { paused_ = true; }
    void UnPause() {
        paused_ = false;
        Wake();
    }
    bool isPlaying() const { return playing_ && !paused_; }
    /// Held by Pause: not playing, and UnPause goes on from time().
    bool isPaused() const { return playing_ && paused_; }
    /// Seconds into the clip.
    float time() const { return position_; }
    /// Bumped at every Play so a device mirror can restart its voice.
    unsigned playCount() const { return playCount_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0;
    unsigned playCount_ = 0;
};

}  // namespace engine
