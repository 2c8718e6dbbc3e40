#pragma once
#include "engine/Component.h"

namespace game {

class LevelGenerator : public engine::Component {
public:
    void CleanLvl() {}
    void GenerateLevel(int /*levelID*/) {}
};

}  // namespace game
