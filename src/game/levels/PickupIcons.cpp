/*
 * Passes a pickup straight to the listeners of Shown, keeping nothing.
 */
#include "game/levels/PickupIcons.h"

namespace game {

void PickupIcons::Show(glm::vec3 worldPosition, LootType type) { Shown.Raise(worldPosition, type); }

}  // namespace game
