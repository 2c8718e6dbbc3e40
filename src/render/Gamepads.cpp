// Gamepads, sampled once a frame: GLFW's gamepad state on the desktop (its mapping database
// puts every known pad's buttons in one layout), the browser's Gamepad API in the page.
#include "render/Window.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>

#include <cstring>
#endif

#include "render/Gl.h"
// GLFW after our GL header, so that it does not pick a GL header of its own.
#include <GLFW/glfw3.h>

namespace render {

#if defined(__EMSCRIPTEN__)
void Window::PollGamepads() {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < kMaxPads; ++i) {
        GamepadButtons held{};
        EmscriptenGamepadEvent state{};
        // Only the standard mapping says which button is which.
        if (i < count && emscripten_get_gamepad_status(i, &state) == EMSCRIPTEN_RESULT_SUCCESS && state.connected &&
            std::strcmp(state.mapping, "standard") == 0 && state.numButtons > 9) {
            held[pad::A] = state.digitalButton[0] ? 1 : 0;
            held[pad::B] = state.digitalButton[1] ? 1 : 0;
            held[pad::X] = state.digitalButton[2] ? 1 : 0;
            held[pad::Y] = state.digitalButton[3] ? 1 : 0;
            held[pad::Start] = state.digitalButton[9] ? 1 : 0;
        }
        OnGamepad(i, held);
    }
}
#else
static_assert(pad::A == GLFW_GAMEPAD_BUTTON_A && pad::B == GLFW_GAMEPAD_BUTTON_B && pad::X == GLFW_GAMEPAD_BUTTON_X &&
              pad::Y == GLFW_GAMEPAD_BUTTON_Y && pad::Start == GLFW_GAMEPAD_BUTTON_START &&
              GamepadButtons{}.size() == GLFW_GAMEPAD_BUTTON_LAST + 1);

void Window::PollGamepads() {
    if (!handle_) return;
    for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST && jid < kMaxPads; ++jid) {
        GamepadButtons held{};
        GLFWgamepadstate state;
        // A pad that went away lets its buttons go.
        if (glfwJoystickIsGamepad(jid) && glfwGetGamepadState(jid, &state))
            for (std::size_t b = 0; b < held.size(); ++b) held[b] = state.buttons[b] == GLFW_PRESS ? 1 : 0;
        OnGamepad(jid, held);
    }
}
#endif

}  // namespace render
