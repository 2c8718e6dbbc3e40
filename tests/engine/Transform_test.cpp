#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"

namespace {

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 up;
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

// y up, x right, z forward; positive yaw turns forward toward +x, positive pitch looks down.
TEST_P(EulerConvention, RotatesBasisAsStated) {
    const auto c = GetParam();
    const glm::quat q = engine::Transform::FromEuler(c.euler);
    ExpectVec(q * glm::vec3(0, 0, 1), c.forward);
    ExpectVec(q * glm::vec3(0, 1, 0), c.up);
    const glm::quat back = engine::Transform::FromEuler(engine::Transform::ToEuler(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.f, 1e-5f);
}

// Names a case by its angles, such as x0_ym90_z0.
std::string EulerName(const ::testing::TestParamInfo<EulerCase>& i) {
    std::string n;
    const char* axes[] = {"x", "_y", "_z"};
    for (int k = 0; k < 3; ++k) {
        const int deg = static_cast<int>(i.param.euler[k]);
        n += axes[k] + std::string(deg < 0 ? "m" : "") + std::to_string(deg < 0 ? -deg : deg);
    }
    return n;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerConvention,
    ::testing::Values(EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}}, EulerCase{{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
                      EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}}, EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
                      // z first, then x, then y: roll does not move forward, pitch then yaw do.
                      EulerCase{{45, 90, 30}, {0.70710678f, -0.70710678f, 0}, {0.6123724f, 0.6123724f, 0.5f}}),
    EulerName);

TEST(Transform, EulerRoundTripStaysInRange) {
    const glm::vec3 e = engine::Transform::ToEuler(engine::Transform::FromEuler({-30, 200, 10}));
    ExpectVec(e, {330, 200, 10}, 1e-3f);
}

TEST(Transform, ParentingComposesPoseAndKeepsWorldOnReparent) {
    engine::Scene scene;
    auto* parent = scene.CreateGameObject("p");
    auto* child = scene.CreateGameObject("c");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().localScale = glm::vec3(2.f);
    child->transform().localPosition = {0, 0, 1};
    child->transform().SetParent(&parent->transform(), false);
    ExpectVec(child->transform().position(), {12, 0, 0});
    ExpectVec(child->transform().forward(), {1, 0, 0});

    child->transform().SetParent(nullptr, true);
    ExpectVec(child->transform().position(), {12, 0, 0});
    ExpectVec(child->transform().lossyScale(), {2, 2, 2});

    child->transform().SetParent(&parent->transform(), true);
    ExpectVec(child->transform().position(), {12, 0, 0});
    ExpectVec(child->transform().localPosition, {0, 0, 1});
    child->transform().SetPosition({10, 0, -4});
    ExpectVec(child->transform().localPosition, {2, 0, 0});
}

TEST(Transform, LookRotationHasNoRollOnFlatDirections) {
    const glm::quat q = engine::Transform::LookRotation({1, 0, 1});
    ExpectVec(q * glm::vec3(0, 1, 0), {0, 1, 0});
    EXPECT_NEAR(engine::Transform::ToEuler(q).y, 45.f, 1e-3f);
}

}  // namespace
