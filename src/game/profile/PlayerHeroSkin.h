#pragma once
#include "game/profile/SkinType.h"

namespace game {

/// One owned skin of an owned hero.
struct PlayerHeroSkin {
    game::SkinType skinType = game::SkinType::None;

    game::SkinType SkinType() const { return skinType; }
    bool operator==(const PlayerHeroSkin&) const = default;
};

}  // namespace game
