/*
 * Connects the hub when RunGame is raised and empties event lists when it is destroyed. Init waits
 * for RunGame because the container's references are filled in while components are being created.
 */
#include "game/core/Observer.h"

#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"

namespace game {

void Observer::Awake() { GameManager::RunGame.Subscribe(this, &Observer::Init); }

void Observer::Init() {
    if (initialized_) return;
    // Set before subscribing, so a repeated RunGame cannot add the hub's handlers twice.
    initialized_ = true;
    if (dependencyContainer) {
        playerInteraction = dependencyContainer->PlayerInteraction;
        pathFollower = dependencyContainer->PathFollower;
    }
    if (subscribeHubHandlers) subscribeHubHandlers(*this);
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
    // Raised before its Clear, since afterwards nobody would hear it; AppClosed follows the same
    // order.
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
