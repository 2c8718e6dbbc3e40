/*
 * Finds a world by using its type as an index into the list, and passes an authored level on to
 * that world. A negative type wraps to a huge index, so one bounds test turns it into null as
 * well.
 */
#include "game/levels/LevelsStorage.h"

#include <iostream>

namespace game {

World* LevelsStorage::WorldAt(game::WorldType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < listOfWorlds.size() ? &listOfWorlds[i] : nullptr;
}

const World* LevelsStorage::WorldAt(game::WorldType type) const {
    const auto i = static_cast<std::size_t>(type);
    return i < listOfWorlds.size() ? &listOfWorlds[i] : nullptr;
}

void LevelsStorage::AddNewElement(const Level& item, game::WorldType worldType, int lvlToEdit) {
    switch (worldType) {
        case WorldType::Primitive:
        case WorldType::Mining:
        case WorldType::Third:
            // A listed type whose world is absent from the catalogue drops the level without a
            // message.
            if (World* w = WorldAt(worldType)) w->AddNewElement(item, lvlToEdit, worldType);
            return;
    }
    std::cout << "You need to add case statements for new world." << std::endl;
}

}  // namespace game
