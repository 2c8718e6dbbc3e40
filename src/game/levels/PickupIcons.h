#pragma once
// Asks the in-game display to fly a pickup icon from a world position to its counter.
#include <glm/glm.hpp>

#include "engine/Event.h"
#include "game/levels/LootType.h"

namespace game {

class PickupIcons {
public:
    /// Raised by Show; the in-game display listens.
    static inline engine::Event<glm::vec3, LootType> Shown;
    static void Show(glm::vec3 worldPosition, LootType type);
};

}  // namespace game
