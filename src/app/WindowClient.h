#pragma once
// The game in a window or a page: the composed scene on the wall clock, drawn, heard and
// touched. One frame is one call of Frame(): the desktop calls it in a loop, the browser
// once per animation frame (it must never block there).
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "app/Modes.h"

namespace render {
class Renderer;
class Window;
class AudioOut;
class InputBridge;
}  // namespace render

namespace engine {
class Scene;
}  // namespace engine

namespace app {

class CardStudio;
namespace bot {
class Autoplay;
}

class WindowClient {
public:
    explicit WindowClient(const Options& opts);
    ~WindowClient();
    WindowClient(const WindowClient&) = delete;
    WindowClient& operator=(const WindowClient&) = delete;

    /// Opens the window and shows its first frame (the sky's colour); false with a message in
    /// error when there is no window to be had. The renderer, the composed game, sound and
    /// input are readied over the next frames. A game that cannot start on its data folder
    /// (another game holds it, its store cannot be read) shows why in the window until it is
    /// closed, and failure() says so.
    bool Open(std::string& error);
    /// One frame: input, a step of the game on the wall clock, sound, drawing; until the game
    /// is ready, a step of readying it. False once the game has ended (window closed,
    /// termination signal).
    bool Frame();
    /// Desktop: sleeps until the next frame is due, so the loop never draws faster than the
    /// display refreshes (at most 60 frames a second when its rate is unknown), vsync or not.
    void WaitForNextFrame();
    /// The page was hidden or shown again: an application pause, and on hide the profile,
    /// the analytics and the browser store are written out at once.
    void SetHidden(bool hidden);

    /// Why the game could not start (printed too), or empty.
    const std::string& failure() const { return failure_; }

    /// Whether the game is ready (the frames since then are counted by frames()).
    bool ready() const { return ready_; }
    GameContext& context() { return *ctx_; }
    render::Window& window() { return *window_; }
    bool hidden() const { return hidden_; }
    bool paused() const;
    long frames() const { return frames_; }
    /// JSON lines of the levels the bot finished in this window (autoplay only).
    const std::vector<std::string>& records() const { return records_; }

private:
    bool FailureFrame();
    /// Starts what the game's first frame needs: the music, the art, the composed scene.
    void StartReadying();
    /// A frame before the game is ready: one step of readying it, the sky's colour shown.
    bool ReadyingFrame();
    /// Takes the composed game (waiting for it); false when it could not start.
    bool TakeGame();
    void ClearFrame();
    void Mark(const char* what) const;
    void ShowFailure(const std::string& why);

    using Clock = std::chrono::steady_clock;
    Options opts_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point last_{};
    std::future<std::unique_ptr<GameContext>> composing_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<render::Window> window_;
    std::unique_ptr<GameContext> ctx_;
    std::string failure_;
    std::unique_ptr<engine::Scene> failureScene_;  // the message shown instead of the game
    std::unique_ptr<CardStudio> cards_;
    std::unique_ptr<render::AudioOut> audio_;
    std::unique_ptr<render::InputBridge> input_;
    std::unique_ptr<bot::Autoplay> bot_;
    std::vector<std::string> records_;
    FramePacer pacer_{0.0};
    Clock::time_point refreshAsked_{};
    bool timing_ = false;
    bool rendererReady_ = false;
    bool ready_ = false;
    bool hidden_ = false;
    bool covered_ = false;
    bool quit_ = false;
    long frames_ = 0;
};

}  // namespace app
