#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstring>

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
