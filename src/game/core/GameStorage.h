#pragma once
#include "game/core/GameBaseParameters.h"

namespace game {

/// Shared asset carrying the balance parameters.
class GameStorage {
public:
    game::GameBaseParameters gameBaseParameters;
    const game::GameBaseParameters& GameBaseParameters() const { return gameBaseParameters; }
};

}  // namespace game
