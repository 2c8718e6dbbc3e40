/*
 * Wraps a GLFW window and turns its input into WindowEvent records in the events_ queue, pointer
 * positions being in framebuffer pixels. Open sets up the window and context and registers the
 * handlers; PollEvents then has to run regularly, since it pumps GLFW on the desktop and refits
 * the canvas on a page, and reads the gamepads in both builds. The desktop build listens through
 * GLFW callbacks, the Emscripten build through the page's own events, and both share OnButton and
 * OnScroll. cursor_ and buttonDown_ carry pointer state from one handler to the next, so that key
 * and button events have a position too. A process-wide count of windows decides when GLFW starts
 * and ends.
 */
#include "render/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "render/Gl.h"
// GLFW after our GL header, so that it does not pick a GL header of its own.
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

namespace render {

namespace {
// Works only after Open has stored the Window pointer in the GLFW window. That pointer is raw, so
// a Window must keep its address for as long as its handle is open.
Window* Self(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }
// Windows that currently hold GLFW: the first one initialises it, the last one to go terminates
// it. Each increment in Open is paired with one decrement, in Open's failure path or in the
// destructor.
int g_glfwUsers = 0;
constexpr int kPadCodes = 1 << 20;  // gamepad buttons' codes, apart from every key's
#if defined(__EMSCRIPTEN__)
Window* g_pageWindow = nullptr;  // the one window a page has, for pagehide
#else
// The monitor a window is full screen on, else the one under its centre, else the primary one.
GLFWmonitor* MonitorOf(GLFWwindow* w) {
    // GLFW gives a monitor here only for a full-screen window; a windowed one goes on to the
    // position test.
    if (GLFWmonitor* m = glfwGetWindowMonitor(w)) return m;
    int x = 0, y = 0, ww = 0, wh = 0;
    glfwGetWindowPos(w, &x, &y);
    glfwGetWindowSize(w, &ww, &wh);
    // A window at x = 1800 that is 400 wide has its centre at 2000, so it belongs to a monitor
    // starting at 1920 although its left edge is on the one before.
    const int cx = x + ww / 2, cy = y + wh / 2;
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        // The far edges are exclusive, so a centre exactly on the border of two adjoining monitors
        // matches just one of them.
        if (mode && cx >= mx && cx < mx + mode->width && cy >= my && cy < my + mode->height) return monitors[i];
    }
    // Null when no monitor is connected, which is why callers test the result before asking for a
    // video mode.
    return glfwGetPrimaryMonitor();
}
#endif
}  // namespace

#if defined(__EMSCRIPTEN__)
// The page's safe-area insets in CSS pixels, read from an element the shell pads with
// env(safe-area-inset-*); zero when the shell has none.
// The bodies below are JavaScript, which clang-format would break.
// clang-format off
EM_JS(double, smashway_safe_inset, (int side), {
    var e = document.getElementById('safe-area');
    if (!e) return 0;
    var s = getComputedStyle(e);
    var v = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft][side];
    return parseFloat(v) || 0;
});

// pagehide has no html5.h callback; it is the last event a closing or frozen tab gets.
EM_JS(void, smashway_listen_pagehide, (), {
    window.addEventListener('pagehide', function() { Module['_smashway_page_hidden'](); });
});

// The page keeps the browser's prefers-reduced-motion answer on the module.
EM_JS(int, smashway_prefers_reduced_motion, (), { return Module['prefersReducedMotion'] ? 1 : 0; });
// And whether its own message covers the game.
EM_JS(int, smashway_page_covered, (), { return Module['pageCovered'] ? 1 : 0; });
// clang-format on

bool Window::PrefersReducedMotion() const { return smashway_prefers_reduced_motion() != 0; }
bool Window::PageCovered() const { return smashway_page_covered() != 0; }

// C linkage and KEEPALIVE keep this function in the module under a plain name, which the pagehide
// listener looks up with a leading underscore.
extern "C" EMSCRIPTEN_KEEPALIVE void smashway_page_hidden() {
    if (g_pageWindow && g_pageWindow->onPageHidden) g_pageWindow->onPageHidden(true);
}

bool Window::DisplayAvailable() { return true; }

// Matches the canvas's drawing buffer to its size on the page. It sets pixelRatio_, cssSize_ and
// canvasSize_, on which CssToFramebuffer, safeAreaInsets and framebufferSize depend.
void Window::FitCanvas() {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    pixelRatio_ = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    cssSize_ = glm::vec2(static_cast<float>(cw), static_cast<float>(ch));
    // Adding 0.5 before the cast rounds to the nearest pixel: 390.4 CSS pixels at ratio 2 give
    // 780.8, then 781.
    const glm::ivec2 want(static_cast<int>(cw * pixelRatio_ + 0.5), static_cast<int>(ch * pixelRatio_ + 0.5));
    // Setting a canvas's size clears it, even to the same size, so this happens only on a real
    // change. A canvas laid out at zero size keeps its last buffer.
    if (want != canvasSize_ && want.x > 0 && want.y > 0) {
        emscripten_set_canvas_element_size("#canvas", want.x, want.y);
        canvasSize_ = want;
    }
}

// Scales by the real buffer size over the CSS size, so the rounding and the ratio cap in FitCanvas
// are accounted for. With 400 CSS pixels shown by an 800 pixel buffer, x = 100 becomes 200.
glm::vec2 Window::CssToFramebuffer(double x, double y) const {
    // Avoids a division by zero while the canvas has no layout size.
    if (cssSize_.x <= 0 || cssSize_.y <= 0) return glm::vec2(static_cast<float>(x), static_cast<float>(y));
    return glm::vec2(static_cast<float>(x) * static_cast<float>(canvasSize_.x) / cssSize_.x,
                     static_cast<float>(y) * static_cast<float>(canvasSize_.y) / cssSize_.y);
}

// Gives a browser touch identifier a small pointer number, its slot plus one, kept until the
// finger is released. If fingers 7 and 9 hold numbers 1 and 2 and 7 lifts, a new finger 12 gets 1
// while 9 stays 2.
int Window::FingerPointer(long identifier) {
    // The whole list is searched before a free slot is taken; otherwise a finger held in a later
    // slot could be given a second number.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == identifier) return static_cast<int>(i) + 1;
    // Reuse a free slot so pointer numbers stay small.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] < 0) {
            fingers_[i] = identifier;
            return static_cast<int>(i) + 1;
        }
    fingers_.push_back(identifier);
    return static_cast<int>(fingers_.size());
}

// Marks the slot free with -1 instead of erasing it, since erasing would shift the numbers of
// fingers still down.
void Window::ReleaseFinger(long identifier) {
    for (long& f : fingers_)
        if (f == identifier) f = -1;
}

void Window::ListenToPage() {
    g_pageWindow = this;
    // Touches carry their own coordinates (GLFW's port reports touches as a mouse with none).
    auto touch = [](int type, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<Window*>(user);
        // The layout may have changed since the last frame, so the sizes are refreshed before
        // coordinates are converted with them.
        self->FitCanvas();
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The list also holds fingers that did not cause this event, such as one resting while
            // another lands.
            if (!t.isChanged) continue;
            WindowEvent ev{WindowEvent::Kind::PointerMove, self->CssToFramebuffer(t.targetX, t.targetY)};
            ev.pointer = self->FingerPointer(t.identifier);
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                ev.kind = WindowEvent::Kind::PointerDown;
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                ev.kind = WindowEvent::Kind::PointerUp;
                // Comes after FingerPointer has put the number into the event; releasing first
                // would make the lookup hand out a fresh slot.
                self->ReleaseFinger(t.identifier);
            }
            self->events_.push_back(ev);
        }
        return EM_TRUE;  // no scroll, zoom or emulated mouse events
    };
    emscripten_set_touchstart_callback("#canvas", this, EM_TRUE, touch);
    emscripten_set_touchmove_callback("#canvas", this, EM_TRUE, touch);
    emscripten_set_touchend_callback("#canvas", this, EM_TRUE, touch);
    emscripten_set_touchcancel_callback("#canvas", this, EM_TRUE, touch);

    auto mouse = [](int type, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<Window*>(user);
        // Only the left button acts as a pointer. Moves pass whatever their button field says.
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        // Stored even when no event follows, because OnButton, OnScroll and the key handler take
        // their position from cursor_.
        self->cursor_ = self->CssToFramebuffer(e->targetX, e->targetY);
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
            // Hovering adds nothing to the queue; only drags do.
            if (self->buttonDown_) self->events_.push_back({WindowEvent::Kind::PointerMove, self->cursor_});
        } else {
            self->OnButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN);
        }
        return EM_TRUE;
    };
    emscripten_set_mousedown_callback("#canvas", this, EM_TRUE, mouse);
    emscripten_set_mouseup_callback("#canvas", this, EM_TRUE, mouse);
    emscripten_set_mousemove_callback("#canvas", this, EM_TRUE, mouse);

    // The wheel reports pixels, lines or pages, down and right positive; the game takes
    // notches up and left, about 100 pixels or 3 lines each.
    auto wheel = [](int, const EmscriptenWheelEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<Window*>(user);
        self->cursor_ = self->CssToFramebuffer(e->mouse.targetX, e->mouse.targetY);
        // A delta of 100 pixels or 3 lines makes one notch, and one page makes 1 / 0.25 = 4. The
        // negation below then turns a downward delta of 100 into a y scroll of -1.
        double perNotch = 100.0;
        if (e->deltaMode == DOM_DELTA_LINE) perNotch = 3.0;
        if (e->deltaMode == DOM_DELTA_PAGE) perNotch = 0.25;
        self->OnScroll(-e->deltaX / perNotch, -e->deltaY / perNotch);
        return EM_TRUE;  // the page itself does not scroll
    };
    emscripten_set_wheel_callback("#canvas", this, EM_TRUE, wheel);

    auto key = [](int type, const EmscriptenKeyboardEvent* e, void* user) -> EM_BOOL {
        auto* self = static_cast<Window*>(user);
        const std::string code = e->code;
        WindowEvent::Key k = WindowEvent::Key::Any;
        if (code == "Space" || code == "ArrowUp") k = WindowEvent::Key::Jump;
        if (code == "Escape" || code == "Backspace") k = WindowEvent::Key::Back;
        // As in the window: modifiers begin the browser's and the desktop's shortcuts.
        for (const char* modifier : {"Shift", "Control", "Alt", "Meta", "OS", "ContextMenu"})
            if (code.starts_with(modifier)) k = WindowEvent::Key::None;
        // Auto-repeat queues nothing, yet the return value below is still worked out, so holding
        // Space does not scroll the page either.
        if (!e->repeat) {
            WindowEvent ev{type == EMSCRIPTEN_EVENT_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp,
                           self->cursor_, k};
            // This is the browser's keyCode, while OnKey stores GLFW key numbers, so codes are not
            // comparable between the two builds.
            ev.code = static_cast<int>(e->keyCode);
            self->events_.push_back(ev);
        }
        // Space would scroll the page; the other keys keep what the browser does with them
        // (its shortcuts, reload, the developer tools).
        return k == WindowEvent::Key::Any || k == WindowEvent::Key::None ? EM_FALSE : EM_TRUE;
    };
    // Listening on the window rather than the canvas brings keys in without the canvas having
    // focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);

    emscripten_set_visibilitychange_callback(this, EM_TRUE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
                                                 auto* self = static_cast<Window*>(user);
                                                 // Reports both hiding and showing, whereas pagehide
                                                 // only ever reports hidden.
                                                 if (self->onPageHidden) self->onPageHidden(e->hidden != 0);
                                                 return EM_FALSE;
                                             });
    smashway_listen_pagehide();
}

// Top, right, bottom and left go into x, y, z and w, scaled to framebuffer pixels: a 47 pixel
// inset at ratio 2 becomes 94.
glm::vec4 Window::safeAreaInsets() const {
    const auto r = static_cast<float>(pixelRatio_);
    return glm::vec4(static_cast<float>(smashway_safe_inset(0)), static_cast<float>(smashway_safe_inset(1)),
                     static_cast<float>(smashway_safe_inset(2)), static_cast<float>(smashway_safe_inset(3))) *
           r;
}
#else
glm::vec4 Window::safeAreaInsets() const { return glm::vec4(0.f); }

// GLFW has no way to ask the desktop; its settings store does. A fixed command line, so
// nothing from outside changes what runs.
std::function<std::string()> Window::askDesktopAnimations = [] {
    // Stays empty when the command cannot run or prints nothing, which ReducedMotionIn takes as no
    // wish for reduced motion.
    std::string answer;
    if (FILE* p = popen("gsettings get org.gnome.desktop.interface enable-animations 2>/dev/null", "r")) {
        // Each read adds at most 63 characters and the loop stops once 256 are held, so the answer
        // never exceeds 255 + 63 = 318.
        char buf[64];
        while (answer.size() < 256 && std::fgets(buf, sizeof buf, p)) answer += buf;
        pclose(p);
    }
    return answer;
};

bool Window::PrefersReducedMotion() const { return desktopReducedMotion_; }
bool Window::PageCovered() const { return false; }

bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing.
    return (x && *x) || (w && *w);
}
#endif

#if defined(__EMSCRIPTEN__)
std::function<WorkArea()> Window::askWorkArea;  // the page's canvas takes the page's size
#else
std::function<WorkArea()> Window::askWorkArea = [] {
    // GLFW must be initialised by now; Open asks only after glfwInit. Without a monitor the
    // default WorkArea is returned.
    WorkArea a;
    GLFWmonitor* m = glfwGetPrimaryMonitor();
    if (!m) return a;
    glfwGetMonitorWorkarea(m, &a.origin.x, &a.origin.y, &a.size.x, &a.size.y);
    float sx = 1.f, sy = 1.f;
    glfwGetMonitorContentScale(m, &sx, &sy);
    // Takes the larger axis and never shrinks: scales of 1.25 and 1.5 give 1.5, and 0.8 on both
    // gives 1.
    a.scale = std::max(1.f, std::max(sx, sy));
    return a;
};
#endif

// Scales the wanted size, then shrinks both sides by one factor so that the aspect ratio holds.
// 1280x720 at scale 2 is 2560x1440; in a 1920x1080 area the factor is 0.75, giving 1920x1080.
glm::ivec2 Window::FirstWindowSize(glm::ivec2 wanted, const WorkArea& area) {
    glm::vec2 size = glm::vec2(wanted) * std::max(area.scale, 0.1f);
    // An area with no size means its extent is unknown, so only the scale applies.
    if (area.size.x > 0 && area.size.y > 0 && size.x > 0 && size.y > 0) {
        const float fit =
            std::min({1.f, static_cast<float>(area.size.x) / size.x, static_cast<float>(area.size.y) / size.y});
        size *= fit;
    }
    // Rounding down keeps the result inside the area, and the floor of 1 keeps it a valid window
    // size.
    return glm::max(glm::ivec2(glm::floor(size)), glm::ivec2(1));
}

// The setting says whether animations are enabled, so "false" means reduced motion. Surrounding
// white space is trimmed, so "false\n" matches; a blank or any other answer does not.
bool Window::ReducedMotionIn(const std::string& answer) {
    const auto from = answer.find_first_not_of(" \t\r\n");
    const auto to = answer.find_last_not_of(" \t\r\n");
    return from != std::string::npos && answer.substr(from, to - from + 1) == "false";
}

// GLFW's clock runs only while the library is initialised, so this gives 0 before the first Open
// and after the last window closes.
double Window::Now() { return g_glfwUsers > 0 ? glfwGetTime() : 0.0; }

WindowEvent::Key Window::MapKey(int key) {
    if (key == GLFW_KEY_SPACE || key == GLFW_KEY_UP) return WindowEvent::Key::Jump;
    if (key == GLFW_KEY_ESCAPE || key == GLFW_KEY_BACKSPACE) return WindowEvent::Key::Back;
    // Modifiers begin the desktop's own shortcuts (Alt+Tab, Super): a jump there could lose a
    // run the player is leaving.
    if (key >= GLFW_KEY_LEFT_SHIFT && key <= GLFW_KEY_MENU) return WindowEvent::Key::None;
    return WindowEvent::Key::Any;
}

Window::~Window() {
    // Without a handle this object holds no share in g_glfwUsers: a failed Open has already given
    // its share back.
    if (!handle_) return;
    glfwDestroyWindow(static_cast<GLFWwindow*>(handle_));
    if (--g_glfwUsers == 0) glfwTerminate();
}

// On failure it fills error, returns false and leaves handle_ unset and the GLFW count as it found
// it.
bool Window::Open(int width, int height, const std::string& title, bool visible, std::string& error) {
    if (!DisplayAvailable()) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return false;
    }
    if (g_glfwUsers == 0 && !glfwInit()) {
        const char* why = nullptr;
#if !defined(__EMSCRIPTEN__)  // the page's GLFW has no error query
        glfwGetError(&why);
#endif
        error = std::string("the window system would not start") + (why ? std::string(" (") + why + ")" : "");
        return false;
    }
    ++g_glfwUsers;
    // Hints persist between window creations, so those set for an earlier window are cleared
    // first.
    glfwDefaultWindowHints();
#if defined(__EMSCRIPTEN__)
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
#else
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS grants a core profile context only when it is forward compatible.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    WorkArea area;
#if !defined(__EMSCRIPTEN__)
    // A visible window fits where windows may go, at the monitor's scale; never taller
    // than the screen.
    if (visible && askWorkArea) {
        area = askWorkArea();
        const glm::ivec2 fit = FirstWindowSize({width, height}, area);
        width = fit.x;
        height = fit.y;
    }
#endif
    GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!w) {
        error = "no OpenGL 3.3 window could be made";
        if (--g_glfwUsers == 0) glfwTerminate();
        return false;
    }
    handle_ = w;
    // Must precede the callback registrations below, as each of those callbacks reaches the Window
    // through this pointer.
    glfwSetWindowUserPointer(w, this);
    glfwMakeContextCurrent(w);
#if defined(__EMSCRIPTEN__)
    // The page's own events drive input and page life; the browser paces the frames.
    (void)visible;
    ListenToPage();
    // Sets canvasSize_ now, so framebufferSize is right even before the first PollEvents.
    FitCanvas();
    return true;
#endif
    if (visible && area.size.x > 0 && area.size.y > 0) {
        // The title bar and borders count too: the whole frame fits, centred in the area.
        int left = 0, top = 0, right = 0, bottom = 0;
        // The frame's thickness is known only once the window exists, hence this second fit after
        // creation.
        glfwGetWindowFrameSize(w, &left, &top, &right, &bottom);
        WorkArea inner = area;
        // Width and height already include the monitor's scale; a scale of 1 stops it from being
        // applied twice.
        inner.scale = 1.f;
        inner.size -= glm::ivec2(left + right, top + bottom);
        const glm::ivec2 fit = FirstWindowSize({width, height}, inner);
        if (fit != glm::ivec2(width, height)) glfwSetWindowSize(w, fit.x, fit.y);
        // Centres the frame in the area, clamped so that it never starts above or left of it. With
        // a 1920x1080 area at the origin, a 1280x720 window and a 40 pixel title bar, the spare
        // 640x320 halves to (320, 160).
        const glm::ivec2 pos =
            area.origin + glm::max((area.size - fit - glm::ivec2(left + right, top + bottom)) / 2, glm::ivec2(0));
        // GLFW positions the content, not the frame, so the left and top borders are added: (320,
        // 160) becomes (320, 200) under a 40 pixel title bar.
        glfwSetWindowPos(w, pos.x + left, pos.y + top);
    }
    // Needs the context made current above. A hidden window does not wait for the display's
    // refresh.
    glfwSwapInterval(visible ? 1 : 0);
    // Asked once: it is the default of a setting, read when the game starts.
    desktopReducedMotion_ = askDesktopAnimations && ReducedMotionIn(askDesktopAnimations());
    glfwSetKeyCallback(w, [](GLFWwindow* win, int key, int, int action, int mods) {
        if (action == GLFW_REPEAT) return;
        Self(win)->OnKey(key, action == GLFW_PRESS, (mods & GLFW_MOD_ALT) != 0);
    });
    glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) { Self(win)->OnCursor(x, y); });
    glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
        if (button == GLFW_MOUSE_BUTTON_LEFT) Self(win)->OnButton(action == GLFW_PRESS);
    });
    glfwSetScrollCallback(w, [](GLFWwindow* win, double x, double y) { Self(win)->OnScroll(x, y); });
    // GLFW also raises its own close flag, which shouldClose reads; the window stays open until it
    // is destroyed.
    glfwSetWindowCloseCallback(w, [](GLFWwindow* win) { Self(win)->events_.push_back({WindowEvent::Kind::Close}); });
    glfwSetWindowIconifyCallback(w, [](GLFWwindow* win, int iconified) {
        Self(win)->events_.push_back({iconified ? WindowEvent::Kind::Iconify : WindowEvent::Kind::Restore});
    });
    glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int focused) {
        Self(win)->events_.push_back({focused ? WindowEvent::Kind::FocusGained : WindowEvent::Kind::FocusLost});
    });
    return true;
}

// Alt counts as held if GLFW's modifier bits say so or if either Alt key was last seen going down.
// The event is queued in every case, with the raw key in code.
void Window::OnKey(int key, bool down, bool altHeld) {
    if (key == GLFW_KEY_LEFT_ALT) altDown_[0] = down;
    if (key == GLFW_KEY_RIGHT_ALT) altDown_[1] = down;
    const bool alt = altHeld || altDown_[0] || altDown_[1];
    WindowEvent e{down ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp, cursor_, MapKey(key)};
    e.code = key;
    if (key == GLFW_KEY_F11 || (alt && (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER))) {
        // The window's own shortcut: no jump, on press or release.
        e.key = WindowEvent::Key::None;
        if (down) {
            SetFullscreen(!fullscreen_);
            // Passes the state after the attempt, which is unchanged if SetFullscreen found no
            // video mode.
            if (onFullscreenToggled) onFullscreenToggled(fullscreen_);
        }
    }
    events_.push_back(e);
}

void Window::SetFullscreen(bool on) {
#if defined(__EMSCRIPTEN__)
    (void)on;
#else
    if (!handle_ || on == fullscreen_) return;
    auto* w = static_cast<GLFWwindow*>(handle_);
    if (on) {
        // Saved before the switch, as these are the values that leaving full screen restores.
        glfwGetWindowPos(w, &windowedPos_.x, &windowedPos_.y);
        glfwGetWindowSize(w, &windowedSize_.x, &windowedSize_.y);
        GLFWmonitor* monitor = MonitorOf(w);
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // Leaves fullscreen_ false, so a later attempt is not skipped as already done.
        if (!mode) return;
        // Uses the monitor's current mode, so its resolution does not change.
        glfwSetWindowMonitor(w, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(w, nullptr, windowedPos_.x, windowedPos_.y, std::max(windowedSize_.x, 1),
                             std::max(windowedSize_.y, 1), 0);
    }
    fullscreen_ = on;
#endif
}

// Compares the pad's buttons with the last snapshot and queues an event only for those that
// changed, so a held button gives one KeyDown.
void Window::OnGamepad(int index, const GamepadButtons& buttons) {
    if (index < 0 || index >= kMaxPads) return;
    GamepadButtons& was = pads_[static_cast<std::size_t>(index)];
    auto change = [&](int button, WindowEvent::Key k) {
        const auto b = static_cast<std::size_t>(button);
        if ((buttons[b] != 0) == (was[b] != 0)) return;
        WindowEvent e{buttons[b] ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp, cursor_, k};
        // Each pad gets its own block of codes: button b on pad 1 is 1048576 + the button count +
        // b, so no two pads share a code.
        e.code = kPadCodes + index * static_cast<int>(buttons.size()) + button;
        events_.push_back(e);
    };
    for (int face : {pad::A, pad::B, pad::X, pad::Y}) change(face, WindowEvent::Key::Any);
    change(pad::Start, WindowEvent::Key::Pause);
    // Must come last: change reads the old state through this reference.
    was = buttons;
}

void Window::OnCursor(double x, double y) {
    // Window coordinates -> framebuffer pixels (they differ on high-density screens).
    glm::vec2 scale(1.f);
    if (handle_) {
        int ww = 0, wh = 0, fw = 0, fh = 0;
        glfwGetWindowSize(static_cast<GLFWwindow*>(handle_), &ww, &wh);
        glfwGetFramebufferSize(static_cast<GLFWwindow*>(handle_), &fw, &fh);
        // A window without a size, as when minimised, keeps a scale of 1 instead of dividing by
        // zero. Normally an 800 wide window with a 1600 wide framebuffer maps x = 100 to 200.
        if (ww > 0 && wh > 0)
            scale = glm::vec2(static_cast<float>(fw) / static_cast<float>(ww),
                              static_cast<float>(fh) / static_cast<float>(wh));
    }
    cursor_ = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * scale;
    if (buttonDown_) events_.push_back({WindowEvent::Kind::PointerMove, cursor_});
}

void Window::OnButton(bool down) {
    // Switches the queuing of pointer moves on and off, here for both OnCursor and the page's
    // mouse handler.
    buttonDown_ = down;
    events_.push_back({down ? WindowEvent::Kind::PointerDown : WindowEvent::Kind::PointerUp, cursor_});
}

void Window::OnScroll(double x, double y) {
    if (x == 0.0 && y == 0.0) return;
    WindowEvent e{WindowEvent::Kind::Scroll, cursor_};
    e.scroll = glm::vec2(static_cast<float>(x), static_cast<float>(y));
    events_.push_back(e);
}

bool Window::shouldClose() const { return handle_ && glfwWindowShouldClose(static_cast<GLFWwindow*>(handle_)); }

#if defined(__EMSCRIPTEN__)
// Zero means the rate is unknown, as it does in the desktop build.
double Window::refreshRate() const { return 0.0; }

// The browser shows the canvas after each callback; events arrive between frames.
void Window::PollEvents() {
    // Runs every poll, so a resized page or a changed pixel ratio is picked up without a resize
    // listener.
    FitCanvas();
    PollGamepads();
}
void Window::SwapBuffers() {}
glm::ivec2 Window::framebufferSize() const { return canvasSize_; }
#else
void Window::PollEvents() {
    // The callbacks registered in Open run inside this call, so their events are queued by the
    // time it returns.
    glfwPollEvents();
    PollGamepads();
}

void Window::SwapBuffers() {
    if (handle_) glfwSwapBuffers(static_cast<GLFWwindow*>(handle_));
}

// Gives 0x0 when no window is open, so callers must not divide by it unchecked.
glm::ivec2 Window::framebufferSize() const {
    int w = 0, h = 0;
    if (handle_) glfwGetFramebufferSize(static_cast<GLFWwindow*>(handle_), &w, &h);
    return {w, h};
}

double Window::refreshRate() const {
    if (!handle_) return 0.0;
    auto* w = static_cast<GLFWwindow*>(handle_);
    GLFWmonitor* monitor = MonitorOf(w);
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // GLFW reports whole hertz; a missing monitor, mode or rate becomes 0.
    return mode && mode->refreshRate > 0 ? static_cast<double>(mode->refreshRate) : 0.0;
}
#endif

// Pixels are four bytes each with no padding between rows, so rgba must hold at least width *
// height * 4 bytes: 16 for a 2x2 image. Returns false when the file could not be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace render
