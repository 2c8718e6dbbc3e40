#include "engine/Camera.h"

#include <gtest/gtest.h>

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

}  // namespace
