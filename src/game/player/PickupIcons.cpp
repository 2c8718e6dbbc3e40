/*
 * Raises the game panel's money animation event with the pickup's position and type, keeping no
 * state.
 */
#include "game/player/PickupIcons.h"

#include "game/ui/run/GamePanelController.h"

namespace game {

void PickupIcons::Show(glm::vec3 worldPosition, LootType type) {
    GamePanelController::ShowMoneyAnimationAction.Raise(worldPosition, type);
}

}  // namespace game
