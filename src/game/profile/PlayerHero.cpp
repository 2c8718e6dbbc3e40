/*
 * Answers whether a hero owns a skin by scanning its skin list until one matches.
 */
#include "game/profile/PlayerHero.h"

#include <algorithm>

namespace game {

bool PlayerHero::HasSkin(game::SkinType skinType) const {
    return std::any_of(heroSkins.begin(), heroSkins.end(),
                       [skinType](const PlayerHeroSkin& s) { return s.skinType == skinType; });
}

}  // namespace game
