#pragma once
// Turns window events into game input: pointer presses, drags and the wheel into the canvas
// dispatch, Space/Up (and in a run any key or face button) into a press of the jump area,
// Escape into the close/back, pause or resume button (else the settings), a gamepad's Start
// into the pause or resume button, and window close, iconify and focus loss into application
// pause/quit.
#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "render/Window.h"

namespace engine {
class Scene;
class UIInput;
class GameObject;
class Canvas;
class RectTransform;
}  // namespace engine

namespace render {

class InputBridge {
public:
    /// canvas: the screen canvas whose units the dispatch takes (null: the first canvas).
    InputBridge(engine::Scene& scene, engine::UIInput& input, engine::GameObject* canvas);

    void Handle(const WindowEvent& e);
    /// The window asked to close; the game has been told (ApplicationQuit).
    bool quitRequested() const { return quit_; }
    bool paused() const { return paused_; }

    /// Where a jump key presses, in canvas units: the centre of the active jump area of the
    /// in-game display, else the centre of the screen.
    glm::vec2 JumpPoint() const;
    /// The element Escape would press, or null.
    engine::RectTransform* BackTarget() const;
    /// The in-game display's jump area when a run shows it uncovered at its centre, or null.
    engine::GameObject* OpenJumpArea() const;

private:
    engine::Canvas* canvas() const;
    glm::vec2 ToCanvas(glm::vec2 px) const;
    engine::GameObject* JumpArea() const;
    engine::RectTransform* FindButton(std::initializer_list<const char*> words) const;
    void KeyDown(const WindowEvent& e);
    void KeyUp(const WindowEvent& e);

    engine::Scene& scene_;
    engine::UIInput& input_;
    engine::GameObject* canvasObject_;
    bool quit_ = false;
    bool paused_ = false;
    bool IsDown(int pointer) const { return std::find(down_.begin(), down_.end(), pointer) != down_.end(); }
    std::vector<int> down_;  // pointers (mouse, fingers) that are down
    std::vector<int> keys_;  // codes of the held keys and buttons that press the jump point
};

}  // namespace render
