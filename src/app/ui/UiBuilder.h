#pragma once
// Small helpers that build screen objects (panels, images, labels, buttons, toggles, bars)
// with their RectTransform placement, at the canvas reference of 1080 x 1920 (y up).
//
//   auto* root = ui::Canvas(ctx.scene, "ScreenCanvas");
//   auto* panel = ui::Panel(root, "MainPanel", ui::Layout::Fill(), ui::colors::Clear);
//   auto play = ui::MakeButton(panel, "PlayButton", ui::Layout::At({0.5f, 0.f}, {0, 300}, {600, 180}),
//                              {.sprite = "play", .text = "TAP TO PLAY"});
//   play.button->onClick.AddListener([] { ... });
//
// Every helper creates its object under parent (active, unless the parent is inactive) and
// names it, so tests and the renderer can find it by name.
#include <glm/glm.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {
class ButtonStateLook;
}

namespace app::ui {

/// Where an element sits in its parent: anchors (fractions of the parent), pivot, anchored
/// position (pivot offset from the anchor point) and size delta, in canvas units.
struct Layout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.f};
    glm::vec2 size{100.f};

    /// Anchored at one point of the parent (anchor = pivot = a), offset and sized.
    static Layout At(glm::vec2 a, glm::vec2 position, glm::vec2 size);
    /// At the parent's centre.
    static Layout Center(glm::vec2 position, glm::vec2 size) { return At({0.5f, 0.5f}, position, size); }
    /// Stretched over the parent with margins.
    static Layout Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// A band across the full width at the top (a = 1) or bottom (a = 0) of the parent.
    static Layout Band(float a, float offsetY, float height);

    void ApplyTo(engine::RectTransform& rt) const;
};

namespace colors {
inline constexpr glm::vec4 White{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 Black{0.f, 0.f, 0.f, 1.f};
inline constexpr glm::vec4 Clear{0.f, 0.f, 0.f, 0.f};
inline constexpr glm::vec4 Dim{0.f, 0.f, 0.f, 0.6f};
inline constexpr glm::vec4 Panel{0.16f, 0.2f, 0.32f, 1.f};
inline constexpr glm::vec4 PanelLight{0.26f, 0.32f, 0.48f, 1.f};
inline constexpr glm::vec4 Green{0.3f, 0.78f, 0.35f, 1.f};
inline constexpr glm::vec4 Blue{0.25f, 0.55f, 0.95f, 1.f};
inline constexpr glm::vec4 Orange{1.f, 0.6f, 0.15f, 1.f};
inline constexpr glm::vec4 Red{0.9f, 0.25f, 0.25f, 1.f};
inline constexpr glm::vec4 Gold{1.f, 0.82f, 0.2f, 1.f};
inline constexpr glm::vec4 Grey{0.55f, 0.55f, 0.6f, 1.f};
inline constexpr glm::vec4 Muted{0.78f, 0.8f, 0.86f, 1.f};  // secondary text on the dark panels
}  // namespace colors

/// Look of a button (designated initialisers keep call sites short).
struct ButtonStyle {
    std::string sprite = "button";
    glm::vec4 color = colors::Green;
    std::string text;  // empty: no label child
    float fontSize = 56.f;
    glm::vec4 textColor = colors::White;
    float cornerRadius = 24.f;
};

/// A button style with the common fields set (designated initialisers would leave strings out).
ButtonStyle Style(const std::string& sprite, glm::vec4 color, const std::string& text, float fontSize);

/// No label is set smaller: 12 CSS px on the 360 CSS px wide phone page (1080 canvas units),
/// the em of the game's face being 0.86 of the size a label is laid out at.
inline constexpr float kMinFontSize = 42.f;

struct TextStyle {
    float fontSize = 48.f;
    glm::vec4 color = colors::White;
    engine::Text::Align alignment = engine::Text::Align::Center;
    bool bold = true;
};

struct ButtonParts {
    engine::GameObject* go = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;          // null when the style has no text
    engine::GameObject* content = nullptr;  // video buttons: the area beside the play icon
    game::ButtonStateLook* look = nullptr;  // video buttons: play icon or wait sign
};

struct WindowParts {
    engine::GameObject* go = nullptr;
    engine::Text* title = nullptr;
    ButtonParts close;  // empty when the window has no close button
};

struct ToggleParts {
    engine::GameObject* go = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Image* background = nullptr;
    engine::Image* check = nullptr;     // the track's look while on
    engine::GameObject* off = nullptr;  // the track's look while off
    engine::Text* label = nullptr;
};

struct BarParts {
    engine::GameObject* go = nullptr;
    engine::Image* background = nullptr;
    engine::Image* fill = nullptr;  // Filled, horizontal
};

/// A root canvas object (Canvas + RectTransform) at the 1080 x 1920 reference.
engine::GameObject* Canvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);

/// A plain rectangle with no graphic: a group or container that catches no pointer.
engine::GameObject* Group(engine::GameObject* parent, const std::string& name, const Layout& layout);
/// A safe-area container: fills its parent less the canvas's safe-area insets (notches, home
/// bar). Composers put content anchored to the screen edges under one; full-screen
/// backdrops and touch areas stay outside it.
engine::GameObject* SafeArea(engine::GameObject* parent, const std::string& name);
/// A rectangle with a background image that catches the pointer (covers what is below).
engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, const Layout& layout,
                          glm::vec4 color = colors::Panel, const std::string& sprite = "panel");
/// A decorative image; it lets the pointer through unless raycast is true.
engine::Image* Image(engine::GameObject* parent, const std::string& name, const Layout& layout,
                     const std::string& sprite, glm::vec4 color = colors::White, bool raycast = false);
/// A text label (never catches the pointer).
engine::Text* Label(engine::GameObject* parent, const std::string& name, const Layout& layout, const std::string& text,
                    const TextStyle& style = {});
/// A button: an image that catches the pointer, with an optional centred label child "Text".
ButtonParts MakeButton(engine::GameObject* parent, const std::string& name, const Layout& layout,
                       const ButtonStyle& style = {});
/// A watch-a-video button: the play icon at the left and, beside it, a "Content" group
/// holding the offer (the style's text as its label, or what the caller puts there), so the
/// two never cover each other. While no video is loaded a turning wait sign ("VideoWait")
/// stands in for the play icon, and a tap then pulses it (game::ButtonStateLook); the caller
/// hands it the profile (reduce flashing).
ButtonParts MakeVideoButton(engine::GameObject* parent, const std::string& name, const Layout& layout,
                            const ButtonStyle& style = {});
/// A dialog window: an opaque panel with its title in a band across the top and, when
/// closeName is not empty, a close button in the top-right corner; the title's band keeps
/// clear of the button on both sides, so the title stays centred and shrinks to fit. The
/// title label is named titleName, or name + "Title".
WindowParts MakeWindow(engine::GameObject* parent, const std::string& name, const Layout& layout,
                       const std::string& title, float titleSize, const std::string& closeName = "",
                       const std::string& titleName = "");
/// A switch: background image, a label at the left and a "Track" at the right whose "Check"
/// child (green, knob at the right) shows while on and "Off" child (knob at the left) while off.
ToggleParts MakeToggle(engine::GameObject* parent, const std::string& name, const Layout& layout,
                       const std::string& text, bool isOn = true);
/// A horizontal progress bar: "bar_bg" background with a Filled "bar_fill" child "Fill".
BarParts MakeBar(engine::GameObject* parent, const std::string& name, const Layout& layout,
                 glm::vec4 fillColor = colors::Gold, float fill = 0.f);
/// A transparent area that catches the pointer and carries an EventTrigger (tap or drag areas).
engine::EventTrigger* TouchArea(engine::GameObject* parent, const std::string& name, const Layout& layout);

/// The RectTransform of an object built by these helpers.
engine::RectTransform* RectOf(engine::GameObject* go);
/// Depth-first search of the subtree by name (active or not); null when absent.
engine::GameObject* FindChild(engine::GameObject* root, const std::string& name);

}  // namespace app::ui
