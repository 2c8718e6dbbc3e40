#include "game/core/Observer.h"

#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"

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
    // Event by event, in the hub's fixed order: SkipLevel, GameWin, GameLost, StartLvl,
    // DestroyabelWallDestroyed, UndestroyabelWallDestroyed, FuryStart, FuryEnd, GamePreview,
    // CoinPickUp. Each subsystem's hub reactions are added here as it lands.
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
