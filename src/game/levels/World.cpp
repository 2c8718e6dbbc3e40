/*
 * Edits one world's level list: with 3 levels, index 1 gets new points, while index 7 appends at
 * index 3.
 */
#include "game/levels/World.h"

namespace game {

void World::AddNewElement(const Level& item, int lvlToEdit, game::WorldType type) {
    if (lvlToEdit < 0 || lvlToEdit > 19) return;
    if (static_cast<std::size_t>(lvlToEdit) < levels.size())
        levels[static_cast<std::size_t>(lvlToEdit)].points = item.points;
    else
        levels.push_back(item);
    worldType = type;
}

}  // namespace game
