#include "game/core/Observer.h"

#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/audio/SoundEvent.h"
#include "game/levels/CurrentLevel.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerInteraction.h"

namespace game {

void Observer::Awake() { GameManager::RunGame.Subscribe(this, &Observer::Init); }

void Observer::Init() {
    if (initialized_) return;
    initialized_ = true;
    if (dependencyContainer) {
        playerInteraction = dependencyContainer->PlayerInteraction;
        pathFollower = dependencyContainer->PathFollower;
    }
    SubscribeHubHandlers();
}

void Observer::SubscribeHubHandlers() {
    // Event by event in the hub's fixed order; each after the handlers components added
    // when they were enabled.
    SoundEvent* sound = soundEventSO;
    PlayerInteraction* interaction = playerInteraction.Get();
    if (sound) SkipLevel.Subscribe(sound, &SoundEvent::StopAllSounds);
    if (sound) {
        GameWin.Subscribe(sound, &SoundEvent::StopAllSounds);
        GameWin.Subscribe(sound, &SoundEvent::EndLevel);
    }
    if (sound) GameLost.Subscribe(sound, &SoundEvent::StopAllSounds);
    if (interaction) GameLost.Subscribe(interaction, &PlayerInteraction::OnGameLose);
    if (sound) GameLost.Subscribe(sound, &SoundEvent::LostLevel);
    if (sound) {
        StartLvl.Subscribe(sound, &SoundEvent::StopAllSounds);
        StartLvl.Subscribe(sound, &SoundEvent::BtnStartGame);
    }
    if (currentLevel) StartLvl.Subscribe(currentLevel, &CurrentLevel::OnStartLvl);
    if (sound) DestroyabelWallDestroyed.Subscribe(sound, &SoundEvent::SpawnCoinsInGaming);
    if (interaction) {
        DestroyabelWallDestroyed.Subscribe(interaction, &PlayerInteraction::AddMoney);
        DestroyabelWallDestroyed.Subscribe(interaction, &PlayerInteraction::AddFury);
        UndestroyabelWallDestroyed.Subscribe(interaction, &PlayerInteraction::AddMoneyUndestroyable);
    }
    if (sound) FuryStart.Subscribe(sound, &SoundEvent::FuryActive);
    if (sound) FuryEnd.Subscribe(sound, &SoundEvent::StopAllSounds);
    if (sound) {
        GamePreview.Subscribe(sound, &SoundEvent::StopAllSounds);
        GamePreview.Subscribe(sound, &SoundEvent::BtnReStartGame);
    }
    if (PathFollower* follower = pathFollower.Get()) GamePreview.Subscribe(follower, &PathFollower::ResetPos);
    if (sound) CoinPickUp.Subscribe(sound, &SoundEvent::CoinPickup);
    if (interaction) CoinPickUp.Subscribe(interaction, &PlayerInteraction::AddMoneyForPickup);
}

void Observer::OnDestroy() {
    SkipLevel.Clear();
    GameWin.Clear();
    GameLost.Clear();
    StartLvl.Clear();
    DestroyabelWallDestroyed.Clear();
    UndestroyabelWallDestroyed.Clear();
    FuryEnd.Clear();
    FuryStart.Clear();
    StartTimeOffline.Raise();
    StartTimeOffline.Clear();
    CoinSpawned.Clear();
    AppClosed.Raise();
    AppClosed.Clear();
    CoinPickUp.Clear();
    SetDefaults.Clear();
    GamePreview.Clear();
    PrepareLvl.Clear();
}

}  // namespace game
