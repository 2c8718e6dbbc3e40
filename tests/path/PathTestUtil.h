#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <vector>

namespace pathtest {

inline ::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps) {
    if (glm::distance(a, b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << "), distance " << glm::distance(a, b);
}

/// A winding road like a level's: turns both ways, uneven anchor spacing.
inline std::vector<glm::vec3> WindingAnchors() {
    return {{0, 0, 0}, {0, 0, 12}, {6, 0, 20}, {6, 0, 35}, {-4, 0, 42}, {-10, 0, 60}, {0, 0, 75}, {3, 0, 80}};
}

}  // namespace pathtest
