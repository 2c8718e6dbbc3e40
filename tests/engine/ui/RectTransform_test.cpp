#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"

namespace {

struct UiFixture : ::testing::Test {
    engine::Scene scene;
    engine::GameObject* canvasGo = scene.CreateGameObject("Canvas");
    engine::Canvas* canvas = canvasGo->AddComponent<engine::Canvas>();
    engine::RectTransform* root = canvasGo->AddComponent<engine::RectTransform>();
    engine::RectTransform* Add(const char* name, engine::RectTransform* parent) {
        return scene.CreateGameObject(name, &parent->transform())->AddComponent<engine::RectTransform>();
    }
};

TEST_F(UiFixture, AnchorsPivotAndOffsetsPlaceTheRect) {
    auto* top = Add("top", root);
    top->anchorMin = {0, 1};
    top->anchorMax = {1, 1};
    top->pivot = {0.5f, 1};
    top->sizeDelta = {-40, 200};
    top->anchoredPosition = {0, -10};
    const auto r = top->rect();
    EXPECT_FLOAT_EQ(r.min.x, 20);
    EXPECT_FLOAT_EQ(r.max.x, 1060);
    EXPECT_FLOAT_EQ(r.max.y, 1910);
    EXPECT_FLOAT_EQ(r.min.y, 1710);

    auto* icon = Add("icon", top);
    icon->Place({0, 0.5f}, {50, 0}, {80, 80});
    EXPECT_FLOAT_EQ(icon->rect().center().x, 20 + 50 + 40);
    EXPECT_FLOAT_EQ(icon->worldPivot().y, 1810);
}

TEST_F(UiFixture, ScaleShrinksAboutThePivotAndMovesChildren) {
    auto* panel = Add("panel", root);
    panel->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* child = Add("child", panel);
    child->Place({1, 1}, {0, 0}, {100, 100});
    panel->transform().localScale = glm::vec3(0.5f);
    const auto pr = panel->worldRect();
    EXPECT_FLOAT_EQ(pr.size().x, 200);
    EXPECT_FLOAT_EQ(pr.center().x, 540);
    EXPECT_FLOAT_EQ(child->worldPivot().x, 540 + 100);
    // The one-pass form gives the same bits as the two reads it stands for.
    child->transform().localScale = glm::vec3(3.f);
    for (const engine::RectTransform* rt : {root, panel, child}) {
        glm::vec2 parentScale;
        const glm::vec2 pivot = rt->worldPivot(parentScale);
        EXPECT_EQ(pivot, rt->worldPivot());
        EXPECT_EQ(parentScale, rt->parentWorldScale());
    }
    EXPECT_EQ(child->parentWorldScale(), glm::vec2(0.5f));
    child->SetWorldPivot({100, 100});
    EXPECT_NEAR(child->worldPivot().x, 100, 1e-3);
    EXPECT_NEAR(child->worldPivot().y, 100, 1e-3);
}

// A move in canvas units is divided by the parents' scale on each axis; an axis squashed to
// zero (either sign) stays where it is instead of going to infinity.
TEST_F(UiFixture, MovingThePivotUndoesTheParentsScaleAxisByAxis) {
    auto* child = Add("child", root);
    const glm::vec2 delta(3.f, -7.f);
    const struct {
        glm::vec2 scale, moved;
    } cases[] = {
        {{0.5f, 4.f}, {6.f, -1.75f}}, {{-2.f, 1.f}, {-1.5f, -7.f}}, {{0.f, 2.f}, {0.f, -3.5f}},
        {{-0.f, 2.f}, {0.f, -3.5f}},  {{2.f, 0.f}, {1.5f, 0.f}},    {{0.f, 0.f}, {0.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale.x << ", " << c.scale.y);
        child->anchoredPosition = glm::vec2(10.f, 20.f);
        child->MoveWorldPivot(delta, c.scale);
        EXPECT_EQ(child->anchoredPosition, glm::vec2(10.f, 20.f) + c.moved);
    }
}

TEST_F(UiFixture, CanvasMatchesTheReferenceResolution) {
    canvas->screenSize = {540, 960};
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(root->rect().size().y, 1920);
    const glm::vec2 p = canvas->ScreenToCanvas({0, 960});
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    canvas->screenSize = {1080, 1080};  // wider screen: canvas grows in width
    EXPECT_GT(root->rect().size().x, 1080);
}

// A canvas keeps its scale, rectangle and safe area until a setting changes: after each
// change below, one canvas that has seen them all gives a fresh canvas's bits.
TEST_F(UiFixture, KeptCanvasLayoutIsAFreshCanvasToTheBit) {
    struct Settings {
        glm::vec2 screen;
        glm::vec4 insets;
        engine::Canvas::ScaleMode mode;
        float match;
        glm::vec2 reference;
    };
    using Mode = engine::Canvas::ScaleMode;
    const Settings steps[] = {
        {{1080, 1920}, {0, 0, 0, 0}, Mode::Expand, 0.5f, {1080, 1920}},
        {{1170, 2532}, {0, 0, 0, 0}, Mode::Expand, 0.5f, {1080, 1920}},                // screen
        {{1170, 2532}, {141, 0, 102, 0}, Mode::Expand, 0.5f, {1080, 1920}},            // insets
        {{1170, 2532}, {141, 0, 102, -0.f}, Mode::Expand, 0.5f, {1080, 1920}},         // a -0 inset
        {{2400, 1080}, {0, 80, 0, 80}, Mode::Expand, 0.5f, {1080, 1920}},              // wide: pillarboxed
        {{2400, 1080}, {0, 80, 0, 80}, Mode::MatchWidthOrHeight, 0.5f, {1080, 1920}},  // mode
        {{2400, 1080}, {0, 80, 0, 80}, Mode::MatchWidthOrHeight, 1.f, {1080, 1920}},   // match
        {{2400, 1080}, {0, 80, 0, 80}, Mode::MatchWidthOrHeight, 1.f, {720, 1280}},    // reference
        {{2400, 1080}, {0, 80, 0, 80}, Mode::MatchWidthOrHeight, 1.f, {0, 1280}},      // no reference
        {{1170, 2532}, {141, 0, 102, 0}, Mode::Expand, 0.5f, {1080, 1920}},            // back to an earlier one
    };
    auto apply = [](engine::Canvas& c, const Settings& s) {
        c.screenSize = s.screen;
        c.safeAreaInsets = s.insets;
        c.scaleMode = s.mode;
        c.matchWidthOrHeight = s.match;
        c.referenceResolution = s.reference;
    };
    auto bits = [](const auto& v) {
        std::vector<unsigned char> b(sizeof v);
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    int step = 0;
    for (const Settings& s : steps) {
        SCOPED_TRACE(step++);
        apply(*canvas, s);
        engine::Canvas* fresh = scene.CreateGameObject("fresh")->AddComponent<engine::Canvas>();
        apply(*fresh, s);
        // The kept one is asked twice: the second answer is the kept one.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(bits(canvas->scaleFactor()), bits(fresh->scaleFactor()));
            EXPECT_EQ(bits(canvas->canvasRect()), bits(fresh->canvasRect()));
            EXPECT_EQ(bits(canvas->safeAreaInsetsInCanvas()), bits(fresh->safeAreaInsetsInCanvas()));
        }
    }
    EXPECT_NE(bits(canvas->safeAreaInsetsInCanvas()), bits(glm::vec4(0.f))) << "the last step has insets";
}

// The pair form lays the shared parents out once: each result must be the bits of its own
// pass, whether the two share the canvas and a branch, one is the other's parent, they are
// one element, or they share nothing at all.
TEST_F(UiFixture, PairOfPivotsIsTheTwoPassesToTheBit) {
    canvas->screenSize = {1170, 2532};
    canvas->safeAreaInsets = {141, 0, 102, 0};
    auto* branch = Add("branch", root);
    branch->Stretch(10, 20, 30, 40);
    branch->transform().localScale = glm::vec3(0.75f, 1.25f, 1.f);
    auto* safe = Add("safe", branch);
    safe->fitSafeArea = true;
    auto* target = Add("target", safe);
    target->Place({0.f, 1.f}, {33.3f, -77.7f}, {100, 100});
    auto* icons = Add("icons", branch);
    icons->Stretch();
    icons->transform().localScale = glm::vec3(-0.f, 3.f, 1.f);
    auto* icon = Add("icon", icons);
    icon->anchoredPosition = {-123.456f, 789.01f};
    auto* loose = scene.CreateGameObject("loose")->AddComponent<engine::RectTransform>();
    loose->anchoredPosition = {5.5f, -6.5f};
    const std::pair<engine::RectTransform*, engine::RectTransform*> pairs[] = {
        {icon, target}, {target, icon}, {icon, icons}, {icons, icon}, {icon, icon}, {icon, loose}, {loose, target},
    };
    for (auto [a, b] : pairs) {
        glm::vec2 pivotA, parentScaleA, pivotB;
        engine::RectTransform::WorldPivots(*a, pivotA, parentScaleA, *b, pivotB);
        glm::vec2 parentScale;
        const glm::vec2 alone = a->worldPivot(parentScale);
        EXPECT_EQ(std::memcmp(&pivotA, &alone, sizeof alone), 0) << a->gameObject()->name;
        EXPECT_EQ(std::memcmp(&parentScaleA, &parentScale, sizeof parentScale), 0) << a->gameObject()->name;
        const glm::vec2 aloneB = b->worldPivot();
        EXPECT_EQ(std::memcmp(&pivotB, &aloneB, sizeof aloneB), 0) << b->gameObject()->name;
    }
}

}  // namespace
