#pragma once
// Asks the in-game display to fly a pickup icon from a world position to its counter.
#include <glm/glm.hpp>

#include "game/ui/meta/LootType.h"

namespace game {

class PickupIcons {
public:
    static void Show(glm::vec3 worldPosition, LootType type);
};

}  // namespace game
