#include "render/Window.h"

#include <cstdlib>

#include "render/Gl.h"
#include <GLFW/glfw3.h>

#include <stb/stb_image_write.h>

namespace render {

namespace {
Window* Self(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }
int g_glfwUsers = 0;
}  // namespace

bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

double Window::Now() { return g_glfwUsers > 0 ? glfwGetTime() : 0.0; }

WindowEvent::Key Window::MapKey(int key) {
    if (key == GLFW_KEY_SPACE || key == GLFW_KEY_UP) return WindowEvent::Key::Jump;
    if (key == GLFW_KEY_ESCAPE || key == GLFW_KEY_BACKSPACE) return WindowEvent::Key::Back;
    return WindowEvent::Key::None;
}

Window::~Window() {
    if (!handle_) return;
    glfwDestroyWindow(static_cast<GLFWwindow*>(handle_));
    if (--g_glfwUsers == 0) glfwTerminate();
}

bool Window::Open(int width, int height, const std::string& title, bool visible, std::string& error) {
    if (!DisplayAvailable()) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (g_glfwUsers == 0 && !glfwInit()) {
        error = "the window system would not start";
        return false;
    }
    ++g_glfwUsers;
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!w) {
        error = "no OpenGL 3.3 window could be made";
        if (--g_glfwUsers == 0) glfwTerminate();
        return false;
    }
    handle_ = w;
    glfwSetWindowUserPointer(w, this);
    glfwMakeContextCurrent(w);
    glfwSwapInterval(visible ? 1 : 0);
    glfwSetKeyCallback(w, [](GLFWwindow* win, int key, int, int action, int) {
        if (action == GLFW_REPEAT) return;
        Self(win)->OnKey(key, action == GLFW_PRESS);
    });
    glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) { Self(win)->OnCursor(x, y); });
    glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
        if (button == GLFW_MOUSE_BUTTON_LEFT) Self(win)->OnButton(action == GLFW_PRESS);
    });
    glfwSetWindowCloseCallback(w, [](GLFWwindow* win) { Self(win)->events_.push_back({WindowEvent::Kind::Close}); });
    glfwSetWindowIconifyCallback(w, [](GLFWwindow* win, int iconified) {
        Self(win)->events_.push_back({iconified ? WindowEvent::Kind::Iconify : WindowEvent::Kind::Restore});
    });
    glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int focused) {
        Self(win)->events_.push_back({focused ? WindowEvent::Kind::FocusGained : WindowEvent::Kind::FocusLost});
    });
    return true;
}

void Window::OnKey(int key, bool down) {
    const WindowEvent::Key k = MapKey(key);
    if (k == WindowEvent::Key::None) return;
    events_.push_back({down ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp, cursor_, k});
}

void Window::OnCursor(double x, double y) {
    // Window coordinates -> framebuffer pixels (they differ on high-density screens).
    glm::vec2 scale(1.f);
    if (handle_) {
        int ww = 0, wh = 0, fw = 0, fh = 0;
        glfwGetWindowSize(static_cast<GLFWwindow*>(handle_), &ww, &wh);
        glfwGetFramebufferSize(static_cast<GLFWwindow*>(handle_), &fw, &fh);
        if (ww > 0 && wh > 0) scale = glm::vec2(static_cast<float>(fw) / static_cast<float>(ww), static_cast<float>(fh) / static_cast<float>(wh));
    }
    cursor_ = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
    if (buttonDown_) events_.push_back({WindowEvent::Kind::PointerMove, cursor_});
}

void Window::OnButton(bool down) {
    buttonDown_ = down;
    events_.push_back({down ? WindowEvent::Kind::PointerDown : WindowEvent::Kind::PointerUp, cursor_});
}

bool Window::shouldClose() const { return handle_ && glfwWindowShouldClose(static_cast<GLFWwindow*>(handle_)); }

void Window::PollEvents() { glfwPollEvents(); }

void Window::SwapBuffers() {
    if (handle_) glfwSwapBuffers(static_cast<GLFWwindow*>(handle_));
}

glm::ivec2 Window::framebufferSize() const {
    int w = 0, h = 0;
    if (handle_) glfwGetFramebufferSize(static_cast<GLFWwindow*>(handle_), &w, &h);
    return {w, h};
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace render
