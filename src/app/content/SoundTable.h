#pragma once
// The game's sound table: one row per SoundType, every clip synthesised by SoundSynth.
#include <memory>
#include <vector>

#include "engine/AudioClip.h"
#include "game/audio/SomeSound.h"

namespace app::content {

/// Every SoundType row with its volume and clip variants. The clips are built once per
/// process and shared: they are immutable and the same for every run.
const std::vector<game::SomeSound>& SoundTable();

/// The music tracks (the MainMelody row's clips), each a loop of 10 to 20 seconds.
std::vector<std::shared_ptr<const engine::AudioClip>> MakeMusicTracks();

}  // namespace app::content
