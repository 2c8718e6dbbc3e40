#pragma once
// The desktop window (GLFW, OpenGL 3.3 core). Input arrives as a queue of plain events the
// client turns into game input; nothing of GLFW leaks out of this file pair.
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace render {

struct WindowEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Close, Iconify, Restore, FocusLost, FocusGained };
    enum class Key { None, Jump, Back };
    Kind kind;
    glm::vec2 position{0.f};  // framebuffer pixels, y down
    Key key = Key::None;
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
    /// Seconds of the wall clock.
    static double Now();

    std::deque<WindowEvent>& events() { return events_; }
    /// What a key press does: Space and Up jump, Escape goes back; other keys nothing.
    static WindowEvent::Key MapKey(int glfwKey);
    /// The callbacks' entry points, public so a scripted run can feed the same path.
    void OnKey(int glfwKey, bool down);
    void OnCursor(double x, double y);
    void OnButton(bool down);

private:
    void* handle_ = nullptr;
    std::deque<WindowEvent> events_;
    glm::vec2 cursor_{0.f};
    bool buttonDown_ = false;
};

/// Writes RGBA rows (top first) to a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace render
