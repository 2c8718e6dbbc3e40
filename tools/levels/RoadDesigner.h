#pragma once
// Designs a winding, smooth road of about a given length that never comes back near itself.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace tools {

struct RoadDesign {
    std::vector<glm::vec3> anchors;
    float length = 0.f;
};

/// Anchors for a road of at least `length` units (seeded, repeatable). The road keeps
/// `clearance` units between parts more than 40 units apart along it.
RoadDesign DesignRoad(float length, std::uint64_t seed, float clearance = 26.f);

/// Length of the road through these anchors as the game samples it.
float RoadLength(const std::vector<glm::vec3>& anchors);

}  // namespace tools
