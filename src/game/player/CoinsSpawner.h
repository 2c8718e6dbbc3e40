#pragma once
// Turns the coins a bursting wall throws out into flying coin icons.
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace game {

class CoinsSpawner : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnCoinSpawned(glm::vec3 position);
};

}  // namespace game
