#pragma once
#include "game/profile/Player.h"

namespace game {

class PlayerStorage {
public:
    Player concretePlayer;
    Player& ConcretePlayer() { return concretePlayer; }
};

}  // namespace game
