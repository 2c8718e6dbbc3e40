// The desktop window as a player meets it: the first window on a laptop's work area, and full
// screen switched by F11 and Alt+Enter, kept for the next start.
#include "render/Window.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameContext.h"
#include "app/Modes.h"
#include "app/WindowClient.h"
#include "engine/PrefsStore.h"
#include "game/profile/PlayerStorage.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A window held through the test keeps the window system's connection: the server
        // resets when its last client leaves, and a client starting then may find none.
        std::string error;
        if (!held.Open(64, 64, "held", false, error)) GTEST_SKIP() << error;
        dir = std::filesystem::temp_directory_path() / ("smashway-window-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        opts.profileDir = dir.string();
        // A laptop's screen with a panel along its top.
        render::Window::askWorkArea = [] { return render::WorkArea{{0, 27}, {1366, 741}, 1.f}; };
    }
    void TearDown() override {
        render::Window::askWorkArea = saved;
        std::filesystem::remove_all(dir);
    }
    // Frames until the game is ready, at most a minute's worth.
    static void Ready(app::WindowClient& c) {
        for (int i = 0; i < 3600 && !c.ready(); ++i) ASSERT_TRUE(c.Frame());
        ASSERT_TRUE(c.ready());
    }
    static void Press(app::WindowClient& c, int key, bool alt = false) {
        c.window().OnKey(key, true, alt);
        c.window().OnKey(key, false, alt);
        c.Frame();
    }
    std::function<render::WorkArea()> saved = render::Window::askWorkArea;
    render::Window held;
    std::filesystem::path dir;
    app::Options opts;
};

TEST_F(WindowTest, TheFirstWindowFitsTheWorkArea) {
    app::WindowClient c(opts);
    std::string error;
    ASSERT_TRUE(c.Open(error)) << error;
    c.window().PollEvents();
    const glm::ivec2 fb = c.window().framebufferSize();
    EXPECT_LE(fb.y, 741);
    EXPECT_GT(fb.y, 600);
    EXPECT_NEAR(static_cast<float>(fb.x) / static_cast<float>(fb.y), 540.f / 960.f, 0.01f);
    EXPECT_FALSE(c.window().fullscreen());
}

TEST_F(WindowTest, F11AndAltEnterSwitchFullScreenKeptForTheNextStart) {
    const std::string key = game::PlayerStorage().fullscreenKey;
    {
        app::WindowClient c(opts);
        std::string error;
        ASSERT_TRUE(c.Open(error)) << error;
        Ready(c);
        EXPECT_FALSE(c.window().fullscreen());
        Press(c, GLFW_KEY_F11);
        EXPECT_TRUE(c.window().fullscreen());
        EXPECT_EQ(c.context().prefs->GetString(key), "1");
        // Its own key beside the profile, not a field of it.
        EXPECT_EQ(c.context().prefs->GetString(c.context().playerStorage->saveKeyString).find("ullscreen"),
                  std::string::npos);
        c.context().scene.ApplicationQuit();
    }
    {
        app::WindowClient c(opts);
        std::string error;
        ASSERT_TRUE(c.Open(error)) << error;
        Ready(c);
        EXPECT_TRUE(c.window().fullscreen());
        c.window().PollEvents();
        const GLFWvidmode* screen = glfwGetVideoMode(glfwGetPrimaryMonitor());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(c.window().framebufferSize(), glm::ivec2(screen->width, screen->height));
        // Alt from the key itself, and from the modifiers GLFW reports with Enter.
        c.window().OnKey(GLFW_KEY_LEFT_ALT, true);
        Press(c, GLFW_KEY_ENTER);
        c.window().OnKey(GLFW_KEY_LEFT_ALT, false);
        EXPECT_FALSE(c.window().fullscreen());
        EXPECT_EQ(c.context().prefs->GetString(key), "0");
        Press(c, GLFW_KEY_KP_ENTER, true);
        EXPECT_TRUE(c.window().fullscreen());
        Press(c, GLFW_KEY_ENTER, true);
        EXPECT_FALSE(c.window().fullscreen());
        // Enter alone is a game key.
        Press(c, GLFW_KEY_ENTER);
        EXPECT_FALSE(c.window().fullscreen());
        c.context().scene.ApplicationQuit();
    }
    app::WindowClient c(opts);
    std::string error;
    ASSERT_TRUE(c.Open(error)) << error;
    Ready(c);
    EXPECT_FALSE(c.window().fullscreen());
    c.context().scene.ApplicationQuit();
}

}  // namespace
