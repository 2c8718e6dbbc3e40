/*
 * Separates a run in progress from the menu; zero means InGame.
 */
#pragma once
#include <cstdint>

namespace game {

enum class GameState : std::int32_t { InGame = 0, InMenu = 1 };

}  // namespace game
