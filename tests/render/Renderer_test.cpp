// Draws small scenes off-screen (under xvfb-run in CTest) and looks at the pixels.
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <set>

#include "TestScene.h"
#include "engine/ui/UIInput.h"
#include "render/Offscreen.h"
#include "render/Window.h"

namespace {

constexpr int kW = 360, kH = 640;

struct Frame {
    std::vector<std::uint8_t> px;
    glm::vec3 At(int x, int y) const {  // y from the top
        const std::size_t i = static_cast<std::size_t>((y * kW + x) * 4);
        return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.f;
    }
    glm::vec3 AtViewport(glm::vec3 vp) const {
        return At(static_cast<int>(vp.x * kW), static_cast<int>((1.f - vp.y) * kH));
    }
    int Colours() const {
        std::set<std::uint32_t> s;
        for (std::size_t i = 0; i < px.size(); i += 4)
            s.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
        return static_cast<int>(s.size());
    }
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!window.Open(64, 64, "test", false, error)) GTEST_SKIP() << error;
        renderer = std::make_unique<render::Renderer>(SMASHWAY_FONT_PATH);
        renderer->Init();
        target = std::make_unique<render::Offscreen>(kW, kH);
        ASSERT_TRUE(target->complete());
    }
    void TearDown() override {
        scene.Shutdown();
        target.reset();
        renderer.reset();
    }
    Frame Draw() {
        render::SyncViewport(scene, kW, kH);
        target->Bind();
        renderer->Render(scene, kW, kH);
        Frame f{renderer->ReadPixels(kW, kH)};
        render::Offscreen::Unbind();
        return f;
    }
    render::Window window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::Offscreen> target;
    engine::Scene scene;
};

TEST_F(RendererTest, HeroRoadAndCanvasAreWhereTheCameraSeesThem) {
    auto built = rendertest::BuildScene(scene, 0);
    scene.Step(1.f / 60.f);
    const Frame f = Draw();
    EXPECT_GT(f.Colours(), 150);
    const glm::vec3 sky = render::LookOfWorld(0).sky;
    // The hero's red shirt at the body's projected centre.
    const glm::vec3 hero = f.AtViewport(built.camera->WorldToViewportPoint({0.f, 1.1f, 0.f}));
    EXPECT_GT(hero.r, hero.g + 0.2f) << hero.r << " " << hero.g << " " << hero.b;
    // Earth-brown road between the hero and the wall.
    const glm::vec3 road = f.AtViewport(built.camera->WorldToViewportPoint({0.8f, 0.f, 5.f}));
    EXPECT_GT(glm::length(road - sky), 0.3f);
    EXPECT_GT(road.r, road.b + 0.1f);
    // The coin icon is gold and the label's text is drawn.
    const glm::vec3 coin = f.At(static_cast<int>(120 * kW / 1080.f), static_cast<int>(300 * kW / 1080.f));
    EXPECT_GT(coin.r, 0.7f);
    EXPECT_LT(coin.b, 0.45f);
    int bright = 0;
    for (int y = static_cast<int>(240 * kW / 1080.f); y < static_cast<int>(360 * kW / 1080.f); ++y)
        for (int x = static_cast<int>(200 * kW / 1080.f); x < static_cast<int>(600 * kW / 1080.f); ++x)
            bright += f.At(x, y).r > 0.9f && f.At(x, y).b > 0.9f;
    EXPECT_GT(bright, 20);
    EXPECT_GT(renderer->stats().particles, 0);
}

TEST_F(RendererTest, EachWorldHasItsOwnSkyAndRoad) {
    std::vector<glm::vec3> skies, roads;
    // One scene per world, each in a fresh scene object.
    for (int w = 0; w < 3; ++w) {
        auto local = std::make_unique<engine::Scene>();
        auto built = rendertest::BuildScene(*local, w);
        local->Step(1.f / 60.f);
        render::SyncViewport(*local, kW, kH);
        target->Bind();
        renderer->Render(*local, kW, kH);
        Frame f{renderer->ReadPixels(kW, kH)};
        EXPECT_EQ(renderer->stats().world, w);
        skies.push_back(f.At(kW - 3, 3));
        roads.push_back(f.AtViewport(built.camera->WorldToViewportPoint({0.8f, 0.f, 5.f})));
        local->Shutdown();
    }
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            EXPECT_GT(glm::length(skies[a] - skies[b]), 0.1f) << a << " " << b;
            EXPECT_GT(glm::length(roads[a] - roads[b]), 0.08f) << a << " " << b;
        }
}

TEST_F(RendererTest, FillAmountAndButtonLooks) {
    auto built = rendertest::BuildScene(scene, 0);
    scene.Step(1.f / 60.f);
    const float k = kW / 1080.f;
    const int barY = static_cast<int>(150 * k);
    const auto barAt = [&](const Frame& f, float frac) { return f.At(static_cast<int>((140 + 800 * frac) * k), barY); };
    const glm::vec3 barColour(1.f, 0.8f, 0.1f);
    Frame half = Draw();
    EXPECT_LT(glm::length(barAt(half, 0.25f) - barColour), 0.15f);
    EXPECT_GT(glm::length(barAt(half, 0.75f) - barColour), 0.3f);
    built.bar->fillMethod = engine::Image::FillMethod::Vertical;
    built.bar->fillAmount = 0.f;
    EXPECT_GT(glm::length(barAt(Draw(), 0.25f) - barColour), 0.3f);

    const glm::ivec2 centre(kW / 2, kH - static_cast<int>(290 * k));
    const glm::vec3 normal = Draw().At(centre.x, centre.y);
    engine::UIInput input(scene);
    input.PointerDown(built.canvas->GetComponent<engine::Canvas>()->ScreenToCanvas(glm::vec2(centre)));
    ASSERT_TRUE(built.button->pressed());
    const glm::vec3 pressed = Draw().At(centre.x, centre.y);
    input.PointerUp(glm::vec2(-100.f));
    built.button->interactable = false;
    const glm::vec3 disabled = Draw().At(centre.x, centre.y);
    EXPECT_LT(pressed.g, normal.g - 0.05f);  // darker while held
    auto saturation = [](glm::vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_LT(saturation(disabled), saturation(normal) * 0.5f);
}

TEST_F(RendererTest, DrawingNeverChangesTheScene) {
    auto built = rendertest::BuildScene(scene, 0);
    scene.Step(0.3f);
    std::vector<glm::quat> before;
    for (engine::Transform* c : built.hero->transform().children()) before.push_back(c->localRotation);
    const glm::vec3 pos = built.hero->transform().position();
    Draw();
    std::size_t i = 0;
    for (engine::Transform* c : built.hero->transform().children()) EXPECT_EQ(c->localRotation, before[i++]);
    EXPECT_EQ(built.hero->transform().position(), pos);
}

TEST_F(RendererTest, RunPoseMovesTheLegsOverTime) {
    auto built = rendertest::BuildScene(scene, 0);
    scene.Step(0.01f);
    const glm::vec3 leg = built.camera->WorldToViewportPoint({0.2f, 0.15f, 0.f});
    std::set<int> seen;
    for (int i = 0; i < 6; ++i) {
        const Frame f = Draw();
        seen.insert(static_cast<int>(f.AtViewport(leg).b * 8.f) * 64 + static_cast<int>(f.AtViewport(leg).r * 8.f));
        scene.Step(0.1f);
    }
    EXPECT_GT(seen.size(), 1u);  // the pixel under a leg changes as the leg swings
}

TEST_F(RendererTest, HeroCardsAreDrawnFromTheModelTheSourceBuilds) {
    auto built = rendertest::BuildScene(scene, 0);
    engine::Scene studio;  // the card's model lives in a scene of its own
    int built_cards = 0;
    renderer->SetCardModelSource([&](int hero, int skin, const std::function<void(engine::GameObject*)>& draw) {
        if (hero != 3) return;  // no model: the stand-in card
        ++built_cards;
        auto* root = studio.CreateGameObject("Model");
        auto* part =
            rendertest::Part(studio, "Body", &root->transform(), {0, 1, 0}, {1.f, 2.f, 1.f}, {0.1f, 0.9f, 0.1f, 1.f});
        (void)part;
        (void)skin;
        draw(root);
        studio.DestroyImmediate(root);
    });
    auto card = [&](const char* sprite, float x) {
        auto* go = scene.CreateGameObject(sprite, &built.canvas->transform());
        go->AddComponent<engine::RectTransform>()->Place({x, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
        go->AddComponent<engine::Image>()->sprite = sprite;
    };
    card("hero:3:1", 0.25f);
    card("hero:4:1", 0.75f);
    scene.Step(1.f / 60.f);
    const Frame f = Draw();
    Draw();  // cached: not built again
    EXPECT_EQ(built_cards, 1);
    // Anchor and pivot at a quarter: the card's centre is a sixth of its width further right.
    const glm::vec3 model = f.At(static_cast<int>((270.f + 75.f) * kW / 1080.f), kH / 2);
    EXPECT_GT(model.g, model.r + 0.3f);  // the green body fills the card's middle
    const glm::vec3 standIn = f.At(static_cast<int>((810.f - 75.f) * kW / 1080.f), kH / 2);
    EXPECT_GT(glm::length(standIn - model), 0.2f);
    studio.Shutdown();
}

}  // namespace
