#pragma once
// Textures painted in code, by the name a material gives in Material::texture.
//
// Road surfaces, one per world: "road_primitive", "road_mining", "road_third"; "road" picks
// the one of the world on screen and is drawn in its own colours.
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
/// The world whose scenery a mesh is ("MiningMountain" 1, "VillageMountain" 2), or -1.
int WorldOfSceneryMesh(const std::string& meshName);
/// The road surface texture of a world; a material asking for "road" gets this one.
std::string RoadTextureOfWorld(int world);

}  // namespace render
