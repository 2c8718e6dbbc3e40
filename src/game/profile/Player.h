#pragma once
#include <cstdint>

namespace game {

struct Player {
    std::int32_t playerCurrentLevel = 1;
};

}  // namespace game
