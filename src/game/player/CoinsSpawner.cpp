/*
 * Links two events while enabled: a position raised by CoinSpawned goes on to PickupIcons as a
 * coin, one request per raise.
 */
#include "game/player/CoinsSpawner.h"

#include "game/core/Observer.h"
#include "game/levels/PickupIcons.h"

namespace game {

void CoinsSpawner::OnEnable() { Observer::CoinSpawned.Subscribe(this, &CoinsSpawner::OnCoinSpawned); }
void CoinsSpawner::OnDisable() { Observer::CoinSpawned.Unsubscribe(this, &CoinsSpawner::OnCoinSpawned); }

void CoinsSpawner::OnCoinSpawned(glm::vec3 position) { PickupIcons::Show(position, LootType::Coin); }

}  // namespace game
