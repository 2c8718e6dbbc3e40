/*
 * Computes a renderer's world box by transforming the mesh's stored local box, not its vertices,
 * so the result can be looser than the mesh; without a mesh it is a zero-size box at the
 * transform's position.
 */
#include "engine/MeshRenderer.h"

#include <limits>

namespace engine {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return Bounds{transform().position(), glm::vec3(0.f)};
    const Bounds b = mesh->bounds();
    const glm::mat4 m = transform().localToWorldMatrix();
    glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the x, y and z signs: i = 5 gives (+, -, +).
        const glm::vec3 corner = b.center + b.extents() * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
    return Bounds::FromMinMax(mn, mx);
}

}  // namespace engine
