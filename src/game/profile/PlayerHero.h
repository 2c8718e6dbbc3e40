#pragma once
#include <vector>

#include "game/profile/HeroType.h"
#include "game/profile/PlayerHeroSkin.h"

namespace game {

/// An owned hero with the skins owned for it, in order of acquisition.
struct PlayerHero {
    game::HeroType heroType = game::HeroType::None;
    std::vector<PlayerHeroSkin> heroSkins;

    PlayerHero() = default;
    explicit PlayerHero(game::HeroType type) : heroType(type) {}

    game::HeroType HeroType() const { return heroType; }
    std::vector<PlayerHeroSkin>& PlayerHeroSkins() { return heroSkins; }
    const std::vector<PlayerHeroSkin>& PlayerHeroSkins() const { return heroSkins; }

    /// Appends the skin; duplicates are not checked.
    void AddSkin(game::SkinType skinType) { heroSkins.push_back(PlayerHeroSkin{skinType}); }
    /// Whether the skin is owned.
    bool HasSkin(game::SkinType skinType) const;

    bool operator==(const PlayerHero&) const = default;
};

}  // namespace game
