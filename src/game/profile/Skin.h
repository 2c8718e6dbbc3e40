#pragma once
// One skin of a catalogue hero (authored). The body's material list ends with the fury
// overlay, which the hero's run control shows only during fury.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Material.h"
#include "game/profile/CurrencyType.h"
#include "game/profile/SkinType.h"

namespace game {

struct Skin {
    game::SkinType skinType = game::SkinType::None;
    std::string skinName;
    std::string skinDeccription;
    game::CurrencyType currencyType = game::CurrencyType::SoftCoin;
    std::int32_t skinCost = 0;
    std::string skinIcon;  // sprite name
    std::vector<std::shared_ptr<engine::Material>> skinMaterials;
    std::vector<std::shared_ptr<engine::Material>> additionalSkinMaterials;

    game::SkinType SkinType() const { return skinType; }
    const std::string& SkinName() const { return skinName; }
    const std::string& SkinDescription() const { return skinDeccription; }
    game::CurrencyType CostType() const { return currencyType; }
    std::int32_t SkinCost() const { return skinCost; }
    const std::string& SkinIcon() const { return skinIcon; }
    const std::vector<std::shared_ptr<engine::Material>>& SkinMaterials() const { return skinMaterials; }
    const std::vector<std::shared_ptr<engine::Material>>& AdditionalSkinMaterials() const {
        return additionalSkinMaterials;
    }
};

}  // namespace game
