#include "game/player/PickupIcons.h"

namespace game {

// The in-game display's icon request is wired here once that panel exists.
void PickupIcons::Show(glm::vec3 /*worldPosition*/, LootType /*type*/) {}

}  // namespace game
