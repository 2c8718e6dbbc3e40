/*
 * Finds a skin by position, then checks its type, so a misordered list gives null instead of the
 * wrong skin.
 */
#include "game/profile/Hero.h"

namespace game {

const Skin* Hero::GetSkin(game::SkinType skinType) const {
    const int index = static_cast<int>(skinType) - 1;
    if (index < 0 || index >= static_cast<int>(heroSkins.size())) return nullptr;
    const Skin& skin = heroSkins[static_cast<std::size_t>(index)];
    return skin.skinType == skinType ? &skin : nullptr;
}

}  // namespace game
