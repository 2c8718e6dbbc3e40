#pragma once
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/Scene.h"

namespace tweentest {

/// A scene stepped in exact binary fractions of a second, so tween times add up exactly.
struct SceneFixture : ::testing::Test {
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("target");

    void Run(float seconds, float step = 0.0625f) {
        for (float t = 0.f; t < seconds - 1e-6f; t += step) scene.Step(step);
    }
};

inline ::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    if (glm::distance(a, b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

/// Heading of a rotation as a yaw in degrees, [0, 360).
inline float Yaw(const glm::quat& q) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    float deg = glm::degrees(std::atan2(f.x, f.z));
    return deg < 0.f ? deg + 360.f : deg;
}

}  // namespace tweentest
