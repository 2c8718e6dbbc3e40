#pragma once
// The hero catalogue. Its order is the order of the shop's cards, of the search for the
// next hero and of the box draw. Loaded from assets/heroes.json with its invariants checked.
#include <filesystem>
#include <vector>

#include "engine/JsonFwd.h"
#include "game/profile/Hero.h"

namespace game {

class SkinStorage {
public:
    std::vector<Hero> heroes;

    const std::vector<Hero>& Heroes() const { return heroes; }
    /// The first entry of that type, or null.
    const Hero* GetHeroByType(game::HeroType heroType) const;

    /// Reads a catalogue file; a broken one throws engine::AssetError "file: field: problem".
    static SkinStorage Load(const std::filesystem::path& file);
    /// Reads a parsed catalogue; `where` names it in error messages.
    static SkinStorage FromJson(const engine::json& j, const std::string& where);
};

}  // namespace game
