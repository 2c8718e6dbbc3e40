/*
 * Routes each game moment to the audio players. Effects meet in PlaySound, which reads the
 * profile's sound switch, borrows a pooled source and hands it the first table row of the type;
 * music goes to its own manager instead. Both managers have to be set beforehand: while one is
 * absent, requests to it do nothing.
 */
#include "game/audio/SoundEvent.h"

#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/profile/PlayerStorage.h"
#include "game/services/VibrationController.h"

namespace game {

void SoundEvent::SetManager(SoundManager* manager) { soundManager = manager; }
void SoundEvent::SetMusicManager(MusicManager* manager) { musicManager = manager; }

// The result points into someSounds, so adding or removing rows can invalidate it; use it at once
// and don't store it.
const SomeSound* SoundEvent::FindSound(SoundType type) const {
    for (const auto& row : someSounds)
        if (row.soundType == type) return &row;
    return nullptr;
}

void SoundEvent::PlaySound(SoundType type) {
    // Without a profile owner the switches cannot be read; stay silent rather than guess.
    if (!playerStorageSO || !playerStorageSO->ConcretePlayer().isSoundOn) return;
    SoundManager* manager = soundManager.Get();
    if (!manager) return;
    const SomeSound* row = FindSound(type);
    // A source is requested only after the switch check, because the request may enlarge the pool.
    if (AudioSourceObject* source = manager->GetFreeAudioSource()) source->PlaySound(row);
}

void SoundEvent::PlayMusic() {
    MusicManager* music = musicManager.Get();
    if (!music) return;
    // PlayTrack takes a reference, so a table without a MainMelody row leaves the current music
    // alone.
    if (const SomeSound* row = FindSound(SoundType::MainMelody)) music->PlayTrack(*row);
}

void SoundEvent::StopAllSounds() {
    if (SoundManager* manager = soundManager.Get()) manager->StopAllSound();
}

void SoundEvent::PauseAllSounds() {
    if (SoundManager* manager = soundManager.Get()) manager->PauseAllSound();
}

void SoundEvent::UnPauseAllSounds() {
    if (SoundManager* manager = soundManager.Get()) manager->UnPauseAllSound();
}

// The two switches are independent: with sound off and vibration on, the click still asks for a
// vibration.
void SoundEvent::ButtonsClickSound() {
    PlaySound(SoundType::ButtonClick);
    if (playerStorageSO && playerStorageSO->ConcretePlayer().isVibrationcOn) VibrationController::Vibrate(30);
}

void SoundEvent::ButtonClick() { PlaySound(SoundType::Destruction); }
void SoundEvent::EndLevel() { PlaySound(SoundType::EndLevel); }
void SoundEvent::LostLevel() { PlaySound(SoundType::LostLevel); }
void SoundEvent::BtnStartGame() { PlaySound(SoundType::BtnStartGame); }
void SoundEvent::BtnReStartGame() { PlaySound(SoundType::BtnStartGame); }
void SoundEvent::SpawnCoinsInGaming() { PlaySound(SoundType::SpawnCoins); }
void SoundEvent::FuryActive() { PlaySound(SoundType::FuryActive); }
void SoundEvent::CoinPickup() { PlaySound(SoundType::CoinPickup); }
void SoundEvent::HitWall(SoundType type) { PlaySound(type); }

}  // namespace game
