#include "engine/Camera.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/Scene.h"

namespace {

TEST(Camera, WorldToViewportMapsCentreAndSides) {
    engine::Scene scene;
    auto* cam = scene.CreateGameObject("cam")->AddComponent<engine::Camera>();
    cam->aspect = 1.f;
    cam->fieldOfView = 90.f;
    const glm::vec3 centre = cam->WorldToViewportPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    // At 90 degrees, a point as far right as it is ahead lands on the right edge.
    EXPECT_NEAR(cam->WorldToViewportPoint({10, 0, 10}).x, 1.f, 1e-4f);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 10, 10}).y, 1.f, 1e-4f);
    cam->transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(cam->WorldToViewportPoint({10, 0, 0}).x, 0.5f, 1e-4f);
    EXPECT_LT(cam->WorldToViewportPoint({-10, 0, 0}).z, 0.f);
}

template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// One camera kept through a run of poses and parameters must give, at every step, the bits
// of a camera that never saw the earlier ones.
TEST(Camera, KeptMatricesAreThoseOfAFreshCameraToTheBit) {
    struct Step {
        glm::vec3 parentAt, at, euler;
        float fov, aspect;
    };
    const Step steps[] = {
        {{0, 0, 0}, {1, 2, 3}, {10, 20, 0}, 60.f, 0.5625f},
        {{0, 0, 0}, {1, 2, 3}, {10, 20, 0}, 60.f, 0.5625f},      // unchanged: kept
        {{0, 0, 0}, {0.f, 2, 3}, {10, 20, 0}, 60.f, 0.5625f},    // +0 ...
        {{0, 0, 0}, {-0.f, 2, 3}, {10, 20, 0}, 60.f, 0.5625f},   // ... and -0
        {{5, 0, -1}, {-0.f, 2, 3}, {10, 20, 0}, 60.f, 0.5625f},  // only the parent moved
        {{5, 0, -1}, {-0.f, 2, 3}, {10, 21, 0}, 60.f, 0.5625f},  // turned
        {{5, 0, -1}, {-0.f, 2, 3}, {10, 21, 0}, 75.f, 0.5625f},  // field of view
        {{5, 0, -1}, {-0.f, 2, 3}, {10, 21, 0}, 75.f, 0.75f},    // aspect
    };
    engine::Scene scene;
    auto* parent = scene.CreateGameObject("rig");
    auto* kept = scene.CreateGameObject("cam")->AddComponent<engine::Camera>();
    kept->transform().SetParent(&parent->transform(), false);
    const glm::vec3 world(0.5f, -1.f, 12.f);
    for (const Step& s : steps) {
        auto* freshRig = scene.CreateGameObject("freshRig");
        auto* fresh = scene.CreateGameObject("fresh")->AddComponent<engine::Camera>();
        fresh->transform().SetParent(&freshRig->transform(), false);
        for (auto [rig, cam] : {std::pair{parent, kept}, std::pair{freshRig, fresh}}) {
            rig->transform().localPosition = s.parentAt;
            cam->transform().localPosition = s.at;
            cam->transform().SetLocalEulerAngles(s.euler);
            cam->fieldOfView = s.fov;
            cam->aspect = s.aspect;
        }
        EXPECT_TRUE(SameBits(kept->viewMatrix(), fresh->viewMatrix()));
        EXPECT_TRUE(SameBits(kept->projectionMatrix(), fresh->projectionMatrix()));
        EXPECT_TRUE(SameBits(kept->WorldToViewportPoint(world), fresh->WorldToViewportPoint(world)));
    }
}

}  // namespace
