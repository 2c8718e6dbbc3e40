/*
 * Switches a coin between placed and collected; SetConfig undoes what PickUp did, so one object
 * can be placed again.
 */
#include "game/levels/CoinBehaviour.h"

#include "game/core/Observer.h"
#include "game/levels/PickupIcons.h"

namespace game {

void CoinBehaviour::SetConfig(float distanceFromStart, bool isUp) {
    gameObject()->SetActive(true);
    isPickedUp_ = false;
    DistanceFromStart = distanceFromStart;
    IsUp = isUp;
}

void CoinBehaviour::PickUp() {
    // The state changes first, so CoinPickUp handlers already see the coin collected and hidden.
    isPickedUp_ = true;
    gameObject()->SetActive(false);
    Observer::CoinPickUp.Raise();
    PickupIcons::Show(transform().position(), LootType::Coin);
}

}  // namespace game
