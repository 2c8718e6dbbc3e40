// The real composed game drawn by the renderer: menu, a run in each world, the result, a
// level won with the keyboard (Space pressed at the moments the bot would tap), a run
// paused by Escape, focus loss and an iconified window through the input bridge, and the
// switches of the settings and pause windows in both states; every key and face button
// jumping in a run.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "app/Composers.h"
#include "app/Modes.h"
#include "app/bot/JumpBot.h"
#include "app/bot/RunDriver.h"
#include "app/ui/UiBuilder.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "game/core/DependencyContainer.h"
#include "game/player/PlayerAnimator.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/run/PausePanelController.h"
#include "render/InputBridge.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"
#include "render/Window.h"

namespace {

// Plays whole games at a fixed 60 steps a second and checks the pixels, draw statistics and level
// results that come out. Game builds a fresh context on a profile directory of its own, the run
// tests hook a RunDriver into the Input phase, and Scene::Step moves time on. Draw renders the
// current scene into an offscreen target, At and Colours read that picture, and FindHero and
// RoadAhead pick points that must be visible in it. The key tests pass the window's queued events
// through an InputBridge before each step, so a key acts in the frame it was pressed.
constexpr int kW = 270, kH = 480;
// With a fixed step, frame counts stand for game time: 60 steps are one second, and a frame number
// means the same moment in two games of one seed.
constexpr float kDt = 1.f / 60.f;

// The process id keeps test processes running side by side apart, the tag keeps the games of one
// process apart. Removing the directory first stops a profile left by an earlier process with the
// same id from leaking in.
std::filesystem::path TempDir(const std::string& tag) {
    auto d = std::filesystem::temp_directory_path() / ("smashway-render-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// A second call with the same tag in one process wipes the first game's directory, so games need
// different tags.
std::unique_ptr<app::GameContext> Game(const std::string& tag) {
    app::Options o;
    o.profileDir = TempDir(tag).string();
    auto ctx = app::MakeContext(o, true);
    app::ComposeGame(*ctx);
    return ctx;
}

// The hero model: the animated object with the named body parts.
engine::GameObject* FindHero(engine::Scene& s) {
    for (const auto& o : s.objects())
        if (o->activeInHierarchy() && o->GetComponent<engine::Animator>() && o->transform().Find("Body"))
            return o.get();
    // Fallback when no animated object has a Body child: the part named Body is returned itself,
    // so the caller cannot count on finding a Body below the result.
    for (const auto& o : s.objects())
        if (o->activeInHierarchy() && o->name == "Body") return o.get();
    return nullptr;
}

// A point on the middle of the road a little ahead of the hero: the centre of the road's
// upward-facing vertices that lie 8 to 12 units in front of the camera (a short, nearly straight piece).
std::optional<glm::vec3> RoadAhead(engine::Scene& s, const engine::Camera& cam) {
    for (const auto& o : s.objects()) {
        if (!o->activeInHierarchy()) continue;
        auto* mr = o->GetComponent<engine::MeshRenderer>();
        if (!mr || !mr->mesh || mr->mesh->vertices.empty()) continue;
        // The road band (a road-textured material) or a road piece (under the "Road" holder).
        bool road = false;
        // A null material slot ends at the && before its texture is read.
        for (const auto& m : mr->materials)
            road |= m && (m->texture == "road" || render::WorldOfRoadTexture(m->texture) >= 0);
        // Climbs the parents until one is named "Road". The !road test ends the climb at the
        // match; without it the next parent's name would overwrite the result.
        for (engine::Transform* t = o->transform().parent(); t && !road; t = t->parent())
            road = t->gameObject()->name == "Road";
        if (!road) continue;
        const glm::mat4 m = o->transform().localToWorldMatrix();
        const auto& verts = mr->mesh->vertices;
        const auto& normals = mr->mesh->normals;
        glm::vec3 sum(0.f);
        int n = 0;
        for (std::size_t i = 0; i < verts.size(); ++i) {
            const glm::vec3 w(m * glm::vec4(verts[i], 1.f));
            // The 0 as fourth component keeps the object's translation out of the normal. For a
            // unit normal, 0.7 admits slopes up to about 45 degrees; a vertex without a normal
            // passes untested.
            if (i < normals.size() && glm::vec3(m * glm::vec4(normals[i], 0.f)).y < 0.7f) continue;  // top surface only
            const glm::vec3 vp = cam.WorldToViewportPoint(w);
            if (vp.z < 8.f || vp.z > 12.f || vp.x < 0.f || vp.x > 1.f || vp.y < 0.f || vp.y > 1.f) continue;
            sum += w;
            ++n;
        }
        // A lone vertex is just a corner of the mesh, while the mean of two or more can fall
        // between the road's edges. Objects with fewer hits are passed over and the search goes
        // on.
        if (n >= 2) return sum / static_cast<float>(n);
    }
    return std::nullopt;
}

class GameRenderTest : public ::testing::Test {
protected:
    // The window comes first because the renderer and the target draw through its graphics
    // context. Where no window can be opened, the skip keeps the test body from running without
    // them.
    void SetUp() override {
        std::string error;
        if (!window.Open(64, 64, "test", false, error)) GTEST_SKIP() << error;
        renderer = std::make_unique<render::Renderer>(SMASHWAY_FONT_PATH);
        renderer->Init();
        target = std::make_unique<render::Offscreen>(kW, kH);
    }
    // The pixels are read while the target is still bound; after Unbind the read would no longer
    // come from it.
    std::vector<std::uint8_t> Draw(engine::Scene& s) {
        render::SyncViewport(s, kW, kH);
        target->Bind();
        renderer->Render(s, kW, kH);
        auto px = renderer->ReadPixels(kW, kH);
        render::Offscreen::Unbind();
        return px;
    }
    // Turns a viewport point into a pixel, flipping y because rows count from the top. For (0.5,
    // 0.75), x = 135 and y = 120, so i = (120 * 270 + 135) * 4 = 130140. The clamp keeps the edge
    // value 1.0 inside: x = 270 becomes 269.
    static glm::vec3 At(const std::vector<std::uint8_t>& px, glm::vec3 vp) {
        const int x = std::clamp(static_cast<int>(vp.x * kW), 0, kW - 1),
                  y = std::clamp(static_cast<int>((1.f - vp.y) * kH), 0, kH - 1);
        const std::size_t i = static_cast<std::size_t>((y * kW + x) * 4);
        return glm::vec3(px[i], px[i + 1], px[i + 2]) / 255.f;
    }
    // Counts distinct colours at 5 bits a channel, so tiny shading differences do not inflate the
    // number: 200 and 207 both become 25, while 208 becomes 26. Alpha is left out.
    static int Colours(const std::vector<std::uint8_t>& px) {
        std::set<std::uint32_t> s;
        for (std::size_t i = 0; i < px.size(); i += 4)
            s.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
        return static_cast<int>(s.size());
    }
    // Members are destroyed in reverse order, so the target and the renderer go before the window
    // whose context they use.
    render::Window window;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<render::Offscreen> target;
};

TEST_F(GameRenderTest, MenuIsDrawnWithItsScreens) {
    auto ctx = Game("menu");
    // A second and a half of game time passes before the menu is looked at.
    for (int i = 0; i < 90; ++i) ctx->scene.Step(kDt);
    const auto px = Draw(ctx->scene);
    EXPECT_GT(Colours(px), 100);
    EXPECT_GT(renderer->stats().uiElements, 5);
    EXPECT_GT(renderer->stats().meshes, 5);
}

TEST_F(GameRenderTest, RunInEachWorldShowsTheHeroOnTheRoadWithinTheDrawBudget) {
    // Draw calls of a run frame, the canvases included: repeated meshes (coins, wall pieces,
    // shadow blobs) go as instanced draws, so the budget does not grow with the level.
    constexpr int kDrawBudget = 40;
    for (int world = 0; world < 3; ++world) {
        SCOPED_TRACE(world);
        auto ctx = Game("run" + std::to_string(world));
        ctx->scene.Step(kDt);
        game::Player& p = ctx->playerStorage->ConcretePlayer();
        // The profile is set before the driver exists, so the run it starts is already in this
        // world; stats().world confirms that below.
        p.worldType = static_cast<game::WorldType>(world);
        p.playerCurrentLevel = 1;
        app::bot::RunDriver driver(*ctx);
        app::bot::JumpBot bot(*ctx->dependencyContainer, *ctx->currentLevel, *ctx->playerStorage, 1, 0.f);
        // The driver ticks first, so the bot sees this frame's inRun. Both are captured by
        // reference, which means no step may follow once they are gone.
        ctx->scene.AddHook(engine::Scene::Phase::Input, [&] {
            driver.Tick();
            if (driver.inRun()) bot.Tick();
        });
        // Waits at most 50 seconds of game time, so a menu that never starts a run fails the test
        // instead of hanging it.
        for (int i = 0; i < 3000 && !driver.inRun(); ++i) ctx->scene.Step(kDt);
        ASSERT_TRUE(driver.inRun());
        for (int i = 0; i < 120; ++i) ctx->scene.Step(kDt);
        const auto px = Draw(ctx->scene);
        EXPECT_EQ(renderer->stats().world, world);
        EXPECT_GT(Colours(px), 100);
        const render::FrameStats& stats = renderer->stats();
        EXPECT_LE(stats.draws, kDrawBudget);
        EXPECT_EQ(stats.uniformLookups, 0);
        engine::Camera* cam = render::FindMainCamera(ctx->scene);
        ASSERT_NE(cam, nullptr);
        // Points must be projected with the aspect of the drawn picture, 270 / 480 = 0.5625.
        // Without the cast the integer division would give 0.
        cam->aspect = static_cast<float>(kW) / kH;
        const glm::vec3 sky = render::LookOfWorld(world).sky;
        engine::GameObject* hero = FindHero(ctx->scene);
        ASSERT_NE(hero, nullptr);
        engine::Transform* body = hero->transform().Find("Body");
        // The centre of the body is a surer target than the root, which may lie at the feet;
        // without a Body child, a point one unit above the root serves instead.
        const glm::vec3 heroAt = body ? body->position() : hero->transform().position() + glm::vec3(0, 1, 0);
        const glm::vec3 vp = cam->WorldToViewportPoint(heroAt);
        // A point behind the camera can still project into the picture, so its depth is checked
        // before its pixel is trusted.
        ASSERT_GT(vp.z, 0.f);
        EXPECT_GT(glm::length(At(px, vp) - sky), 0.15f) << "hero pixel looks like sky";
        const auto road = RoadAhead(ctx->scene, *cam);
        ASSERT_TRUE(road.has_value()) << "no road in view";
        EXPECT_GT(glm::length(At(px, cam->WorldToViewportPoint(*road)) - sky), 0.15f) << "road pixel looks like sky";
    }
}

TEST_F(GameRenderTest, KeyboardPlayWinsTheFirstLevel) {
    // The bot's moments: frames at which it taps in a run of the same seed.
    std::set<long long> moments;
    {
        auto ctx = Game("botmoments");
        app::bot::RunDriver driver(*ctx);
        app::bot::JumpBot bot(*ctx->dependencyContainer, *ctx->currentLevel, *ctx->playerStorage, 1, 0.f);
        driver.onRunStart = [&] { bot.Reset(); };
        long long frame = 0;
        // The bot's tap count is compared around its tick, and a change marks this frame. The loop
        // raises frame after Step, so the number stored is the one the replay counts to.
        ctx->scene.AddHook(engine::Scene::Phase::Input, [&] {
            driver.Tick();
            const int before = bot.taps();
            if (driver.inRun()) bot.Tick();
            if (bot.taps() != before) moments.insert(frame);
        });
        for (; frame < 60 * 300 && driver.records().empty(); ++frame) ctx->scene.Step(kDt);
        ASSERT_FALSE(driver.records().empty());
        ASSERT_EQ(driver.records()[0].result, game::LevelResult::win) << "the bot itself loses level 1";
    }
    ASSERT_FALSE(moments.empty());
    // The same run through the window's key path: Space pressed at those moments wins; the
    // same run with no key pressed loses, so the keys are what cleared the traps.
    auto playWithKeys = [&](bool press) {
        auto ctx = Game(press ? "keyboard" : "nokeys");
        app::bot::RunDriver driver(*ctx);
        render::InputBridge bridge(ctx->scene, ctx->input, ctx->canvas);
        ctx->scene.AddHook(engine::Scene::Phase::Input, [&] { driver.Tick(); });
        for (long long frame = 0; frame < 60 * 300 && driver.records().empty(); ++frame) {
            // The key goes down at the moment and up one frame later: a tap at frame 100 is
            // released at frame 101.
            if (press && moments.count(frame)) window.OnKey(GLFW_KEY_SPACE, true);
            if (press && moments.count(frame - 1)) window.OnKey(GLFW_KEY_SPACE, false);
            while (!window.events().empty()) {
                bridge.Handle(window.events().front());
                window.events().pop_front();
            }
            // The viewport is set in each frame, though a picture is drawn in just one of thirty,
            // so the layout keeps the same size between pictures.
            render::SyncViewport(ctx->scene, kW, kH);
            ctx->scene.Step(kDt);
            if (frame % 30 == 0) Draw(ctx->scene);
        }
        EXPECT_FALSE(driver.records().empty());
        // Without a record the answer is leave, which matches neither expected result. The check
        // above is an EXPECT because an ASSERT cannot return from a lambda that yields a value.
        return driver.records().empty() ? game::LevelResult::leave : driver.records()[0].result;
    };
    EXPECT_EQ(playWithKeys(true), game::LevelResult::win);
    EXPECT_EQ(playWithKeys(false), game::LevelResult::lose);
}

TEST_F(GameRenderTest, EscapeFocusLossAndAnIconifiedWindowPauseARun) {
    auto ctx = Game("pause");
    app::bot::RunDriver driver(*ctx);
    render::InputBridge bridge(ctx->scene, ctx->input, ctx->canvas);
    ctx->scene.AddHook(engine::Scene::Phase::Input, [&] { driver.Tick(); });
    auto& pause = *ctx->scene.Find("PausePanel")->GetComponent<game::PausePanelController>();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            while (!window.events().empty()) {
                bridge.Handle(window.events().front());
                window.events().pop_front();
            }
            render::SyncViewport(ctx->scene, kW, kH);
            ctx->scene.Step(kDt);
        }
    };
    auto escape = [&] {
        window.OnKey(GLFW_KEY_ESCAPE, true);
        window.OnKey(GLFW_KEY_ESCAPE, false);
        frames(1);
    };
    for (int i = 0; i < 60 * 30 && !driver.inRun(); ++i) frames(1);
    ASSERT_TRUE(driver.inRun());
    frames(60);
    escape();
    EXPECT_TRUE(pause.IsPaused());
    // MENU asks first; Escape on the question goes back to the pause window.
    ctx->input.TapElement(*app::ui::RectOf(app::ui::FindChild(ctx->scene.Find("PausePanel"), "LeaveRunButton")));
    frames(1);
    EXPECT_TRUE(pause.IsAskingToLeave());
    escape();
    EXPECT_FALSE(pause.IsAskingToLeave());
    EXPECT_TRUE(pause.IsPaused());
    escape();  // on the window Escape resumes
    EXPECT_TRUE(pause.IsCountingDown());
    frames(60 * 4);
    EXPECT_FALSE(pause.IsPaused());
    for (auto lost : {render::WindowEvent::Kind::FocusLost, render::WindowEvent::Kind::Iconify}) {
        window.events().push_back({lost});
        frames(1);
        EXPECT_TRUE(pause.IsPaused());
        window.events().push_back({render::WindowEvent::Kind::FocusGained});
        window.events().push_back({render::WindowEvent::Kind::Restore});
        frames(30);
        EXPECT_TRUE(pause.IsPaused()) << "coming back resumes only through the window";
        escape();
        frames(60 * 4);
        EXPECT_FALSE(pause.IsPaused());
    }
    EXPECT_TRUE(driver.inRun());
}

// The window's keys and a scripted gamepad through the composed game: in a run every key but
// the pause keys jumps, as does every face button; the pause keys and Start pause and resume.
// Out of a run only the keys that did something before do it.
TEST_F(GameRenderTest, InARunEveryKeyButThePauseAndWindowKeysJumps) {
    auto ctx = Game("keys");
    render::InputBridge bridge(ctx->scene, ctx->input, ctx->canvas);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            while (!window.events().empty()) {
                bridge.Handle(window.events().front());
                window.events().pop_front();
            }
            render::SyncViewport(ctx->scene, kW, kH);
            ctx->scene.Step(kDt);
        }
    };
    auto inRun = [&] { return ctx->scene.Find("JumpArea") && ctx->scene.Find("JumpArea")->activeInHierarchy(); };
    frames(120);
    ASSERT_FALSE(inRun());
    // On the menu a letter, Enter or a face button starts nothing.
    for (int key : {GLFW_KEY_A, GLFW_KEY_ENTER, GLFW_KEY_TAB}) {
        window.OnKey(key, true);
        window.OnKey(key, false);
        frames(30);
    }
    render::GamepadButtons pad{};
    pad[render::pad::A] = 1;
    window.OnGamepad(0, pad);
    frames(2);
    window.OnGamepad(0, {});
    frames(30);
    EXPECT_FALSE(inRun());
    app::bot::RunDriver driver(*ctx);
    ctx->scene.AddHook(engine::Scene::Phase::Input, [&] { driver.Tick(); });
    for (int i = 0; i < 600 && !inRun(); ++i) frames(1);
    ASSERT_TRUE(inRun());
    frames(60);

    game::PlayerAnimator* hero = ctx->dependencyContainer->PlayerAnimator.Get();
    ASSERT_NE(hero, nullptr);
    auto& pause = *ctx->scene.Find("PausePanel")->GetComponent<game::PausePanelController>();
    // Each press from the ground lifts the hero at once. Pressed at random the hero meets
    // traps: a lost run is followed by the next one.
    auto jumps = [&](const std::function<void(bool)>& press) {
        for (int i = 0; i < 60 * 60 && (hero->IsJump() || !inRun() || pause.IsPaused()); ++i) frames(1);
        if (hero->IsJump() || !inRun()) return false;
        press(true);
        frames(1);
        const bool up = hero->IsJump();
        press(false);
        frames(1);
        return up;
    };
    const int keys[] = {GLFW_KEY_SPACE, GLFW_KEY_UP,    GLFW_KEY_A,    GLFW_KEY_Z,  GLFW_KEY_0,   GLFW_KEY_ENTER,
                        GLFW_KEY_TAB,   GLFW_KEY_RIGHT, GLFW_KEY_DOWN, GLFW_KEY_F1, GLFW_KEY_KP_5};
    for (int key : keys) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(jumps([&](bool down) { window.OnKey(key, down); }));
    }
    for (int face : {render::pad::A, render::pad::B, render::pad::X, render::pad::Y}) {
        SCOPED_TRACE(face);
        EXPECT_TRUE(jumps([&](bool down) {
            render::GamepadButtons b{};
            b[static_cast<std::size_t>(face)] = down ? 1 : 0;
            window.OnGamepad(1, b);
        }));
    }
    // The pause keys and Start pause (and jump not); on the pause window a letter does nothing,
    // and the same key resumes.
    auto start = [&](bool down) {
        render::GamepadButtons b{};
        b[render::pad::Start] = down ? 1 : 0;
        window.OnGamepad(0, b);
    };
    for (int key : {GLFW_KEY_ESCAPE, GLFW_KEY_BACKSPACE, -1}) {
        SCOPED_TRACE(key);
        auto press = [&](bool down) { key < 0 ? start(down) : window.OnKey(key, down); };
        EXPECT_FALSE(jumps(press));
        ASSERT_TRUE(inRun());
        EXPECT_TRUE(pause.IsPaused());
        window.OnKey(GLFW_KEY_A, true);
        window.OnKey(GLFW_KEY_A, false);
        frames(2);
        EXPECT_TRUE(pause.IsPaused());
        EXPECT_FALSE(pause.IsCountingDown());
        press(true);
        press(false);
        frames(1);
        EXPECT_TRUE(pause.IsCountingDown());
        frames(60 * 4);
        EXPECT_FALSE(pause.IsPaused());
    }
    // F11 and Alt+Enter are the window's: full screen switches, and the hero stays down.
    auto altEnter = [&](bool down) {
        window.OnKey(GLFW_KEY_LEFT_ALT, down);
        window.OnKey(GLFW_KEY_ENTER, down);
    };
    auto altHeldEnter = [&](bool down) { window.OnKey(GLFW_KEY_ENTER, down, true); };
    auto f11 = [&](bool down) { window.OnKey(GLFW_KEY_F11, down); };
    for (const auto& press : {std::function<void(bool)>(altEnter), std::function<void(bool)>(altHeldEnter),
                              std::function<void(bool)>(f11)}) {
        const bool was = window.fullscreen();
        EXPECT_FALSE(jumps(press));
        EXPECT_NE(window.fullscreen(), was);
    }
    window.SetFullscreen(false);
}

// The desktop's wish for reduced motion is the reduce-flashing default of a game in that
// window; a stored choice wins over it.
TEST_F(GameRenderTest, TheDesktopsReducedMotionIsOnlyTheDefault) {
    const auto keep = render::Window::askDesktopAnimations;
    struct Case {
        const char* answer;
        bool reduced;
    };
    for (const Case& c :
         {Case{"false\n", true}, Case{"true\n", false}, Case{"", false}, Case{"'no such key'", false}}) {
        SCOPED_TRACE(c.answer);
        render::Window::askDesktopAnimations = [&] { return std::string(c.answer); };
        render::Window desktop;
        std::string error;
        ASSERT_TRUE(desktop.Open(32, 32, "motion", false, error)) << error;
        EXPECT_EQ(desktop.PrefersReducedMotion(), c.reduced);
        auto ctx = Game("motion");
        game::PlayerStorage& storage = *ctx->playerStorage;
        storage.systemPrefersReducedMotion = desktop.PrefersReducedMotion();
        EXPECT_EQ(storage.ReduceFlashing(), c.reduced);
        storage.SetReduceFlashing(!c.reduced);
        EXPECT_EQ(storage.ReduceFlashing(), !c.reduced);
    }
    render::Window::askDesktopAnimations = keep;
}

// A switch reads as a switch in both states: off draws its track and knob as on does, in
// another place and colour, and neither is the bare row with its label.
TEST_F(GameRenderTest, SwitchesDrawATrackAndKnobOffAsWellAsOn) {
    namespace ui = app::ui;
    engine::Scene scene;
    auto* canvas = ui::Canvas(scene, "Canvas");
    auto* window = ui::Panel(canvas, "Window", ui::Layout::Fill(), ui::colors::Panel);
    auto sw = ui::MakeToggle(window, "Switch", ui::Layout::Center({0, 0}, {700, 140}), "Reduce flashing", false);
    scene.Step(kDt);
    const auto off = Draw(scene);
    sw.toggle->SetIsOn(true);
    const auto on = Draw(scene);
    // The row alone: everything of the switch but its background and label hidden.
    for (engine::Transform* ch : sw.go->transform().children())
        if (ch->gameObject() != sw.label->gameObject()) ch->gameObject()->SetActive(false);
    const auto bare = Draw(scene);

    // Pixels of the switch's row that differ clearly between two frames.
    const engine::Rect r = sw.rect->worldRect();
    const float k = canvas->GetComponent<engine::Canvas>()->scaleFactor();
    auto differing = [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        int n = 0;
        for (int y = static_cast<int>(kH - r.max.y * k); y < static_cast<int>(kH - r.min.y * k); ++y)
            for (int x = static_cast<int>(r.min.x * k); x < static_cast<int>(r.max.x * k); ++x) {
                const std::size_t i = static_cast<std::size_t>((y * kW + x) * 4);
                int d = 0;
                for (int c = 0; c < 3; ++c) d += std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
                if (d > 60) ++n;
            }
        return n;
    };
    // The knob alone is 16 x 16 pixels at this size.
    EXPECT_GT(differing(off, bare), 150) << "the switch draws nothing while off";
    EXPECT_GT(differing(on, bare), 150) << "the switch draws nothing while on";
    EXPECT_GT(differing(on, off), 150) << "on and off look alike";
    scene.Shutdown();
}

}  // namespace
