#pragma once
// The music player: one source; a new random track starts whenever the last one has ended,
// and music stops within a physics step of being switched off.
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/audio/SomeSound.h"

namespace game {

class PlayerStorage;
class SoundEvent;

class MusicManager : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;      // authored
    SoundEvent* soundEventSO = nullptr;            // authored
    engine::Ref<engine::AudioSource> audioSource;  // own source, taken when created
    /// Chooses tracks; the composer seeds it from the run's seed.
    engine::Random random{0x4d55534943ULL};

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    /// Puts one random clip of the row on the music source and plays it.
    void PlayTrack(const SomeSound& row);

private:
    /// Stops the music when the profile's switch is off; true when it is off (or unheard).
    bool StopIfSwitchedOff();
};

}  // namespace game
