#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace game {

/// One catalogue level: the road's anchor points and the newbie rule.
struct Level {
    std::int32_t maxObstacles = 0;
    bool isNewbie = false;
    std::vector<glm::vec3> points;

    std::int32_t MaxObstacles() const { return maxObstacles; }
    bool IsNewbie() const { return isNewbie; }
    const std::vector<glm::vec3>& Points() const { return points; }
};

}  // namespace game
