/*
 * Stores a box as centre and size and derives its corners: corners 0 and 4 on an axis give centre
 * 2, size 4.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

/// Axis-aligned box by centre and size.
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 size{0.f};
    glm::vec3 min() const { return center - size * 0.5f; }
    glm::vec3 max() const { return center + size * 0.5f; }
    glm::vec3 extents() const { return size * 0.5f; }
    static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) { return {(mn + mx) * 0.5f, mx - mn}; }
};

}  // namespace engine
