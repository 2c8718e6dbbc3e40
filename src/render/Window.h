#pragma once
// The desktop window (GLFW, OpenGL 3.3 core). Input arrives as a queue of plain events the
// client turns into game input; nothing of GLFW leaks out of this file pair.
#include <array>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace render {

struct WindowEvent {
    enum class Kind {
        PointerDown,
        PointerUp,
        PointerMove,
        Scroll,
        KeyDown,
        KeyUp,
        Close,
        Iconify,
        Restore,
        FocusLost,
        FocusGained
    };
    // Jump: Space and Up, which press the jump point anywhere. Any: any other key or a
    // gamepad's face button, which jumps in a run only. Back: Escape and Backspace. Pause:
    // a gamepad's Start, which pauses or resumes a run only.
    enum class Key { None, Jump, Back, Any, Pause };
    Kind kind;
    glm::vec2 position{0.f};  // framebuffer pixels, y down
    Key key = Key::None;
    int pointer = 0;        // 0 for the mouse; a number of its own for each finger that is down
    glm::vec2 scroll{0.f};  // Scroll: wheel notches, positive up and left
    int code = 0;           // which key or gamepad button, so that held keys are told apart
};

/// One gamepad's buttons in GLFW's standard layout (GLFW_GAMEPAD_BUTTON_*), nonzero held.
using GamepadButtons = std::array<unsigned char, 15>;
/// The buttons of that layout the game uses (the page's GLFW has no names for them).
namespace pad {
constexpr int A = 0, B = 1, X = 2, Y = 3, Start = 7;
}

/// Where windows may go on a monitor: its area without panels and docks, and its content
/// scale (2 on a high-density screen). A zero size when the system does not say.
struct WorkArea {
    glm::ivec2 origin{0};
    glm::ivec2 size{0};
    float scale = 1.f;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// True when a display is there to open a window on.
    static bool DisplayAvailable();
    /// Opens the window (hidden ones are for off-screen work); false with a message on failure.
    bool Open(int width, int height, const std::string& title, bool visible, std::string& error);
    bool shouldClose() const;
    void PollEvents();
    void SwapBuffers();
    glm::ivec2 framebufferSize() const;
    /// Refresh rate in Hz of the display the window is on (the one under its centre, else
    /// the primary one); 0 when the system does not say, and always in the browser.
    double refreshRate() const;
    /// Seconds of the wall clock.
    static double Now();

    std::deque<WindowEvent>& events() { return events_; }
    /// The page was hidden (true) or shown again. Called at once from the browser's event, not
    /// queued: a hidden page draws no more frames, so a queued event would wait until it
    /// came back. The desktop reports iconify and focus as queued events instead.
    std::function<void(bool hidden)> onPageHidden;
    /// Largest device pixel ratio the page renders at (the canvas is sized to its CSS size
    /// times min(devicePixelRatio, this)).
    static constexpr double kMaxPixelRatio = 2.0;
    /// Safe-area insets of the page in framebuffer pixels (top, right, bottom, left); zero
    /// on the desktop.
    glm::vec4 safeAreaInsets() const;
    /// The browser asks for reduced motion (prefers-reduced-motion), or the desktop did when
    /// the window opened (its animations turned off).
    bool PrefersReducedMotion() const;
    /// The desktop's animations setting as `gsettings get org.gnome.desktop.interface
    /// enable-animations` prints it (GNOME and the desktops that share its settings); empty
    /// when there is no answer. A test answers in its place.
    static std::function<std::string()> askDesktopAnimations;
    /// Whether that answer turns animations off.
    static bool ReducedMotionIn(const std::string& answer);
    /// The page covers the game (a phone held sideways is asked to turn it); never on the
    /// desktop.
    bool PageCovered() const;
    /// What a key press does: Space and Up jump, Escape and Backspace go back, the modifiers
    /// nothing; any other key jumps in a run.
    static WindowEvent::Key MapKey(int glfwKey);
    /// The primary monitor's work area, asked when a visible window opens; a test answers in
    /// its place.
    static std::function<WorkArea()> askWorkArea;
    /// The first window's size: wanted times the area's scale, shrunk to fit the area with its
    /// shape kept (a zero area leaves the scaled size).
    static glm::ivec2 FirstWindowSize(glm::ivec2 wanted, const WorkArea& area);
    /// Full screen on the monitor the window is on, or back to the window it was. The page has
    /// the browser's own full screen: there this does nothing.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// F11 or Alt+Enter switched full screen (so that the choice can be kept).
    std::function<void(bool on)> onFullscreenToggled;
    /// The callbacks' entry points, public so a scripted run can feed the same path. F11 and
    /// Enter with Alt held switch full screen and are no game key.
    void OnKey(int glfwKey, bool down, bool altHeld = false);
    /// Gamepad pad's buttons as sampled this frame: a face button pressed or let go is a key
    /// of kind Any, Start one of kind Pause.
    void OnGamepad(int pad, const GamepadButtons& buttons);
    void OnCursor(double x, double y);
    void OnButton(bool down);
    /// The wheel turned under the cursor, in notches (positive up and left).
    void OnScroll(double x, double y);

private:
    /// Samples the connected gamepads into OnGamepad (Gamepads.cpp).
    void PollGamepads();
    static constexpr int kMaxPads = 16;
    std::array<GamepadButtons, kMaxPads> pads_{};
#if defined(__EMSCRIPTEN__)
    void ListenToPage();
    void FitCanvas();
    glm::vec2 CssToFramebuffer(double x, double y) const;
    int FingerPointer(long identifier);
    void ReleaseFinger(long identifier);
    std::vector<long> fingers_;  // browser touch identifiers; index + 1 is the pointer
    double pixelRatio_ = 1.0;
    glm::vec2 cssSize_{0.f};
    glm::ivec2 canvasSize_{0};
#endif
    void* handle_ = nullptr;
    std::deque<WindowEvent> events_;
    glm::vec2 cursor_{0.f};
    bool buttonDown_ = false;
    bool desktopReducedMotion_ = false;
    bool altDown_[2] = {false, false};  // left, right
    bool fullscreen_ = false;
    glm::ivec2 windowedPos_{0}, windowedSize_{0};
};

/// Writes RGBA rows (top first) to a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace render
