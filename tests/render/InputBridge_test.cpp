// Window events into game input, through the same dispatch a finger uses.
#include "render/InputBridge.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIInput.h"

namespace {

// Counts the application callbacks a component in the scene receives. A pause and a resume arrive
// through the same callback with a different flag, so they are tallied apart.
struct Counter : engine::Component {
    int pauses = 0, resumes = 0, quits = 0;
    void OnApplicationPause(bool p) override { (p ? pauses : resumes)++; }
    void OnApplicationQuit() override { ++quits; }
};

// The fixture stops short of building the bridge: each test that sends events makes its own over
// the shared scene, input and canvas.
class InputBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = scene.CreateGameObject("Canvas");
        auto* c = canvas->AddComponent<engine::Canvas>();
        c->screenSize = {540.f, 960.f};
        canvas->AddComponent<engine::RectTransform>()->Stretch();
    }
    // TearDown runs before the fixture's members are destroyed, so the input, the click list and
    // the canvas pointer still exist while the scene shuts down.
    void TearDown() override { scene.Shutdown(); }
    engine::Button* AddButton(const char* name, const char* sprite, glm::vec2 anchor, glm::vec2 size) {
        auto* go = scene.CreateGameObject(name, &canvas->transform());
        go->AddComponent<engine::RectTransform>()->Place(anchor, {0.f, 0.f}, size);
        go->AddComponent<engine::Image>()->sprite = sprite;
        auto* b = go->AddComponent<engine::Button>();
        // The listener holds the name as a bare pointer, so callers must pass a string that
        // outlives the button; the tests pass literals. The click list keeps its own copy, in the
        // order the clicks came.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // A key event carries no useful position, only zeros, so the bridge has to choose the point to
    // press.
    render::WindowEvent Press(render::WindowEvent::Kind k, render::WindowEvent::Key key) { return {k, {}, key}; }
    engine::Scene scene;
    // Must stay below the scene: members are initialised in the order they are declared, and this
    // one takes the scene.
    engine::UIInput input{scene};
    engine::GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(InputBridgeTest, JumpKeysPressTheJumpAreaElseTheScreenCentre) {
    using K = render::WindowEvent::Kind;
    using Key = render::WindowEvent::Key;
    EXPECT_EQ(render::Window::MapKey(GLFW_KEY_SPACE), Key::Jump);
    EXPECT_EQ(render::Window::MapKey(GLFW_KEY_UP), Key::Jump);
    EXPECT_EQ(render::Window::MapKey(GLFW_KEY_ESCAPE), Key::Back);
    EXPECT_EQ(render::Window::MapKey(GLFW_KEY_BACKSPACE), Key::Back);
    // Sweeps the whole range above space, including numbers GLFW gives to no key. Those must map
    // to Any as well; only the run from left shift to menu maps to None.
    for (int other = GLFW_KEY_SPACE + 1; other <= GLFW_KEY_LAST; ++other) {
        if (other == GLFW_KEY_UP || other == GLFW_KEY_ESCAPE || other == GLFW_KEY_BACKSPACE) continue;
        const bool modifier = other >= GLFW_KEY_LEFT_SHIFT && other <= GLFW_KEY_MENU;
        EXPECT_EQ(render::Window::MapKey(other), modifier ? Key::None : Key::Any) << other;
    }

    render::InputBridge bridge(scene, input, canvas);
    // The bridge already exists when this button is added, so the target has to be looked up when
    // the key goes down. With no JumpArea yet, the press lands on the button at the centre.
    auto* centre = AddButton("Middle", "", {0.5f, 0.5f}, {200.f, 200.f});
    bridge.Handle(Press(K::KeyDown, Key::Jump));
    // Key down only holds the button; the click is recorded when the key comes up.
    EXPECT_TRUE(centre->pressed());
    bridge.Handle(Press(K::KeyUp, Key::Jump));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Middle"}));

    // Lies near the bottom, clear of Middle, so the next name in the list tells which of the two
    // places was pressed.
    AddButton("JumpArea", "", {0.5f, 0.1f}, {1000.f, 300.f});
    bridge.Handle(Press(K::KeyDown, Key::Jump));
    bridge.Handle(Press(K::KeyDown, Key::Jump));  // a held key presses once
    bridge.Handle(Press(K::KeyUp, Key::Jump));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Middle", "JumpArea"}));
}

TEST_F(InputBridgeTest, PointerEventsAreConvertedToCanvasUnits) {
    using K = render::WindowEvent::Kind;
    render::InputBridge bridge(scene, input, canvas);
    AddButton("Corner", "", {0.f, 1.f}, {200.f, 200.f});  // top-left 200x200 canvas units
    // 540 px wide screen: one pixel is two canvas units; y runs down on the screen.
    bridge.Handle({K::PointerDown, {50.f, 50.f}});
    // The click needs both conversions: pixel (50, 50) is 100 units in from the left and 100 down
    // from the top. Without the flip of y the press would land near the bottom and miss.
    bridge.Handle({K::PointerUp, {50.f, 50.f}});
    // Taken as canvas units without scaling, x 150 would still be inside the 200 wide button and
    // add a second Corner.
    bridge.Handle({K::PointerDown, {150.f, 50.f}});  // x 300: outside
    bridge.Handle({K::PointerUp, {150.f, 50.f}});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Corner"}));
}

// The wheel goes from the window's callback to the list under the cursor; not while a press
// holds the list.
TEST_F(InputBridgeTest, TheWheelScrollsTheListUnderTheCursor) {
    // 400 canvas units are 200 pixels here, so the list covers pixels 0 to 200 both ways from the
    // top left corner.
    auto* view = scene.CreateGameObject("List", &canvas->transform());
    view->AddComponent<engine::RectTransform>()->Place({0.f, 1.f}, {0.f, 0.f}, {400.f, 400.f});
    view->AddComponent<engine::Image>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    auto* content = scene.CreateGameObject("Content", &view->transform())->AddComponent<engine::RectTransform>();
    // Pinned to the list's top edge and as wide as the list. With the pivot at the top too, the
    // offset in y is 0 at the start and grows as the list scrolls down. At 2000 tall in a 400 view
    // it has 1600 units to travel.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 2000};
    scroll->content = content;
    render::InputBridge bridge(scene, input, canvas);
    render::Window window;  // never opened: only its event queue is used
    // Hands over the queued events in order, then empties the queue, so that a second feed does
    // not replay the first.
    auto feed = [&] {
        for (const auto& e : window.events()) bridge.Handle(e);
        window.events().clear();
    };
    window.OnCursor(50.0, 50.0);  // over the list
    window.OnScroll(0.0, -2.0);   // two notches down
    feed();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2 * scroll->scrollSensitivity);
    // The press lands at the last cursor position, still over the list. It is released before the
    // cursor moves, so no drag can shift the content.
    window.OnButton(true);
    window.OnScroll(0.0, -1.0);
    window.OnButton(false);
    window.OnCursor(400.0, 800.0);  // off the list
    window.OnScroll(0.0, -1.0);
    feed();
    // Had either later notch got through, the offset would be three steps instead of two.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 2 * scroll->scrollSensitivity);
}

TEST_F(InputBridgeTest, EscapePrefersCloseOrBackOverTheSettings) {
    using K = render::WindowEvent::Kind;
    using Key = render::WindowEvent::Key;
    render::InputBridge bridge(scene, input, canvas);
    AddButton("SettingsButton", "gear", {1.f, 1.f}, {100.f, 100.f});
    // Back acts on key down alone: no key up is sent in this test, yet each press adds a click.
    bridge.Handle(Press(K::KeyDown, Key::Back));
    auto* close = AddButton("X", "close", {0.5f, 0.5f}, {100.f, 100.f});
    bridge.Handle(Press(K::KeyDown, Key::Back));
    // A close button that cannot be used is passed over, and the third press falls back to the
    // settings.
    close->interactable = false;
    bridge.Handle(Press(K::KeyDown, Key::Back));
    EXPECT_EQ(clicks, (std::vector<std::string>{"SettingsButton", "X", "SettingsButton"}));
}

TEST_F(InputBridgeTest, WindowLifecycleReachesTheGameOnce) {
    using K = render::WindowEvent::Kind;
    auto* c = scene.CreateGameObject("Probe")->AddComponent<Counter>();
    render::InputBridge bridge(scene, input, canvas);
    // Minimising can report both events. The second finds the game already paused and must not
    // pause it again.
    bridge.Handle({K::Iconify});
    bridge.Handle({K::FocusLost});
    EXPECT_EQ(c->pauses, 1);
    bridge.Handle({K::Restore});
    bridge.Handle({K::FocusGained});
    EXPECT_EQ(c->resumes, 1);
    // Once means once for each change of state: after a resume, losing focus alone pauses again.
    bridge.Handle({K::FocusLost});
    EXPECT_EQ(c->pauses, 2);
    bridge.Handle({K::Close});
    // A repeated close must not send a second quit, and the request stays set.
    bridge.Handle({K::Close});
    EXPECT_EQ(c->quits, 1);
    EXPECT_TRUE(bridge.quitRequested());
}

}  // namespace
