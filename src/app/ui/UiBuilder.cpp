/*
 * Builds screen objects in code: a Layout holds the placement, Make creates a child object with
 * its RectTransform, and the public helpers add graphics and controls on top. Compound widgets are
 * assembled from the simpler helpers and returned as structs of plain pointers to the parts.
 * Parents go straight to Make, so they must not be null, and the objects belong to the parent's
 * scene.
 */
#include "app/ui/UiBuilder.h"

#include <algorithm>

#include "game/ui/framework/ButtonStateLook.h"

namespace app::ui {

// Both anchors meet in one point, so the size delta is the element's full size. With a = (1, 1),
// position (-20, -20) puts its top-right corner 20 units inside the parent's.
Layout Layout::At(glm::vec2 a, glm::vec2 position, glm::vec2 size) {
    Layout l;
    l.anchorMin = l.anchorMax = l.pivot = a;
    l.position = position;
    l.size = size;
    return l;
}

Layout Layout::Fill(float left, float bottom, float right, float top) {
    Layout l;
    l.anchorMin = glm::vec2(0.f);
    l.anchorMax = glm::vec2(1.f);
    l.pivot = glm::vec2(0.5f);
    // The anchors span the parent, so the size is a difference from the parent's: both margins are
    // taken off, and the position shifts the centre by half their imbalance. Margins of 24 left
    // and 194 right in a 600 wide parent give size -218 and shift -85: the element is 382 wide and
    // runs from 24 to 406.
    l.size = glm::vec2(-(left + right), -(bottom + top));
    l.position = glm::vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
    return l;
}

Layout Layout::Band(float a, float offsetY, float height) {
    Layout l;
    l.anchorMin = glm::vec2(0.f, a);
    l.anchorMax = glm::vec2(1.f, a);
    // With the pivot on the same edge as the anchors, the height grows inwards: a = 1, offset -40
    // and height 120 cover 40 to 160 units below the top.
    l.pivot = glm::vec2(0.5f, a);
    l.position = glm::vec2(0.f, offsetY);
    l.size = glm::vec2(0.f, height);
    return l;
}

void Layout::ApplyTo(engine::RectTransform& rt) const {
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

namespace {
// Adds the RectTransform first, so callers can fetch it with GetComponent straight away.
engine::GameObject* Make(engine::GameObject* parent, const std::string& name, const Layout& layout) {
    auto* go = parent->scene().CreateGameObject(name, &parent->transform());
    layout.ApplyTo(*go->AddComponent<engine::RectTransform>());
    return go;
}
}  // namespace

engine::GameObject* Canvas(engine::Scene& scene, const std::string& name, int sortingOrder) {
    auto* go = scene.CreateGameObject(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    go->AddComponent<engine::RectTransform>();
    return go;
}

engine::GameObject* Group(engine::GameObject* parent, const std::string& name, const Layout& layout) {
    return Make(parent, name, layout);
}

engine::GameObject* SafeArea(engine::GameObject* parent, const std::string& name) {
    auto* go = Make(parent, name, Layout::Fill());
    go->GetComponent<engine::RectTransform>()->fitSafeArea = true;
    return go;
}

engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, const Layout& layout, glm::vec4 color,
                          const std::string& sprite) {
    auto* go = Make(parent, name, layout);
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = true;
    // Corners are rounded by a fixed 32 units, whatever the panel's size.
    img->cornerRadius = 32.f;
    return go;
}

engine::Image* Image(engine::GameObject* parent, const std::string& name, const Layout& layout,
                     const std::string& sprite, glm::vec4 color, bool raycast) {
    auto* go = Make(parent, name, layout);
    auto* img = go->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = raycast;
    // Suits icons; a caller that needs the sprite stretched has to turn it off, as MakeBar does.
    img->preserveAspect = true;
    return img;
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, const Layout& layout, const std::string& text,
                    const TextStyle& style) {
    auto* go = Make(parent, name, layout);
    auto* t = go->AddComponent<engine::Text>();
    t->text = text;
    // Smaller requests are raised without notice: a style asking for 30 gets 42.
    t->fontSize = std::max(style.fontSize, kMinFontSize);
    t->color = style.color;
    t->alignment = style.alignment;
    t->bold = style.bold;
    t->raycastTarget = false;
    return t;
}

ButtonParts MakeButton(engine::GameObject* parent, const std::string& name, const Layout& layout,
                       const ButtonStyle& style) {
    ButtonParts p;
    p.go = Make(parent, name, layout);
    p.rect = p.go->GetComponent<engine::RectTransform>();
    p.image = p.go->AddComponent<engine::Image>();
    p.image->sprite = style.sprite;
    p.image->color = style.color;
    p.image->raycastTarget = true;
    p.image->cornerRadius = style.cornerRadius;
    p.button = p.go->AddComponent<engine::Button>();
    // Without text no child is made and p.label stays null, so callers must check it before
    // changing the text.
    if (!style.text.empty())
        p.label = Label(p.go, "Text", Layout::Fill(12, 8, 12, 8), style.text,
                        TextStyle{.fontSize = style.fontSize, .color = style.textColor});
    return p;
}

ButtonParts MakeVideoButton(engine::GameObject* parent, const std::string& name, const Layout& layout,
                            const ButtonStyle& style) {
    ButtonStyle plain = style;
    // Keeps MakeButton from laying a label over the whole button, where it would run under the
    // icon; the text is added to the content group below.
    plain.text.clear();
    ButtonParts p = MakeButton(parent, name, layout, plain);
    // The icon is sized from the layout's own height, so size.y must be a real height, as At and
    // Band give, and not the margin difference of Fill. A height of 180 gives pad 32.4 and icon
    // 108.
    const float height = layout.size.y;
    const float pad = height * 0.18f;
    const float icon = height * 0.6f;
    engine::Image* play = Image(p.go, "VideoIcon", Layout::At({0.f, 0.5f}, {pad, 0.f}, {icon, icon}), "video");
    engine::Image* wait =
        Image(p.go, "VideoWait", Layout::At({0.f, 0.5f}, {pad + icon * 0.5f, 0.f}, {icon, icon}), "wait");
    // At set the pivot to the left edge. Moving it to the centre is matched by the extra half icon
    // in the position above, so the sign covers the play icon's box: 86.4 minus 54 is 32.4 again.
    RectOf(wait->gameObject())->pivot = {0.5f, 0.5f};  // turns about its centre
    // Its references are set before it wakes.
    const bool active = p.go->activeSelf();
    p.go->SetActive(false);
    p.look = p.go->AddComponent<game::ButtonStateLook>();
    p.look->kind = game::ButtonStateLook::Kind::Video;
    p.look->button = engine::Ref<engine::Button>(p.button);
    p.look->readyIcon = engine::Ref<engine::GameObject>(play->gameObject());
    p.look->waitIcon = engine::Ref<engine::RectTransform>(RectOf(wait->gameObject()));
    // Puts back the saved flag, not a plain true, so a button that was off stays off.
    p.go->SetActive(active);
    // Starts after the icon and a gap: for height 180 the left margin is 32.4 + 108 + 19.44 =
    // 159.84, and the right one is 32.4.
    p.content = Group(p.go, "Content", Layout::Fill(pad + icon + pad * 0.6f, 8.f, pad, 8.f));
    if (!style.text.empty())
        p.label = Label(p.content, "Text", Layout::Fill(), style.text,
                        TextStyle{.fontSize = style.fontSize, .color = style.textColor});
    return p;
}

WindowParts MakeWindow(engine::GameObject* parent, const std::string& name, const Layout& layout,
                       const std::string& title, float titleSize, const std::string& closeName,
                       const std::string& titleName) {
    constexpr float kClose = 140.f, kCloseInset = 20.f, kTitleTop = 40.f, kTitleHeight = 120.f;
    WindowParts w;
    w.go = Panel(parent, name, layout, colors::Panel);
    // Room kept free on each side of the title: 140 + 20 + 10 = 170 beside a close button,
    // otherwise 30.
    const float side = closeName.empty() ? 30.f : kClose + kCloseInset + 10.f;
    Layout band = Layout::Band(1.f, -kTitleTop, kTitleHeight);
    // Takes the room off both sides, which keeps the title centred: a 900 wide window with a close
    // button leaves it 560.
    band.size.x = -2.f * side;
    w.title = Label(w.go, titleName.empty() ? name + "Title" : titleName, band, title, {.fontSize = titleSize});
    if (!closeName.empty())
        w.close = MakeButton(w.go, closeName, Layout::At({1.f, 1.f}, {-kCloseInset, -kCloseInset}, {kClose, kClose}),
                             Style("close", colors::Red, "", 56.f));
    return w;
}

ToggleParts MakeToggle(engine::GameObject* parent, const std::string& name, const Layout& layout,
                       const std::string& text, bool isOn) {
    ToggleParts p;
    p.go = Make(parent, name, layout);
    p.rect = p.go->GetComponent<engine::RectTransform>();
    p.background = p.go->AddComponent<engine::Image>();
    p.background->sprite = "button";
    p.background->color = colors::PanelLight;
    p.background->raycastTarget = true;
    p.background->cornerRadius = 24.f;
    // The track at the right: green with the knob at its right end while on, dark with a
    // grey knob at its left end while off.
    constexpr float kTrackW = 150.f, kTrackH = 80.f, kKnob = 64.f, kKnobInset = 8.f;
    engine::Image* track = Image(p.go, "Track", Layout::At({1.f, 0.5f}, {-24.f, 0.f}, {kTrackW, kTrackH}), "",
                                 glm::vec4(0.09f, 0.11f, 0.19f, 1.f));
    // A radius of half the height makes the ends full semicircles.
    track->cornerRadius = kTrackH * 0.5f;
    p.check = Image(track->gameObject(), "Check", Layout::Fill(), "", colors::Green);
    p.check->cornerRadius = kTrackH * 0.5f;
    // A 64 high knob in the 80 high track leaves 8 above and below, equal to its inset from the
    // end. As a child of Check it appears and disappears with the green.
    Image(p.check->gameObject(), "Knob", Layout::At({1.f, 0.5f}, {-kKnobInset, 0.f}, {kKnob, kKnob}), "circle");
    p.off = Group(track->gameObject(), "Off", Layout::Fill());
    Image(p.off, "Knob", Layout::At({0.f, 0.5f}, {kKnobInset, 0.f}, {kKnob, kKnob}), "circle",
          glm::vec4(0.72f, 0.75f, 0.82f, 1.f));
    // The right margin of 194 is the track's 24 inset, its width of 150 and a gap of 20, so long
    // text does not run under the track.
    p.label = Label(p.go, "Label", Layout::Fill(24, 0, 24 + kTrackW + 20, 0), text,
                    TextStyle{.fontSize = 52.f, .alignment = engine::Text::Align::Left});
    p.toggle = p.go->AddComponent<engine::Toggle>();
    p.toggle->graphic = p.check->gameObject();
    p.toggle->offGraphic = p.off;
    // Both graphics are assigned before this, so the toggle already has them when the starting
    // state is set.
    p.toggle->SetIsOnWithoutNotify(isOn);
    return p;
}

BarParts MakeBar(engine::GameObject* parent, const std::string& name, const Layout& layout, glm::vec4 fillColor,
                 float fill) {
    BarParts p;
    p.go = Make(parent, name, layout);
    p.background = p.go->AddComponent<engine::Image>();
    p.background->sprite = "bar_bg";
    p.background->color = colors::Black * glm::vec4(1, 1, 1, 0.5f);
    p.background->raycastTarget = false;
    p.background->cornerRadius = 16.f;
    p.fill = Image(p.go, "Fill", Layout::Fill(6, 6, 6, 6), "bar_fill", fillColor);
    // Image turns this on; left on, the sprite would keep its own proportions and not stretch
    // along the bar.
    p.fill->preserveAspect = false;
    p.fill->type = engine::Image::Type::Filled;
    p.fill->fillMethod = engine::Image::FillMethod::Horizontal;
    // Stored as given, with no clamping here; callers pass a fraction from 0 to 1.
    p.fill->fillAmount = fill;
    p.fill->cornerRadius = 12.f;
    return p;
}

engine::EventTrigger* TouchArea(engine::GameObject* parent, const std::string& name, const Layout& layout) {
    auto* go = Make(parent, name, layout);
    auto* img = go->AddComponent<engine::Image>();
    // The image is invisible and is there only as the target for the pointer.
    img->color = colors::Clear;
    img->raycastTarget = true;
    return go->AddComponent<engine::EventTrigger>();
}

engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

// Tests the root itself, then each child's whole subtree before the next child. When names repeat,
// the first in that order wins: MakeToggle makes two objects called "Knob", so search from "Check"
// or "Off" to get a particular one.
engine::GameObject* FindChild(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (engine::Transform* ch : root->transform().children())
        if (auto* hit = FindChild(ch->gameObject(), name)) return hit;
    return nullptr;
}

// Text colour and corner radius keep the ButtonStyle defaults.
ButtonStyle Style(const std::string& sprite, glm::vec4 color, const std::string& text, float fontSize) {
    ButtonStyle s;
    s.sprite = sprite;
    s.color = color;
    s.text = text;
    s.fontSize = fontSize;
    return s;
}

}  // namespace app::ui
