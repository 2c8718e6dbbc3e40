#pragma once
// The shared sound asset: the sound table and one operation per game moment. Every part of
// the game plays sounds through it; effects go to the SoundManager's pool, music to the
// MusicManager. The profile's switches are read at each request.
#include <vector>

#include "engine/Ref.h"
#include "game/audio/SomeSound.h"
#include "game/audio/SoundType.h"

namespace game {

class SoundManager;
class MusicManager;
class PlayerStorage;

class SoundEvent {
public:
    engine::Ref<game::SoundManager> soundManager;
    engine::Ref<game::MusicManager> musicManager;
    PlayerStorage* playerStorageSO = nullptr;
    std::vector<SomeSound> someSounds;  // authored; look-ups take the first row of a type

    /// One effect of that type, when sound effects are on and the table has the type.
    void PlaySound(SoundType type);
    /// One track of the first MainMelody row on the music player.
    void PlayMusic();
    /// Stops every pooled effect; music goes on.
    void StopAllSounds();
    /// Holds the effects playing now (a paused run's); music and later effects play on.
    void PauseAllSounds();
    /// Lets the held effects go on where they stood.
    void UnPauseAllSounds();
    /// The screens' button click, with a 30 ms vibration when vibration is on.
    void ButtonsClickSound();
    void ButtonClick();
    void EndLevel();
    void LostLevel();
    void BtnStartGame();
    void BtnReStartGame();
    void SpawnCoinsInGaming();
    void FuryActive();
    void CoinPickup();
    void HitWall(SoundType type);

    void SetManager(SoundManager* manager);
    void SetMusicManager(MusicManager* manager);
    void SetPlayerStorage(PlayerStorage* storage) { playerStorageSO = storage; }

    /// First row of that type, or null.
    const SomeSound* FindSound(SoundType type) const;
};

}  // namespace game
