#pragma once
// Textures painted in code, by the name a material gives in Material::texture.
//
// Road surfaces, one per world: "road_primitive", "road_mining", "road_third".
// Scenery: "grass", "sand", "rock", "rock_red", "snow", "crystal", "mountain", "stone",
// "water". Walls that break: "brick", "wood", "ice". Traps: "metal", "hazard", "spikes",
// "lava". Pickups: "gold". Helpers: "checker" (finish line), "stripes", "noise".
// The colours are designed into the textures: give such a material a white colour to see
// them as drawn, or a tint to shift them. An unknown name gives a soft grey noise, so the
// material colour still reads.
#include <string>
#include <vector>

#include "render/Pixmap.h"

namespace render {

/// Every name MakeTexture paints on purpose.
const std::vector<std::string>& TextureNames();
bool IsKnownTexture(const std::string& name);
/// A tileable square texture (size x size) for the name.
Pixmap MakeTexture(const std::string& name, int size = 256);

/// Look of a world: sky and fog, light and the ambient of the ground.
struct WorldLook {
    glm::vec3 sky;
    glm::vec3 fog;
    float fogDensity;
    glm::vec3 light;
    glm::vec3 ground;
};
/// 0 Primitive, 1 Mining, 2 Third; other values wrap.
WorldLook LookOfWorld(int world);
/// The world a road texture belongs to, or -1.
int WorldOfRoadTexture(const std::string& name);

}  // namespace render
