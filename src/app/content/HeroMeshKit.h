#pragma once
// Building blocks of the hero models: boxes, ellipsoids and tapered limbs appended into a
// part mesh under a colour slot. A finished mesh has one submesh per material of the skin
// (body and trim for the body parts, one for an extra mesh) and, last, every triangle again
// for the fury overlay. Accents share the trim's submesh, darkened by their vertex colour.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/Mesh.h"

namespace app::content::hero {

enum Slot { Primary = 0, Secondary = 1, Accent = 2 };
inline constexpr std::size_t kSlotCount = 3;
/// Material slots of the body parts before the overlay (body, trim).
inline constexpr std::size_t kBodyMaterialSlots = 2;

class PartMesh {
public:
    /// Box centred at c, size s, turned by euler degrees (z, x, y order as everywhere).
    void Box(Slot slot, glm::vec3 c, glm::vec3 s, glm::vec3 euler = glm::vec3(0.f));
    /// Ellipsoid centred at c with radii r.
    void Ball(Slot slot, glm::vec3 c, glm::vec3 r, int rings = 8, int segments = 12);
    /// Round limb from a to b, radius ra at a and rb at b.
    void Limb(Slot slot, glm::vec3 a, glm::vec3 b, float ra, float rb, int sides = 10);
    /// Four-sided spike from base centre c (base half-width w) to tip.
    void Spike(Slot slot, glm::vec3 c, float w, glm::vec3 tip);
    /// Flat disc facing +z at c (radius r, thickness t), e.g. a shield or an emblem.
    void Disc(Slot slot, glm::vec3 c, float r, float t, int sides = 20);

    /// The finished mesh: materialSlots submeshes (slots beyond them fold into the last one),
    /// then the overlay submesh holding every triangle.
    std::shared_ptr<engine::Mesh> Finish(const std::string& name, std::size_t materialSlots) const;

private:
    void Tri(Slot slot, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside, glm::vec3 na, glm::vec3 nb,
             glm::vec3 nc);
    void FlatTri(Slot slot, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside);
    engine::Mesh mesh_;
    std::vector<Slot> vertexSlot_;
};

}  // namespace app::content::hero
