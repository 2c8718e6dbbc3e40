/*
 * Steps a real engine::Scene by hand and checks the values that tweens write, the state of their
 * handles and how often callbacks run. A fixture owns the scene and one game object; a test starts
 * a tween on it, calls Run to let scene time pass, then reads the property back. Tables feed the
 * property and loop tests, while single tests cover delays, killing, lost targets, time scale,
 * rotations, jumps and shakes. Expected numbers follow from the elapsed time, so a change to a
 * duration, a step or an ease needs the number worked out again. The last two tests build their
 * own scenes to compare random sources.
 */
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tween/TweenManager.h"

namespace {

using tweentest::Near;
using tweentest::SceneFixture;

// Every property tween, linear over 1 s: halfway at 0.5 s and exactly on the target at the end.
struct PropertyCase {
    // Shown in failure messages and turned into the test's name, so it must stay unique within the
    // table.
    std::string name;
    std::function<tween::Tween(engine::GameObject&)> start;  // sets the start value and makes the tween
    // Widens the property to four components, with zeros for the ones it lacks, so one comparison
    // loop serves floats, vectors and colours.
    std::function<glm::vec4(engine::GameObject&)> read;
    glm::vec4 half;
    glm::vec4 end;
};

// The scene comes from the fixture and is built anew for each case, so a component added by one
// case is not there for the next.
class PropertyTweens : public SceneFixture, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyTweens, ReachHalfwayAndLandOnTheTarget) {
    const auto& c = GetParam();
    // The tween is made by the case and gets its ease here, before the first step, so the table
    // need not repeat it.
    c.start(*go).SetEase(tween::Ease::Linear);
    Run(0.5f);
    const glm::vec4 half = c.read(*go);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(half[i], c.half[i], 1e-4f) << c.name << " component " << i;
    Run(0.5f);
    // Compared without a tolerance: the last step has to write the target itself, not a sum that
    // comes close to it.
    EXPECT_EQ(c.read(*go), c.end) << c.name;
}

// Serves both the start and the read function of a case. The start value is written only when the
// component is added, so a later read returns what the tween wrote instead of resetting it to (10,
// 20).
engine::RectTransform& Rect(engine::GameObject& g) {
    auto* r = g.GetComponent<engine::RectTransform>();
    if (!r) {
        r = g.AddComponent<engine::RectTransform>();
        r->anchoredPosition = {10.f, 20.f};
    }
    return *r;
}

// Adds the image on first use, empty and opaque white, and hands back the same one afterwards.
// Those values are the starting point of the FillAmount and Color cases.
engine::Image& Img(engine::GameObject& g) {
    auto* i = g.GetComponent<engine::Image>();
    if (!i) {
        i = g.AddComponent<engine::Image>();
        i->fillAmount = 0.f;
        i->color = {1.f, 1.f, 1.f, 1.f};
    }
    return *i;
}

// The zero padding matches the trailing zeros of the half and end values in the table.
glm::vec4 V(glm::vec3 v) { return glm::vec4(v, 0.f); }
glm::vec4 V(glm::vec2 v) { return glm::vec4(v, 0.f, 0.f); }

INSTANTIATE_TEST_SUITE_P(
    All, PropertyTweens,
    ::testing::Values(PropertyCase{"Move",
                                   [](engine::GameObject& g) {
                                       // A start away from the origin shows that the tween begins
                                       // at the current position: x runs from 2 to 4 and is 3
                                       // halfway.
                                       g.transform().localPosition = {2, 0, 0};
                                       return tween::Move(g.transform(), {4, 2, -2}, 1.f);
                                   },
                                   [](engine::GameObject& g) { return V(g.transform().position()); },
                                   {3, 1, -1, 0},
                                   {4, 2, -2, 0}},
                      PropertyCase{"LocalMove",
                                   [](engine::GameObject& g) {
                                       return tween::LocalMove(g.transform(), {0, 8, 0}, 1.f);
                                   },
                                   [](engine::GameObject& g) { return V(g.transform().localPosition); },
                                   {0, 4, 0, 0},
                                   {0, 8, 0, 0}},
                      PropertyCase{"Scale",
                                   [](engine::GameObject& g) {
                                       // The expected half of 2 comes from a default scale of 1:
                                       // (1 + 3) / 2. The z target equals its start, so z has to
                                       // stay at 1.
                                       return tween::Scale(g.transform(), {3, 3, 1}, 1.f);
                                   },
                                   [](engine::GameObject& g) { return V(g.transform().localScale); },
                                   {2, 2, 1, 0},
                                   {3, 3, 1, 0}},
                      PropertyCase{"AnchorPos",
                                   [](engine::GameObject& g) {
                                       // Halfway from (10, 20) to (30, -20) is (20, 0). The two
                                       // single-axis cases below start at the same point and
                                       // expect the other axis to keep its value.
                                       return tween::AnchorPos(Rect(g), {30, -20}, 1.f);
                                   },
                                   [](engine::GameObject& g) { return V(Rect(g).anchoredPosition); },
                                   {20, 0, 0, 0},
                                   {30, -20, 0, 0}},
                      PropertyCase{"AnchorPosX leaves y",
                                   [](engine::GameObject& g) { return tween::AnchorPosX(Rect(g), 0, 1.f); },
                                   [](engine::GameObject& g) { return V(Rect(g).anchoredPosition); },
                                   {5, 20, 0, 0},
                                   {0, 20, 0, 0}},
                      PropertyCase{"AnchorPosY leaves x",
                                   [](engine::GameObject& g) { return tween::AnchorPosY(Rect(g), 120, 1.f); },
                                   [](engine::GameObject& g) { return V(Rect(g).anchoredPosition); },
                                   {10, 70, 0, 0},
                                   {10, 120, 0, 0}},
                      PropertyCase{"FillAmount",
                                   [](engine::GameObject& g) { return tween::FillAmount(Img(g), 1.f, 1.f); },
                                   [](engine::GameObject& g) { return glm::vec4(Img(g).fillAmount, 0, 0, 0); },
                                   {0.5f, 0, 0, 0},
                                   {1, 0, 0, 0}},
                      PropertyCase{"Color",
                                   [](engine::GameObject& g) {
                                       // From white: red falls from 1 to 0.5, green from 1 to
                                       // 0.75, blue stays at 1 and alpha reaches 0.5 at the
                                       // midpoint.
                                       return tween::Color(Img(g), {0, 0.5f, 1, 0}, 1.f);
                                   },
                                   [](engine::GameObject& g) { return Img(g).color; },
                                   {0.5f, 0.75f, 1, 0.5f},
                                   {0, 0.5f, 1, 0}},
                      PropertyCase{"Fade leaves rgb",
                                   [](engine::GameObject& g) {
                                       auto* t = g.AddComponent<engine::Text>();
                                       // Three different rgb values, so a fade that swapped or
                                       // overwrote a channel would show. The end check is exact,
                                       // hence rgb must come through unchanged.
                                       t->color = {0.2f, 0.4f, 0.6f, 1.f};
                                       return tween::Fade(*t, 0.f, 1.f);
                                   },
                                   [](engine::GameObject& g) { return g.GetComponent<engine::Text>()->color; },
                                   {0.2f, 0.4f, 0.6f, 0.5f},
                                   {0.2f, 0.4f, 0.6f, 0.f}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "AnchorPosX
        // leaves y" becomes "AnchorPosX_leaves_y". The cast to unsigned char is needed because
        // std::isalnum is undefined for negative values.
        std::string n = info.param.name;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

struct TweenFixture : SceneFixture {
    float X() const { return go->transform().localPosition.x; }
    // The target has y and z at 0, so a test that reads X() should leave those two axes at 0 or
    // expect them to move as well.
    tween::Tween MoveX(float to, float duration) { return tween::LocalMove(go->transform(), {to, 0, 0}, duration); }
};

// No ease is set, so the default applies: out-quad at half time gives 1 - (1 - 0.5)^2 = 0.75,
// where linear would give 0.5.
TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    MoveX(1.f, 1.f);
    Run(0.5f);
    EXPECT_NEAR(X(), 0.75f, 1e-5f);
}

// The start value is read when the delay ends. From 4 to 10 the midpoint is 7; a start value taken
// when the tween was made would give 5.
TEST_F(TweenFixture, DelayWaitsAndTakesTheStartValueWhenItBegins) {
    auto t = MoveX(10.f, 1.f).SetEase(tween::Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_EQ(X(), 0.f);
    go->transform().localPosition = {4.f, 0.f, 0.f};  // moved by someone else during the delay
    Run(0.25f);
    // The delay has just run out here, so the 0.5 s that follow are the first half of the move.
    EXPECT_TRUE(t.IsActive());
    Run(0.5f);
    EXPECT_NEAR(X(), 7.f, 1e-4f);
}

struct LoopCase {
    // A negative count loops without end.
    int loops;
    tween::LoopType type;
    // Seconds of scene time before the check, a multiple of the 0.125 s step so that the sample
    // falls exactly on it.
    float at;
    float expectedX;
    bool active;
};

// Takes MoveX and X from TweenFixture and one row of the table for each test.
class Loops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

// Linear 0 -> 1 over 1 s per loop.
TEST_P(Loops, EndWhereTheLoopTypeSays) {
    const auto c = GetParam();
    auto t = MoveX(1.f, 1.f).SetEase(tween::Ease::Linear).SetLoops(c.loops, c.type);
    Run(c.at, 0.125f);
    EXPECT_NEAR(X(), c.expectedX, 1e-4f);
    EXPECT_EQ(t.IsActive(), c.active);
}

using tween::LoopType;
// At 1.25 s a yoyo is a quarter of the way back, at 0.75, while a restart is at 0.25 of its second
// run. A finished yoyo rests at 0 after an even number of loops and at 1 after an odd one. At
// 21.25 s the endless yoyo is in its 22nd loop, which runs backwards, hence 0.75.
INSTANTIATE_TEST_SUITE_P(Table, Loops,
                         ::testing::Values(LoopCase{2, LoopType::Yoyo, 1.25f, 0.75f, true},
                                           LoopCase{2, LoopType::Yoyo, 3.f, 0.f, false},  // back at the start
                                           LoopCase{3, LoopType::Yoyo, 5.f, 1.f, false},
                                           LoopCase{2, LoopType::Restart, 1.25f, 0.25f, true},
                                           LoopCase{2, LoopType::Restart, 3.f, 1.f, false},
                                           LoopCase{-1, LoopType::Restart, 20.5f, 0.5f, true},
                                           LoopCase{-1, LoopType::Yoyo, 21.25f, 0.75f, true}),
                         [](const ::testing::TestParamInfo<LoopCase>& i) {
                             const LoopCase& c = i.param;
                             // A minus sign is not allowed in a test name, so endless loops get a
                             // word. The first row becomes "Yoyo2_at1250ms".
                             const std::string loops = c.loops < 0 ? "Endless" : std::to_string(c.loops);
                             return (c.type == LoopType::Yoyo ? "Yoyo" : "Restart") + loops + "_at" +
                                    std::to_string(static_cast<int>(c.at * 1000.f)) + "ms";
                         });

// Covers the ways a tween can end: by itself, killed in place, and sent to its end by Kill(true)
// or Complete.
TEST_F(TweenFixture, CallbacksKillAndComplete) {
    int completes = 0, updates = 0;
    auto t = MoveX(1.f, 1.f).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
    Run(2.f, 0.25f);
    EXPECT_EQ(completes, 1);
    // Steps of 0.25 s give four updates in the 1 s tween, the final one included. The other four
    // steps of the run must add none.
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(t.IsActive());

    // Kill without completing: stays where it is, no callback.
    go->transform().localPosition = {};
    completes = 0;
    auto k = MoveX(1.f, 1.f).OnComplete([&] { ++completes; });
    Run(0.5f);
    k.Kill();
    // Taken after the kill, so the further second of stepping shows that nothing moves the object
    // any more.
    const float at = X();
    Run(1.f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(X(), at);
    EXPECT_FALSE(k.IsActive());

    // Kill with completing, and Complete: jump to the end and call back once.
    for (bool viaKill : {true, false}) {
        completes = 0;
        // Back to the origin, since the first pass leaves x at 5, which is also this tween's
        // target and would let the check pass without a jump.
        go->transform().localPosition = {};
        auto c = MoveX(5.f, 1.f).OnComplete([&] { ++completes; });
        Run(0.25f);
        viaKill ? c.Kill(true) : c.Complete();
        // Checked before the next step: the jump happens inside the call. The run that follows
        // proves that the callback does not come a second time.
        EXPECT_EQ(X(), 5.f);
        Run(1.f);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenFixture, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    int completes = 0;
    auto t = MoveX(1.f, 1.f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo).OnComplete([&] {
        ++completes;
    });
    Run(1.25f);  // running back in the second loop
    t.Complete();
    EXPECT_EQ(X(), 0.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, DestroyedTargetStopsTheTweenSafely) {
    int completes = 0;
    auto t = MoveX(1.f, 1.f).OnComplete([&] { ++completes; });
    // A second tween on a component, to show that destroying the owning object stops it just like
    // a tween on a transform.
    auto* img = scene.CreateGameObject("ui")->AddComponent<engine::Image>();
    auto f = tween::FillAmount(*img, 0.f, 1.f).OnComplete([&] { ++completes; });
    Run(0.25f);
    scene.Destroy(go);
    scene.Destroy(img->gameObject());
    Run(2.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(f.IsActive());
    EXPECT_EQ(completes, 0);
    t.Kill(true);  // harmless on a stopped tween
    // Stopped tweens must also leave the manager's count, not merely report themselves inactive.
    EXPECT_EQ(tween::Manager(scene).activeCount(), 0u);
}

TEST_F(TweenFixture, ScaledTimeFreezesUnlessIndependent) {
    auto scaled = MoveX(1.f, 1.f).SetEase(tween::Ease::Linear);
    auto* other = scene.CreateGameObject("other");
    // SetUpdate(true) makes this tween ignore timeScale, so it reaches 0.5 while the scaled one
    // stands still at 0.
    tween::LocalMove(other->transform(), {1, 0, 0}, 1.f).SetEase(tween::Ease::Linear).SetUpdate(true);
    scene.time().timeScale = 0.f;
    Run(0.5f);
    EXPECT_EQ(X(), 0.f);
    EXPECT_NEAR(other->transform().localPosition.x, 0.5f, 1e-5f);
    // At double speed 0.25 s of stepping counts as 0.5 s for the scaled tween. It continues from
    // 0, with nothing caught up from the frozen time.
    scene.time().timeScale = 2.f;
    Run(0.25f);
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
}

// The three kills are the move, the shake and the scale nested in the sequence. The sequence
// itself survives because it still holds a move of the other object.
TEST_F(TweenFixture, KillTweensOfATargetLeavesOthersRunning) {
    auto* other = scene.CreateGameObject("other");
    auto a = MoveX(1.f, 1.f);
    auto b = tween::ShakeRotation(go->transform(), 1.f, {0, 0, 30});
    auto seq = tween::NewSequence(scene);
    auto nested = tween::Scale(go->transform(), {2, 2, 2}, 1.f);
    seq.Append(nested).Append(tween::LocalMove(other->transform(), {1, 1, 1}, 1.f));
    auto c = tween::LocalMove(other->transform(), {0, 5, 0}, 1.f);
    EXPECT_EQ(tween::KillTweensOf(go->transform()), 3);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(nested.IsActive());
    EXPECT_TRUE(seq.IsActive());
    EXPECT_TRUE(c.IsActive());
    Run(1.f);
    // The sequence must not play its killed child: the scale is still 1 after a second in which
    // the child would have reached 2.
    EXPECT_EQ(go->transform().localScale, glm::vec3(1.f));
}

TEST_F(TweenFixture, ValueTweensUseTheirSetter) {
    // Plain variables stand in for a component: the first tween reads its start through the
    // getter, while Value is given its start as an argument.
    float v = 2.f;
    tween::To(
        scene, [&] { return v; }, [&](float x) { v = x; }, 4.f, 1.f)
        .SetEase(tween::Ease::Linear);
    std::vector<float> seen;
    tween::Value(scene, 10.f, 20.f, 0.5f, [&](float x) { seen.push_back(x); }).SetEase(tween::Ease::Linear);
    Run(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(v, 3.f);
    // Two steps give two calls. The start value 10 is not reported, so the setter is first called
    // on a step and not when the tween is made.
    EXPECT_EQ(seen, (std::vector<float>{15.f, 20.f}));
}

// The tween writes to a local float, so nothing it touches vanishes with the owner. Only the
// target or the link can tell it to stop, and both must do so without completing it.
TEST_F(TweenFixture, TargetOrLinkedOwnerGoneStopsTheTween) {
    for (bool viaLink : {false, true}) {
        auto* owner = scene.CreateGameObject("owner")->AddComponent<engine::Image>();
        float v = 0.f;
        int completes = 0;
        auto t = tween::To(
                     scene, [&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)
                     .OnComplete([&] { ++completes; });
        viaLink ? t.SetLink(owner) : t.SetTarget(owner);
        Run(0.25f);
        scene.Destroy(owner->gameObject());
        Run(0.0625f);
        // Sampled one step after Destroy, which leaves open whether that step still writes, but
        // not the ones after it.
        const float at = v;
        Run(1.f);
        EXPECT_EQ(v, at);
        EXPECT_EQ(completes, 0);
        EXPECT_FALSE(t.IsActive());
    }
}

// Rotations ------------------------------------------------------------------------------

TEST_F(TweenFixture, RotationTakesTheShortWayByDefault) {
    // 270 degrees is the same heading as -90, so the short way turns backwards and passes 315
    // halfway; the long way would pass 135.
    tween::LocalRotate(go->transform(), {0, 270, 0}, 1.f).SetEase(tween::Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(tweentest::Yaw(go->transform().localRotation), 315.f, 1e-2f);  // -45: the short way to -90
    Run(0.5f);
    EXPECT_NEAR(tweentest::Yaw(go->transform().localRotation), 270.f, 1e-2f);
}

// Two full turns end where they began, so an interpolation between the start and end rotations
// would not move at all. The angle itself has to be tweened: 90 degrees for each 0.125 s.
TEST_F(TweenFixture, RotationBeyond360PassesThroughTheFullAngle) {
    tween::LocalRotate(go->transform(), {0, 720, 0}, 1.f, tween::RotateMode::FastBeyond360)
        .SetEase(tween::Ease::Linear);
    const float expected[] = {90, 180, 270, 0, 90, 180, 270};
    for (float e : expected) {
        Run(0.125f);
        const float yaw = tweentest::Yaw(go->transform().localRotation);
        // A heading of 0 may come out as 359.99. Adding 1 before the modulo and taking it off
        // afterwards turns that into -0.01, while 90 stays 90.
        EXPECT_NEAR(std::fmod(yaw + 1.f, 360.f) - 1.f, e, 1e-2f);
    }
    Run(0.125f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(glm::dot(go->transform().localRotation, glm::quat(1, 0, 0, 0))), 1.f, 1e-5f);
}

// The target is a world rotation, so the local one must make up for the parent: 180 - 90 = 90
// degrees.
TEST_F(TweenFixture, WorldRotationUnderATurnedParent) {
    auto* parent = scene.CreateGameObject("parent");
    parent->transform().SetEulerAngles({0, 90, 0});
    go->transform().SetParent(&parent->transform(), false);
    tween::Rotate(go->transform(), {0, 180, 0}, 1.f);
    Run(1.f);
    EXPECT_NEAR(tweentest::Yaw(go->transform().rotation()), 180.f, 1e-2f);
    EXPECT_NEAR(tweentest::Yaw(go->transform().localRotation), 90.f, 1e-2f);
}

// Jumps and shakes --------------------------------------------------------------------------

TEST_F(TweenFixture, JumpArcsAndLandsExactlyOnItsEnd) {
    go->transform().localPosition = {0, 0, -2};
    const glm::vec3 end(0.f, 0.f, 0.f);
    auto t = tween::LocalJump(go->transform(), end, 1.5f, 1, 1.f).SetEase(tween::Ease::InSine);
    float highest = 0.f;
    for (int i = 0; i < 9; ++i) {
        // 0.1 has no exact binary form, so nine steps stop short of the end and the last run takes
        // two, passing 1 s whatever the rounding.
        Run(0.1f, 0.1f);
        highest = std::max(highest, go->transform().localPosition.y);
    }
    // Samples 0.1 s apart can miss the top of the arc, so the lower bound is below the jump height
    // of 1.5.
    EXPECT_GT(highest, 1.3f);
    EXPECT_LE(highest, 1.5f + 1e-4f);
    Run(0.2f, 0.1f);
    EXPECT_EQ(go->transform().localPosition, end);
    EXPECT_FALSE(t.IsActive());

    // Two hops touch the ground halfway.
    go->transform().localPosition = {};
    // Each hop lasts 0.5 s and covers 2 units: the top of the first is at (1, 1, 0) after 0.25 s
    // and its landing at (2, 0, 0) after 0.5 s.
    tween::LocalJump(go->transform(), {4, 0, 0}, 1.f, 2, 1.f).SetEase(tween::Ease::Linear);
    Run(0.25f);
    EXPECT_TRUE(Near(go->transform().localPosition, {1, 1, 0}));
    Run(0.25f);
    EXPECT_TRUE(Near(go->transform().localPosition, {2, 0, 0}));
}

TEST_F(TweenFixture, ShakeWithFadeOutStaysWithinStrengthShrinksAndReturnsToStart) {
    const glm::vec3 start(1, 2, 3);
    go->transform().localPosition = start;
    auto t = tween::ShakePosition(go->transform(), 1.f, {0.5f, 0.f, 0.5f}, 20, 90.f, false, true);
    float early = 0.f, late = 0.f, moved = 0.f;
    for (int i = 1; i <= 64; ++i) {
        // 64 steps of 1/64 s add up to exactly 1 s, so the last pass of the loop is also the
        // tween's end.
        scene.Step(1.f / 64.f);
        const glm::vec3 off = go->transform().localPosition - start;
        EXPECT_EQ(off.y, 0.f) << "y has no strength";
        EXPECT_LE(glm::length(off), glm::length(glm::vec3(0.5f, 0.f, 0.5f)) + 1e-4f);
        moved = std::max(moved, glm::length(off));
        // The largest offsets of the first and the last quarter are compared, because single
        // samples of a shake may be small at any time.
        if (i <= 16) early = std::max(early, glm::length(off));
        if (i > 48) late = std::max(late, glm::length(off));
    }
    // Without this a shake that did nothing would satisfy the limits above.
    EXPECT_GT(moved, 0.1f);
    EXPECT_LT(late, early);
    // A tolerance of 0 demands the exact start position, so that repeated shakes cannot make an
    // object drift.
    EXPECT_TRUE(Near(go->transform().localPosition, start, 0.f));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, RotationShakeReturnsToTheStartRotation) {
    go->transform().SetLocalEulerAngles({0, 40, 0});
    const glm::quat start = go->transform().localRotation;
    tween::ShakeRotation(go->transform(), 0.5f, {15, 15, 15}, 10, 90.f, true);
    bool turned = false;
    for (int i = 0; i < 8; ++i) {
        scene.Step(0.0625f);
        // Latched, as one visible turn is enough. The dot product is the cosine of half the angle,
        // so 0.9999 means a turn of about 1.6 degrees.
        turned = turned || std::fabs(glm::dot(go->transform().localRotation, start)) < 0.9999f;
    }
    EXPECT_TRUE(turned);
    EXPECT_NEAR(std::fabs(glm::dot(go->transform().localRotation, start)), 1.f, 1e-6f);
}

// The key's bob: vertical only, no vibrato, no randomness, no fade-out, looping forever.
TEST_F(TweenFixture, PlainVerticalShakeBobsUpAndBackEveryLoop) {
    // One loop takes 2 s: up to 0.2 after the first second and back to 0 after the next. Three
    // loops show that no offset builds up.
    auto t = tween::ShakePosition(go->transform(), 2.f, {0, 0.2f, 0}, 0, 0.f, false, false).SetLoops(-1);
    for (int loop = 0; loop < 3; ++loop) {
        Run(1.f, 0.125f);
        EXPECT_TRUE(Near(go->transform().localPosition, {0, 0.2f, 0}, 1e-5f)) << "loop " << loop;
        Run(1.f, 0.125f);
        EXPECT_TRUE(Near(go->transform().localPosition, {0, 0, 0}, 1e-5f)) << "loop " << loop;
    }
    EXPECT_TRUE(t.IsActive());
}

TEST(TweenDeterminism, ShakesRepeatForASeedAndDifferAcrossSeeds) {
    // Builds a whole scene for one seed and records the path of the shake, so two calls share
    // nothing but the seed.
    auto trace = [](std::uint64_t seed) {
        engine::Scene scene;
        scene.random().Seed(seed);
        auto* rect = scene.CreateGameObject("icon")->AddComponent<engine::RectTransform>();
        tween::ShakeAnchorPos(*rect, 0.3f, {15, 15}, 10, 90.f, false, true);
        std::vector<glm::vec2> out;
        // 20 steps of 1/60 s last about 0.33 s, which covers the 0.3 s shake and its return to
        // rest.
        for (int i = 0; i < 20; ++i) {
            scene.Step(1.f / 60.f);
            out.push_back(rect->anchoredPosition);
        }
        return out;
    };
    EXPECT_EQ(trace(7), trace(7));
    EXPECT_NE(trace(7), trace(8));
}

TEST(TweenManagerTest, OneDriverPerSceneThatDrawsNothingFromTheSceneSource) {
    engine::Scene a;
    // A copy, not a reference: it keeps the state from before the manager exists. If making the
    // manager drew a number, the two sources would differ on their next draw.
    engine::Random before = a.random();
    auto& m = tween::Manager(a);
    EXPECT_EQ(&m, &a.Extension<tween::TweenManager>());
    EXPECT_EQ(a.random().NextUInt(), before.NextUInt());
}

}  // namespace
