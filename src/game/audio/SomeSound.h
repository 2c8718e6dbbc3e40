#pragma once
#include <memory>
#include <vector>

#include "engine/AudioClip.h"
#include "game/audio/SoundType.h"

namespace game {

/// One row of the sound table: a volume and the clip variants, one picked per playback.
struct SomeSound {
    SoundType soundType = SoundType::MainMelody;
    float soundVolume = 1.f;
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClip;
};

}  // namespace game
