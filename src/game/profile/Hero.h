#pragma once
// One hero of the catalogue (authored): name, price in hard coins, card picture, model
// template and skins, held in SkinType order from Alpha so skin n is at index n - 1.
#include <cstdint>
#include <string>
#include <vector>

#include "game/profile/HeroType.h"
#include "game/profile/Skin.h"

namespace game {

struct Hero {
    game::HeroType heroType = game::HeroType::None;
    std::string heroName;
    std::int32_t heroCosthard = 0;
    std::string heroIcon;  // sprite name
    std::vector<Skin> heroSkins;
    std::string heroPrefab;  // model template name

    game::HeroType HeroType() const { return heroType; }
    const std::string& HeroName() const { return heroName; }
    std::int32_t HeroCostHard() const { return heroCosthard; }
    const std::string& HeroIcon() const { return heroIcon; }
    const std::vector<Skin>& Skins() const { return heroSkins; }
    const std::string& HeroPrefab() const { return heroPrefab; }

    /// The skin of that type (the element at index type - 1), or null.
    const Skin* GetSkin(game::SkinType skinType) const;
};

}  // namespace game
