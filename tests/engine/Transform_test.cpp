#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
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

// FromEuler as the two quaternion products of its three turns, the way it is defined.
glm::quat TurnProduct(const glm::vec3& e) {
    namespace m = engine::math;
    const glm::vec3 r = glm::radians(e);
    return m::AngleAxis(r.y, {0, 1, 0}) * m::AngleAxis(r.x, {1, 0, 0}) * m::AngleAxis(r.z, {0, 0, 1});
}

// Whether FromEuler(e) has the product's bits (a NaN part matching any NaN).
bool FromEulerIsTheProduct(const glm::vec3& e) {
    const glm::quat got = engine::Transform::FromEuler(e), want = TurnProduct(e);
    for (int k = 0; k < 4; ++k)
        if (std::isnan(want[k]) ? !std::isnan(got[k]) : std::memcmp(&got[k], &want[k], sizeof(float)) != 0)
            return false;
    return true;
}

// A turn about y or z alone is made without the two quaternion products: the same bits as
// them, over a sweep of angles, the quarter turns (where a sine or a cosine is 0) and
// non-finite angles, with the other two zero of either sign, and with a tiny one of them
// (which takes the products).
TEST(Transform, FromEulerAboutYOrZAloneIsTheProductToTheBit) {
    std::vector<float> yaws = {0.f,
                               -0.f,
                               90.f,
                               -90.f,
                               180.f,
                               -180.f,
                               360.f,
                               540.f,
                               1e-30f,
                               1e30f,
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN()};
    for (int i = -2000; i <= 2000; ++i) yaws.push_back(static_cast<float>(i) * 0.37f);
    int differing = 0;
    for (float a : yaws)
        for (const glm::vec3& e :
             {glm::vec3(0.f, a, 0.f), glm::vec3(-0.f, a, 0.f), glm::vec3(0.f, a, -0.f), glm::vec3(-0.f, a, -0.f),
              glm::vec3(1e-30f, a, 0.f), glm::vec3(0.f, 0.f, a), glm::vec3(-0.f, 0.f, a), glm::vec3(0.f, -0.f, a),
              glm::vec3(-0.f, -0.f, a), glm::vec3(0.f, 1e-30f, a)}) {
            if (!FromEulerIsTheProduct(e)) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// Three turns at once are made from the half angles' sines and cosines without the products'
// zero parts: the same bits as the products over every mix of a sweep, quarter and half
// turns, signed zeros, angles whose sines are too small for the shortcut, and non-finite ones.
TEST(Transform, FromEulerOfThreeTurnsIsTheProductToTheBit) {
    std::vector<float> angles = {0.f,
                                 -0.f,
                                 1e-30f,
                                 -1e-12f,
                                 2e-10f,
                                 90.f,
                                 -90.f,
                                 180.f,
                                 360.f,
                                 -540.f,
                                 1e30f,
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    for (int i = -20; i <= 20; ++i) angles.push_back(static_cast<float>(i) * 19.3f + 0.01f);
    int differing = 0;
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                if (!FromEulerIsTheProduct({x, y, z})) ++differing;
            }
    EXPECT_EQ(differing, 0);
}

TEST(Transform, EulerYawIsToEulersYToTheBit) {
    // Pitches either side of gimbal lock (where z folds into y), rolls, a quaternion that
    // is not unit length and one with signed zero parts.
    std::vector<glm::quat> qs = {glm::quat(1.f, -0.f, 0.f, -0.f), glm::quat(-0.f, 0.f, -1.f, 0.f),
                                 glm::quat(3.f, 0.5f, -2.f, 0.25f)};
    for (float pitch : {0.f, 18.f, 89.9f, 90.f, -90.f, 270.f})
        for (float yaw : {0.f, -0.f, 37.5f, 180.f, 286.1f})
            for (float roll : {0.f, 1e-5f, -45.f}) qs.push_back(engine::Transform::FromEuler({pitch, yaw, roll}));
    for (const glm::quat& q : qs) {
        const float got = engine::Transform::EulerYaw(q), want = engine::Transform::ToEuler(q).y;
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << q.w << " " << q.x << " " << q.y << " " << q.z;
    }
}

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

TEST(Transform, HeadingRotationFacesTheDirectionWithoutRollAsTheEulerRoundTripDoes) {
    const auto dropRoll = [](const glm::vec3& d) {
        const glm::vec3 e = engine::Transform::ToEuler(engine::Transform::LookRotation(d));
        return engine::Transform::FromEuler({e.x, e.y, 0.f});
    };
    // Flat turns all round (both signs of zero among them), uphill and downhill, a long
    // vector, and near and at straight up or down, where LookRotation's fallback decides.
    const glm::vec3 dirs[] = {{0, 0, 1},    {0, 0, -1},  {-0.f, 0, -1},  {1, 0, 0},    {-1, 0, 0},
                              {1, 0, 1},    {-3, 0, -1}, {0.2f, 0, 1},   {0, 0.3f, 1}, {1, -0.4f, -2},
                              {40, 7, -90}, {0, 1, 0},   {0, -1, 1e-4f}, {1e-3f, 1, 0}};
    for (const glm::vec3& d : dirs) {
        const glm::quat q = engine::Transform::HeadingRotation(d);
        EXPECT_NEAR(glm::length(q), 1.f, 1e-6f) << d.x << " " << d.y << " " << d.z;
        EXPECT_NEAR(std::fabs(glm::dot(q, dropRoll(d))), 1.f, 1e-6f) << d.x << " " << d.y << " " << d.z;
        if (std::fabs(d.y) < 0.5f * glm::length(d)) {
            ExpectVec(q * glm::vec3(0, 0, 1), glm::normalize(d), 1e-5f);
            EXPECT_NEAR((q * glm::vec3(1, 0, 0)).y, 0.f, 1e-6f) << "no roll";
        }
    }
    const glm::quat none = engine::Transform::HeadingRotation(glm::vec3(0.f));
    EXPECT_EQ(none, glm::quat(1, 0, 0, 0));
}

// A root, a node under it and a leaf under that, with poses that do not commute.
struct Chain {
    engine::Scene scene;
    engine::Transform& root = scene.CreateGameObject("root")->transform();
    engine::Transform& mid = scene.CreateGameObject("mid", &root)->transform();
    engine::Transform& leaf = scene.CreateGameObject("leaf", &mid)->transform();
    engine::Transform& other = scene.CreateGameObject("other")->transform();
    Chain() {
        root.localPosition = {1.f, 2.f, 3.f};
        root.SetLocalEulerAngles({10.f, 30.f, 5.f});
        root.localScale = {2.f, 1.f, 0.5f};
        mid.localPosition = {0.f, 1.f, 4.f};
        mid.SetLocalEulerAngles({0.f, -45.f, 20.f});
        leaf.localPosition = {0.5f, 0.f, -1.f};
        leaf.localScale = glm::vec3(1.5f);
        other.localPosition = {-3.f, 0.f, 7.f};
        other.SetLocalEulerAngles({0.f, 90.f, 0.f});
    }
    // Everything a query can read of the leaf, as bytes.
    std::vector<unsigned char> LeafPose() const {
        const glm::vec3 p = leaf.position(), s = leaf.lossyScale(), tp = leaf.TransformPoint({1.f, 2.f, 3.f});
        const glm::vec3 ip = leaf.InverseTransformPoint({1.f, 2.f, 3.f});
        const glm::quat r = leaf.rotation();
        const glm::mat4 m = leaf.localToWorldMatrix();
        std::vector<unsigned char> out;
        auto put = [&out](const void* d, std::size_t n) {
            out.insert(out.end(), static_cast<const unsigned char*>(d), static_cast<const unsigned char*>(d) + n);
        };
        put(&p, sizeof p);
        put(&s, sizeof s);
        put(&tp, sizeof tp);
        put(&ip, sizeof ip);
        put(&r, sizeof r);
        put(&m, sizeof m);
        return out;
    }
};

struct PoseChange {
    const char* name;
    std::function<void(Chain&)> apply;
    bool moves = true;  // false: the leaf's world pose is meant to stay (within rounding)
};

// A leaf whose world pose was read before a change above it (or of it) reads exactly what a
// leaf read only after the same change does.
TEST(TransformCache, FollowsEveryChangeAboveIt) {
    const std::vector<PoseChange> changes = {
        {"root position",
         [](Chain& c) {
             c.root.localPosition = {4.f, 0.f, 1.f};
         }},
        {"root rotation",
         [](Chain& c) {
             c.root.localRotation = engine::Transform::FromEuler({0.f, 70.f, 0.f});
         }},
        {"root scale", [](Chain& c) { c.root.localScale = glm::vec3(3.f); }},
        {"mid moved by +=", [](Chain& c) { c.mid.localPosition += glm::vec3(0.f, 0.f, 2.f); }},
        {"mid scaled by *=", [](Chain& c) { c.mid.localScale *= 0.5f; }},
        {"mid turned by *=",
         [](Chain& c) {
             c.mid.localRotation *= engine::Transform::FromEuler({5.f, 0.f, 0.f});
         }},
        {"root SetPosition",
         [](Chain& c) {
             c.root.SetPosition({0.f, -2.f, 9.f});
         }},
        {"mid SetRotation",
         [](Chain& c) {
             c.mid.SetRotation(engine::Transform::FromEuler({0.f, 15.f, 0.f}));
         }},
        {"mid LookAt",
         [](Chain& c) {
             c.mid.LookAt({10.f, 0.f, 0.f});
         }},
        {"leaf itself",
         [](Chain& c) {
             c.leaf.localPosition = {2.f, 2.f, 2.f};
         }},
        {"mid under other", [](Chain& c) { c.mid.SetParent(&c.other, false); }},
        {"leaf to the root, pose kept", [](Chain& c) { c.leaf.SetParent(&c.root, true); }, false},
        {"leaf to no parent", [](Chain& c) { c.leaf.SetParent(nullptr, false); }},
        {"root under other", [](Chain& c) { c.root.SetParent(&c.other, false); }},
        {"other moved after root went under it",
         [](Chain& c) {
             c.root.SetParent(&c.other, false);
             (void)c.leaf.position();
             c.other.localPosition = {0.f, 5.f, 0.f};
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Chain read, fresh;
        const auto before = read.LeafPose();
        change.apply(read);
        change.apply(fresh);
        const auto after = read.LeafPose();
        EXPECT_EQ(after, fresh.LeafPose());
        if (change.moves) {
            EXPECT_NE(after, before);
        }
    }
}

TEST(TransformCache, ACopyOfALocalValueIsPlain) {
    Chain c;
    (void)c.leaf.position();
    auto copy = c.mid.localPosition;  // deduced as the transform's own type
    copy = glm::vec3(100.f);
    copy += glm::vec3(1.f);
    EXPECT_EQ(glm::vec3(c.mid.localPosition), glm::vec3(0.f, 1.f, 4.f));
    Chain fresh;
    EXPECT_EQ(c.LeafPose(), fresh.LeafPose());
}

// Bit for bit, but any NaN for a NaN: which NaN a sum of two keeps is the compiler's choice.
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::isnan(b[c][r]) ? !std::isnan(a[c][r]) : std::memcmp(&a[c][r], &b[c][r], sizeof(float)) != 0)
                return false;
    return true;
}

// An unturned transform's matrix and one turned about y alone are built without GLM's two
// 4x4 products: they must still be their result to the bit, zero signs included (a -0 turns
// an atan2 into -pi), over signed zeros in the position, zero and negative scales, look-alikes
// with a -0 or a -1 (which take GLM's way), and non-finite values.
TEST(TransformMatrix, IsGlmsTranslateRotateScaleToTheBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<glm::quat> rotations = {engine::Transform::FromEuler(glm::vec3(0.f)),
                                        engine::Transform::FromEuler({18.f, 0.f, 0.f}),
                                        engine::Transform::FromEuler({-30.f, 200.f, 10.f})};
    for (float w : {1.f, -1.f})
        for (float x : {0.f, -0.f})
            for (float y : {0.f, -0.f})
                for (float z : {0.f, -0.f}) rotations.emplace_back(w, x, y, z);
    // Turns about y alone (the hero's), a near eighth turn whose r[0][0] may round to 0, a
    // tiny w, no w at all, and the same with a -0 in x or z.
    const float wy[][2] = {{0.8f, 0.6f},  {-0.9f, 0.43589f}, {0.6f, -0.8f}, {0.70710678f, 0.70710678f},
                           {1e-30f, 1.f}, {0.f, 1.f},        {-0.f, -1.f}};
    for (const auto& [w, y] : wy) {
        rotations.emplace_back(w, 0.f, y, 0.f);
        rotations.emplace_back(w, -0.f, y, 0.f);
        rotations.emplace_back(w, 0.f, y, -0.f);
    }
    const float coords[] = {0.f, -0.f, -2.25f, inf, nan};
    const glm::vec3 scales[] = {glm::vec3(1.f),   {2.5f, 0.f, 1.f}, {-0.f, 1.f, 1.f}, {1.f, -2.5f, 1.f},
                                {1.f, 1.f, -0.f}, {0.f, 0.f, 0.f},  {inf, 1.f, 1.f},  {1.f, 1.f, nan}};
    engine::Scene scene;
    engine::Transform& t = scene.CreateGameObject("t")->transform();
    int differing = 0, checked = 0;
    for (const glm::quat& q : rotations)
        for (float px : coords)
            for (float py : coords)
                for (float pz : coords)
                    for (const glm::vec3& sc : scales) {
                        const glm::vec3 p(px, py, pz);
                        t.localPosition = p;
                        t.localRotation = q;
                        t.localScale = sc;
                        const glm::mat4 want =
                            glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.f), sc);
                        const glm::mat4 got = t.localToWorldMatrix();
                        ++checked;
                        if (!SameBits(got, want)) ++differing;
                    }
    EXPECT_EQ(differing, 0) << "of " << checked;
}

// Unturned parts under a plain world (a root built without GLM's products, or an unturned
// part under one) take a shortcut past the 4x4 product: a chain of them must still be GLM's
// products to the bit, also where a scale turns an entry into a -0 or an infinity (those take
// GLM's way) and below them.
TEST(TransformMatrix, UnturnedChildrenAreGlmsProductToTheBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Pose {
        glm::vec3 p;
        glm::quat q;
        glm::vec3 s;
    };
    const glm::quat id(1.f, 0.f, 0.f, 0.f);
    // Roots: unturned, turned about y (sines of both signs), a tiny x scale whose products
    // underflow below, a zero scale, one that overflows a translation, and turns that take
    // GLM's way.
    const Pose roots[] = {
        {{1.f, -0.f, 3.f}, id, glm::vec3(1.f)},
        {{-2.f, 0.f, 7.5f}, glm::quat(0.8f, 0.f, 0.6f, 0.f), glm::vec3(1.f)},
        {{0.f, 0.f, 0.f}, glm::quat(0.6f, 0.f, -0.8f, 0.f), {1e-10f, 2.f, 1.f}},
        {{0.f, 1.f, 0.f}, id, {0.f, 1.f, 3.f}},
        {{0.f, 1.f, 0.f}, id, {4.f, 1.f, 1.f}},  // 4e38 overflows
        {{0.f, 1.f, 0.f}, engine::Transform::FromEuler({18.f, 0.f, 0.f}), glm::vec3(1.f)},
        {{0.f, 1.f, 0.f}, glm::quat(0.8f, -0.f, 0.6f, 0.f), glm::vec3(1.f)},
    };
    const glm::vec3 positions[] = {glm::vec3(0.f),  {-0.f, -0.f, -0.f}, {0.5f, -1.25f, 4.f},
                                   {inf, 0.f, 0.f}, {0.f, nan, 0.f},    {1e38f, 0.f, 0.f}};
    const glm::vec3 scales[] = {glm::vec3(1.f),   {2.5f, 0.f, 1.f}, {1e-38f, 1.f, 1.f}, {1e38f, 1.f, 1.f},
                                {-0.f, 1.f, 1.f}, {1.f, -2.f, 1.f}, {inf, 1.f, 1.f}};
    engine::Scene scene;
    engine::Transform& root = scene.CreateGameObject("root")->transform();
    engine::Transform& mid = scene.CreateGameObject("mid", &root)->transform();
    engine::Transform& leaf = scene.CreateGameObject("leaf", &mid)->transform();
    engine::Transform& point = scene.CreateGameObject("point", &leaf)->transform();
    point.localPosition = {0.25f, -1.f, 2.f};
    auto local = [](const engine::Transform& t) {
        return glm::translate(glm::mat4(1.f), glm::vec3(t.localPosition)) * glm::mat4_cast(t.localRotation) *
               glm::scale(glm::mat4(1.f), glm::vec3(t.localScale));
    };
    int differing = 0, checked = 0;
    // The middle part turns too, so a part read as unturned is read again once it is not.
    for (const Pose& r : roots)
        for (const glm::quat& mq : {id, glm::quat(0.8f, 0.f, 0.6f, 0.f)})
            for (const glm::vec3& mp : positions)
                for (const glm::vec3& ms : scales)
                    for (const glm::vec3& lp : {glm::vec3(0.f, 0.9f, 0.f), glm::vec3(-0.f, 0.f, -3.f)})
                        for (const glm::vec3& ls : {glm::vec3(1.f), glm::vec3(0.5f, 0.75f, 2.f)}) {
                            root.localPosition = r.p;
                            root.localRotation = r.q;
                            root.localScale = r.s;
                            mid.localPosition = mp;
                            mid.localRotation = mq;
                            mid.localScale = ms;
                            leaf.localPosition = lp;
                            leaf.localScale = ls;
                            const glm::mat4 wantMid = local(root) * local(mid), wantLeaf = wantMid * local(leaf);
                            const glm::vec3 wantPoint(wantLeaf * glm::vec4(glm::vec3(point.localPosition), 1.f));
                            const glm::mat4 gotLeaf = leaf.localToWorldMatrix();
                            const glm::vec3 gotPoint = point.position();
                            ++checked;
                            if (!SameBits(mid.localToWorldMatrix(), wantMid) || !SameBits(gotLeaf, wantLeaf) ||
                                !SameBits(
                                    glm::mat4(glm::vec4(gotPoint, 0.f), glm::vec4(0.f), glm::vec4(0.f), glm::vec4(0.f)),
                                    glm::mat4(glm::vec4(wantPoint, 0.f), glm::vec4(0.f), glm::vec4(0.f),
                                              glm::vec4(0.f))))
                                ++differing;
                        }
    EXPECT_EQ(differing, 0) << "of " << checked;
}

#ifndef NDEBUG
TEST(TransformCacheDeathTest, DebugBuildsStopAtAStaleRead) {
    Chain c;
    (void)c.leaf.position();
    c.mid.localPosition.x = 7.f;  // one coordinate: not seen by the cache
    EXPECT_DEATH((void)c.leaf.position(), "stale world pose");
}
#endif

TEST(Transform, ChildrenKeepTheirOrderAsSomeLeave) {
    engine::Scene scene;
    auto* parent = scene.CreateGameObject("parent");
    std::vector<engine::Transform*> kids;
    for (int i = 0; i < 6; ++i)
        kids.push_back(&scene.CreateGameObject("c" + std::to_string(i), &parent->transform())->transform());
    auto names = [&] {
        std::string s;
        for (engine::Transform* t : parent->transform().children()) s += t->gameObject()->name + " ";
        return s;
    };
    scene.Destroy(kids[1]->gameObject());
    scene.Destroy(kids[4]->gameObject());
    scene.Step(0.f);
    EXPECT_EQ(names(), "c0 c2 c3 c5 ");
    EXPECT_EQ(parent->transform().childCount(), 4u);
    EXPECT_EQ(parent->transform().GetChild(3), kids[5]);
    EXPECT_EQ(kids[3]->GetSiblingIndex(), 2u);
    kids[5]->SetSiblingIndex(0);
    kids[2]->SetParent(nullptr);
    EXPECT_EQ(names(), "c5 c0 c3 ");
    EXPECT_EQ(kids[3]->GetSiblingIndex(), 2u);
    EXPECT_EQ(parent->transform().Find("c3"), kids[3]);
    EXPECT_EQ(parent->transform().Find("c2"), nullptr);
    kids[2]->SetParent(&parent->transform());
    kids[0]->SetSiblingIndex(99);
    EXPECT_EQ(names(), "c5 c3 c2 c0 ");
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(parent->transform().GetChild(i)->GetSiblingIndex(), i);
    // A parent torn down with its children takes them all.
    scene.Destroy(parent);
    scene.Step(0.f);
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
