/*
 * Ties the events of game::Observer to the sound object, player interaction, current level and
 * path follower that a hub refers to. The receivers are looked up at the time of the call, and one
 * that is null just goes without its subscriptions, so a hub with some references unset still gets
 * the rest wired. No handler is called here; they run later, when the events are raised.
 */
#include "app/HubHandlers.h"

#include "game/audio/SoundEvent.h"
#include "game/core/Observer.h"
#include "game/levels/CurrentLevel.h"
#include "game/player/PathFollower.h"
#include "game/player/PlayerInteraction.h"

namespace app {

using namespace game;

void SubscribeHubHandlers(game::Observer& hub) {
    // Event by event in the hub's fixed order; each after the handlers components added
    // when they were enabled.
    SoundEvent* sound = hub.soundEventSO;
    PlayerInteraction* interaction = hub.playerInteraction.Get();
    if (sound) Observer::SkipLevel.Subscribe(sound, &SoundEvent::StopAllSounds);
    if (sound) {
        // The stop is subscribed ahead of EndLevel, as handlers are meant to run in the order
        // added; the other way round it could silence what EndLevel starts.
        Observer::GameWin.Subscribe(sound, &SoundEvent::StopAllSounds);
        Observer::GameWin.Subscribe(sound, &SoundEvent::EndLevel);
    }
    if (sound) Observer::GameLost.Subscribe(sound, &SoundEvent::StopAllSounds);
    // Sits between the two sound handlers of GameLost, so the null checks cannot be grouped by
    // receiver without changing the order.
    if (interaction) Observer::GameLost.Subscribe(interaction, &PlayerInteraction::OnGameLose);
    if (sound) Observer::GameLost.Subscribe(sound, &SoundEvent::LostLevel);
    if (sound) {
        Observer::StartLvl.Subscribe(sound, &SoundEvent::StopAllSounds);
        Observer::StartLvl.Subscribe(sound, &SoundEvent::BtnStartGame);
    }
    if (hub.currentLevel) Observer::StartLvl.Subscribe(hub.currentLevel, &CurrentLevel::OnStartLvl);
    if (sound) Observer::DestroyabelWallDestroyed.Subscribe(sound, &SoundEvent::SpawnCoinsInGaming);
    if (interaction) {
        Observer::DestroyabelWallDestroyed.Subscribe(interaction, &PlayerInteraction::AddMoney);
        Observer::DestroyabelWallDestroyed.Subscribe(interaction, &PlayerInteraction::AddFury);
        Observer::UndestroyabelWallDestroyed.Subscribe(interaction, &PlayerInteraction::AddMoneyUndestroyable);
    }
    if (sound) Observer::FuryStart.Subscribe(sound, &SoundEvent::FuryActive);
    if (sound) Observer::FuryEnd.Subscribe(sound, &SoundEvent::StopAllSounds);
    if (sound) {
        Observer::GamePreview.Subscribe(sound, &SoundEvent::StopAllSounds);
        Observer::GamePreview.Subscribe(sound, &SoundEvent::BtnReStartGame);
    }
    if (PathFollower* follower = hub.pathFollower.Get())
        Observer::GamePreview.Subscribe(follower, &PathFollower::ResetPos);
    if (sound) Observer::CoinPickUp.Subscribe(sound, &SoundEvent::CoinPickup);
    if (interaction) Observer::CoinPickUp.Subscribe(interaction, &PlayerInteraction::AddMoneyForPickup);
}

}  // namespace app
