// Draws small scenes off-screen (under xvfb-run in CTest) and looks at the pixels.
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <set>

#include "TestScene.h"
#include "engine/ui/UIInput.h"
#include "render/Offscreen.h"
#include "render/Window.h"

namespace {

// Renders small scenes into an offscreen target and judges them by sampled colours and by the
// renderer's statistics. Most tests build a scene with rendertest::BuildScene, step it, call Draw
// and read the returned Frame. Points in the world are found through the camera's projection,
// points on the canvas by scaling from its 1080 unit width, which makes three units a pixel.
// Colours are compared with margins, while draw and cull counts are compared exactly, as
// differences from a picture taken before.
constexpr int kW = 360, kH = 640;

// One picture as four bytes a pixel, row after row from the top. It owns its pixels, so frames
// from several draws can be compared.
struct Frame {
    std::vector<std::uint8_t> px;
    // Not range checked: x has to be 0 to 359 and y 0 to 639. At(357, 3) reads from byte (3 * 360
    // + 357) * 4 = 5748.
    glm::vec3 At(int x, int y) const {  // y from the top
        const std::size_t i = static_cast<std::size_t>((y * kW + x) * 4);
        return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.f;
    }
    // Viewport y runs up and rows run down, hence the flip. The point must lie inside the picture:
    // y = 0 would already give row 640, one past the last.
    glm::vec3 AtViewport(glm::vec3 vp) const {
        return At(static_cast<int>(vp.x * kW), static_cast<int>((1.f - vp.y) * kH));
    }
    // Drops the low 3 bits of each channel, so shades less than a step of 8 apart mostly count as
    // one colour.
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
        // An incomplete target is a fatal failure here, which keeps the test body from sampling
        // pixels that were never drawn.
        ASSERT_TRUE(target->complete());
    }
    // Releases the target and the renderer while the window is still open. It also runs after a
    // skipped SetUp, where both pointers are null and reset does nothing.
    void TearDown() override {
        scene.Shutdown();
        target.reset();
        renderer.reset();
    }
    // Draws the fixture's own scene without stepping it, so two calls in a row show the same
    // moment unless the test changes something between them.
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
    // The margin between the channels, not an exact red, is tested, so lighting may change the
    // shade.
    EXPECT_GT(hero.r, hero.g + 0.2f) << hero.r << " " << hero.g << " " << hero.b;
    // Earth-brown road between the hero and the wall.
    const glm::vec3 road = f.AtViewport(built.camera->WorldToViewportPoint({0.8f, 0.f, 5.f}));
    EXPECT_GT(glm::length(road - sky), 0.3f);
    EXPECT_GT(road.r, road.b + 0.1f);
    // The coin icon is gold and the label's text is drawn.
    const glm::vec3 coin = f.At(static_cast<int>(120 * kW / 1080.f), static_cast<int>(300 * kW / 1080.f));
    // Sampled at pixel (40, 100), from 120 and 300 canvas units. Little blue beside strong red
    // tells gold from white.
    EXPECT_GT(coin.r, 0.7f);
    EXPECT_LT(coin.b, 0.45f);
    // Counts near-white pixels in rows 80 to 119 and columns 66 to 199. Asking for high blue as
    // well as high red leaves the gold coin out.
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
        // The top right corner, pixel (357, 3), stands for the sky.
        skies.push_back(f.At(kW - 3, 3));
        roads.push_back(f.AtViewport(built.camera->WorldToViewportPoint({0.8f, 0.f, 5.f})));
        local->Shutdown();
    }
    // Compares each pair once: 0 with 1, 0 with 2 and 1 with 2.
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
    // Maps a fraction of the bar to a pixel: the bar starts at 140 units and is 800 wide, so 0.25
    // is unit 340, pixel 113, and 0.75 is unit 740, pixel 246.
    const auto barAt = [&](const Frame& f, float frac) { return f.At(static_cast<int>((140 + 800 * frac) * k), barY); };
    const glm::vec3 barColour(1.f, 0.8f, 0.1f);
    Frame half = Draw();
    EXPECT_LT(glm::length(barAt(half, 0.25f) - barColour), 0.15f);
    EXPECT_GT(glm::length(barAt(half, 0.75f) - barColour), 0.3f);
    // At amount 0 nothing of the bar may remain, not even at the quarter that was filled a moment
    // ago.
    built.bar->fillMethod = engine::Image::FillMethod::Vertical;
    built.bar->fillAmount = 0.f;
    EXPECT_GT(glm::length(barAt(Draw(), 0.25f) - barColour), 0.3f);

    // 290 units above the bottom edge are 96 whole pixels, so the button is sampled at (180, 544).
    const glm::ivec2 centre(kW / 2, kH - static_cast<int>(290 * k));
    const glm::vec3 normal = Draw().At(centre.x, centre.y);
    engine::UIInput input(scene);
    // PointerDown wants canvas units, so the sampled pixel is converted first; the same spot is
    // then both pressed and looked at.
    input.PointerDown(built.canvas->GetComponent<engine::Canvas>()->ScreenToCanvas(glm::vec2(centre)));
    ASSERT_TRUE(built.button->pressed());
    const glm::vec3 pressed = Draw().At(centre.x, centre.y);
    // Lets go away from the button, so the held look is over before the disabled one is drawn.
    input.PointerUp(glm::vec2(-100.f));
    built.button->interactable = false;
    const glm::vec3 disabled = Draw().At(centre.x, centre.y);
    EXPECT_LT(pressed.g, normal.g - 0.05f);  // darker while held
    // The spread between the strongest and the weakest channel: 0 for any grey, 0.9 for (1, 0.8,
    // 0.1). A disabled button must lose more than half of it.
    auto saturation = [](glm::vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    EXPECT_LT(saturation(disabled), saturation(normal) * 0.5f);
}

TEST_F(RendererTest, DrawingNeverChangesTheScene) {
    auto built = rendertest::BuildScene(scene, 0);
    scene.Step(0.3f);
    // Rotations are copied by value before the draw. The later comparison is exact, so a renderer
    // that poses the model for the picture has to leave the transforms just as they were.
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
    // Projected once and sampled in each frame, so a change in colour comes from the leg and not
    // from a moving sample point.
    const glm::vec3 leg = built.camera->WorldToViewportPoint({0.2f, 0.15f, 0.f});
    std::set<int> seen;
    for (int i = 0; i < 6; ++i) {
        const Frame f = Draw();
        // Packs blue and red, each cut to eighths, into one number: blue 0.5 and red 0.9 give 4 *
        // 64 + 7 = 263. Small shading changes mostly fall into the same number.
        seen.insert(static_cast<int>(f.AtViewport(leg).b * 8.f) * 64 + static_cast<int>(f.AtViewport(leg).r * 8.f));
        scene.Step(0.1f);
    }
    EXPECT_GT(seen.size(), 1u);  // the pixel under a leg changes as the leg swings
}

TEST_F(RendererTest, HeroCardsAreDrawnFromTheModelTheSourceBuilds) {
    auto built = rendertest::BuildScene(scene, 0);
    engine::Scene studio;  // the card's model lives in a scene of its own
    int built_cards = 0;
    // The callback refers to locals of this test, so the renderer must not draw hero cards once
    // the body has ended.
    renderer->SetCardModelSource([&](int hero, int skin, const std::function<void(engine::GameObject*)>& draw) {
        if (hero != 3) return;  // no model: the stand-in card
        ++built_cards;
        auto* root = studio.CreateGameObject("Model");
        auto* part =
            rendertest::Part(studio, "Body", &root->transform(), {0, 1, 0}, {1.f, 2.f, 1.f}, {0.1f, 0.9f, 0.1f, 1.f});
        (void)part;
        (void)skin;
        // The model is destroyed on the next line, so draw has to be finished with it when it
        // returns.
        draw(root);
        studio.DestroyImmediate(root);
    });
    auto card = [&](const char* sprite, float x) {
        auto* go = scene.CreateGameObject(sprite, &built.canvas->transform());
        // The anchor also serves as pivot. At 0.25 the card covers 195 to 495 of the 1080 units,
        // with its centre at 345, which is pixel 115.
        go->AddComponent<engine::RectTransform>()->Place({x, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
        go->AddComponent<engine::Image>()->sprite = sprite;
    };
    // The first number in the sprite's name reaches the source as hero: 3 gets a model, and 4
    // returns without calling draw.
    card("hero:3:1", 0.25f);
    card("hero:4:1", 0.75f);
    scene.Step(1.f / 60.f);
    const Frame f = Draw();
    Draw();  // cached: not built again
    // One build over two draws. Hero 4 is not counted, as the source returns before the counter.
    EXPECT_EQ(built_cards, 1);
    // Anchor and pivot at a quarter: the card's centre is a sixth of its width further right.
    const glm::vec3 model = f.At(static_cast<int>((270.f + 75.f) * kW / 1080.f), kH / 2);
    EXPECT_GT(model.g, model.r + 0.3f);  // the green body fills the card's middle
    // The right card mirrors the left one: its centre is 810 - 75 = 735 units, pixel 245.
    const glm::vec3 standIn = f.At(static_cast<int>((810.f - 75.f) * kW / 1080.f), kH / 2);
    EXPECT_GT(glm::length(standIn - model), 0.2f);
    studio.Shutdown();
}

TEST_F(RendererTest, RepeatedMeshesShareOneDrawEachInstanceInItsPlaceAndColour) {
    auto built = rendertest::BuildScene(scene, 0);
    scene.Step(1.f / 60.f);
    Draw();
    // Kept as a copy, since the next Draw changes what stats() reports. The boxes are measured
    // against this baseline.
    const render::FrameStats plain = renderer->stats();
    // Twelve boxes of one mesh in two colours, floating above the road.
    const auto mesh = rendertest::Box({0.5f, 0.5f, 0.5f});
    const auto green = rendertest::Mat({0.1f, 0.9f, 0.1f, 1.f}), red = rendertest::Mat({0.9f, 0.1f, 0.1f, 1.f});
    std::vector<glm::vec3> at;
    for (int i = 0; i < 12; ++i) {
        auto* go = scene.CreateGameObject("Box");
        // The boxes run from x = -1.65 to 1.65 and alternate between depths 4 and 6. Each place is
        // also kept in at, to find its pixel later.
        go->transform().localPosition =
            at.emplace_back(-1.65f + 0.3f * static_cast<float>(i), 3.2f, 4.f + (i % 2) * 2.f);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        // Sharing one mesh object is what lets the boxes go into a single draw; a mesh made anew
        // for each would be a different one.
        r->mesh = mesh;
        r->materials = {i < 6 ? green : red};
    }
    const Frame f = Draw();
    EXPECT_EQ(renderer->stats().meshes, plain.meshes + 12);
    // Twelve more meshes for one more draw, although there are two materials: colour has to travel
    // with the instance and not split the batch.
    EXPECT_EQ(renderer->stats().draws, plain.draws + 1);
    EXPECT_EQ(renderer->stats().uniformLookups, 0);
    // The first and last box of each colour, where a shifted instance or a colour taken from a
    // neighbour would show.
    for (int i : {0, 5, 6, 11}) {
        SCOPED_TRACE(i);
        const glm::vec3 c = f.AtViewport(built.camera->WorldToViewportPoint(at[static_cast<std::size_t>(i)]));
        const float own = i < 6 ? c.g : c.r, other = i < 6 ? c.r : c.g;
        EXPECT_GT(own, other + 0.25f) << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(RendererTest, OnlyWhatTheCameraCannotSeeIsCulled) {
    auto built = rendertest::BuildScene(scene, 0);
    scene.Step(1.f / 60.f);
    Draw();
    // Whatever the built scene already has out of view is counted first, so just the two new boxes
    // matter below.
    const int culled = renderer->stats().culled;
    auto box = [&](glm::vec3 pos, float side) {
        auto* go = scene.CreateGameObject("Box");
        go->transform().localPosition = pos;
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = rendertest::Box(glm::vec3(side));
        r->materials = {rendertest::Mat({0.9f, 0.1f, 0.9f, 1.f})};
    };
    box({0.f, 4.f, -20.f}, 1.f);  // behind the camera
    // A box whose centre lies just left of the view, one side of it inside.
    engine::Camera& cam = *built.camera;
    // Moves left in steps of 0.05 until the projected x is at or below -0.02, just outside the
    // picture. Testing the centre alone would wrongly drop the box placed there.
    glm::vec3 edge(0.f, 3.f, 10.f);
    while (cam.WorldToViewportPoint(edge).x > -0.02f) edge.x -= 0.05f;
    box(edge, 2.f);
    const Frame f = Draw();
    // Exactly one more: the box behind the camera goes, the one at the edge stays.
    EXPECT_EQ(renderer->stats().culled, culled + 1);
    // 0.8 units right of the centre is still on the box and back inside the picture. Red and blue
    // well over green show its magenta.
    const glm::vec3 inside = f.AtViewport(cam.WorldToViewportPoint(edge + glm::vec3(0.8f, 0.f, 0.f)));
    EXPECT_GT(inside.r, inside.g + 0.3f) << inside.g;
    EXPECT_GT(inside.b, inside.g + 0.3f) << inside.g;
}

TEST_F(RendererTest, CanvasElementsKeepTheirOrderAcrossTexturesInOneDraw) {
    auto built = rendertest::BuildScene(scene, 0);
    // Coin, a plain panel over it, a second coin over the panel's right half.
    auto image = [&](const char* sprite, glm::vec2 pos, glm::vec4 colour) {
        auto* go = scene.CreateGameObject(sprite, &built.canvas->transform());
        go->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, pos, {300.f, 300.f});
        auto* img = go->AddComponent<engine::Image>();
        img->sprite = sprite;
        img->color = colour;
    };
    // The first coin covers 290 to 590 units across, the panel 390 to 690 and the second coin 490
    // to 790, so neighbours overlap and their order can be seen.
    image("coin", {-100.f, 0.f}, glm::vec4(1.f));
    image("", {0.f, 0.f}, {0.1f, 0.2f, 0.9f, 1.f});
    image("coin", {100.f, 0.f}, glm::vec4(1.f));
    scene.Step(1.f / 60.f);
    const Frame f = Draw();
    const float k = kW / 1080.f;
    // Unit 420 lies on the first coin and the panel but left of the second coin. Unit 640 is the
    // second coin's centre, over the panel.
    const glm::vec3 panel = f.At(static_cast<int>((540.f - 120.f) * k), kH / 2);
    const glm::vec3 coin = f.At(static_cast<int>((540.f + 100.f) * k), kH / 2);
    EXPECT_GT(panel.b, 0.7f);  // the panel covers the first coin
    EXPECT_LT(panel.r, 0.3f);
    EXPECT_GT(coin.r, 0.7f);  // the second coin is over the panel
    EXPECT_LT(coin.b, 0.45f);
    // One draw per change of texture along the order, whatever lies between: the bar and the
    // coin icon, the label, then both coins with the panel between them.
    const int withCanvas = renderer->stats().draws;
    // Hiding the canvas leaves the world's draws alone, so the difference between the two counts
    // is what the canvas cost.
    built.canvas->SetActive(false);
    Draw();
    EXPECT_EQ(renderer->stats().draws, withCanvas - 3);
}

TEST_F(RendererTest, LabelsShowTheirNewTextAndSize) {
    auto built = rendertest::BuildScene(scene, 0);
    auto* label = built.canvas->transform().Find("Label")->gameObject();
    auto* text = label->GetComponent<engine::Text>();
    scene.Step(1.f / 60.f);
    const float k = kW / 1080.f;
    // The label's box: 400 x 120 canvas units from (200, 180) below the top left.
    auto bright = [&](const Frame& f) {
        int n = 0;
        for (int y = static_cast<int>(180 * k); y < static_cast<int>(300 * k); ++y)
            for (int x = static_cast<int>(200 * k); x < static_cast<int>(600 * k); ++x)
                n += f.At(x, y).r > 0.9f && f.At(x, y).b > 0.9f;
        return n;
    };
    // There is no Step between these draws, so the renderer has to notice a new text or size from
    // the fields themselves.
    const int four = bright(Draw());
    text->text = "1";
    const int one = bright(Draw());
    // A third of the original size of 90, so the digit covers far less than half of its former
    // pixels.
    text->fontSize = 30.f;
    const int small = bright(Draw());
    text->text = "1234";
    text->fontSize = 90.f;
    const int again = bright(Draw());
    EXPECT_LT(one, four / 2);
    EXPECT_LT(small, one / 2);
    // Back at the first text and size the count must match exactly, so nothing may remain of the
    // texts drawn in between.
    EXPECT_EQ(again, four);
}

}  // namespace
