#pragma once
// The level templates: gates, road pieces, mountains, finish scenery, walls, coin and key.
#include <memory>

#include "engine/Material.h"
#include "engine/PrefabRegistry.h"

namespace game {
class PlayerStorage;
class SoundEvent;
}  // namespace game

namespace app::content {

struct LevelTemplateRefs {
    game::PlayerStorage* playerStorage = nullptr;
    game::SoundEvent* soundEvent = nullptr;
};

/// The lit material every level mesh is drawn with (colours come from the vertices).
std::shared_ptr<engine::Material> LevelMaterial();
/// The coins' material: the level material with a faint glow of their own.
std::shared_ptr<engine::Material> CoinMaterial();
/// Registers every level template with the scene's registry.
void RegisterLevelTemplates(engine::PrefabRegistry& prefabs, const LevelTemplateRefs& refs);

}  // namespace app::content
