/*
 * Sorts window events by kind and passes them to the scene or the UI input. Pointer positions go
 * from window pixels to canvas units first, while keys become a tap on a button found by name or
 * sprite, or a held press at the jump point. The lists of held pointers and keys tie the two paths
 * together: a key starts no press while a pointer holds one, and a release without a matching
 * press is dropped. Buttons and the jump area are searched for anew at each use, so no pointer to
 * them is kept.
 */
#include "render/InputBridge.h"

#include <algorithm>
#include <cctype>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"

namespace render {

namespace {
std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which bytes of UTF-8 names can
    // be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// The jump key presses as a pointer of its own, apart from the mouse and the fingers.
constexpr int kKeyPointer = -1;
bool Live(const engine::GameObject* go) { return go && !go->destroyPending() && go->activeInHierarchy(); }
}  // namespace

InputBridge::InputBridge(engine::Scene& scene, engine::UIInput& input, engine::GameObject* canvas)
    : scene_(scene), input_(input), canvasObject_(canvas) {}

// The object given at construction wins even while inactive; otherwise the first live canvas in
// scene order is taken.
engine::Canvas* InputBridge::canvas() const {
    if (canvasObject_)
        if (auto* c = canvasObject_->GetComponent<engine::Canvas>()) return c;
    for (const auto& o : scene_.objects())
        if (auto* c = o->GetComponent<engine::Canvas>(); c && Live(o.get())) return c;
    return nullptr;
}

glm::vec2 InputBridge::ToCanvas(glm::vec2 px) const {
    const engine::Canvas* c = canvas();
    return c ? c->ScreenToCanvas(px) : px;
}

engine::GameObject* InputBridge::JumpArea() const {
    // The in-game display's jump area goes by a name with "jump" in it (JumpArea, ...) and
    // takes presses (the hint canvas beside it does not).
    for (const auto& o : scene_.objects()) {
        if (!Live(o.get()) || !o->GetComponent<engine::RectTransform>()) continue;
        if (!o->graphic() || !o->graphic()->raycastTarget) continue;
        const std::string n = Lower(o->name);
        // "jump" may stand anywhere in the name, the other two must be the whole of it: "TapArea"
        // matches, "TapArea2" does not.
        if (n.find("jump") != std::string::npos || n == "taparea" || n == "tapzone") return o.get();
    }
    return nullptr;
}

glm::vec2 InputBridge::JumpPoint() const {
    // JumpArea returns only objects with a RectTransform, so the result needs no null check.
    if (const engine::GameObject* area = JumpArea())
        return area->GetComponent<engine::RectTransform>()->worldRect().center();
    const engine::Canvas* c = canvas();
    return c ? c->canvasRect().center() : glm::vec2(540.f, 960.f);
}

engine::GameObject* InputBridge::OpenJumpArea() const {
    engine::GameObject* area = JumpArea();
    // The pause window and the leave question lie over it while they are up.
    return area && input_.Raycast(JumpPoint()) == area ? area : nullptr;
}

engine::RectTransform* InputBridge::FindButton(std::initializer_list<const char*> words) const {
    auto order = engine::UIInput::DrawOrder(scene_);
    // Backwards through the draw order, so the button drawn last, on top, wins. The order of the
    // words gives no priority.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        engine::GameObject* go = *it;
        auto* b = go->GetComponent<engine::Button>();
        auto* rt = go->GetComponent<engine::RectTransform>();
        if (!b || !rt || !b->IsInteractable()) continue;
        // The spaces keep a word from matching across two names. A button "BtnX" with a child
        // sprite "arrow_left" gives "btnx arrow_left", which BackTarget finds.
        std::string key = Lower(go->name);
        if (auto* img = go->GetComponent<engine::Image>()) key += " " + img->sprite;
        for (engine::Transform* ch : go->transform().children())
            if (auto* img = ch->gameObject()->GetComponent<engine::Image>()) key += " " + img->sprite;
        for (const char* w : words)
            if (key.find(w) != std::string::npos) return rt;
    }
    return nullptr;
}

engine::RectTransform* InputBridge::BackTarget() const {
    // In a run Escape pauses, and on the pause window it resumes.
    if (auto* rt = FindButton({"close", "back", "arrow_left", "pause", "resume"})) return rt;
    // A second search, because in a single one a settings button drawn on top would win over a
    // close button.
    return FindButton({"setting", "gear"});
}

void InputBridge::KeyDown(const WindowEvent& e) {
    using Key = WindowEvent::Key;
    if (e.key == Key::Back) {
        if (auto* rt = BackTarget()) input_.TapElement(*rt);
        return;
    }
    if (e.key == Key::Pause) {
        if (auto* rt = FindButton({"pause", "resume"})) input_.TapElement(*rt);
        return;
    }
    const bool presses = e.key == Key::Jump || (e.key == Key::Any && OpenJumpArea());
    // A code already in keys_ is a key repeat and must not press again.
    if (!presses || !down_.empty() || std::find(keys_.begin(), keys_.end(), e.code) != keys_.end()) return;
    // A key pressed while another is held is a jump of its own.
    if (!keys_.empty()) input_.PointerUp(JumpPoint(), kKeyPointer);
    keys_.push_back(e.code);
    input_.PointerDown(JumpPoint(), kKeyPointer);
}

void InputBridge::KeyUp(const WindowEvent& e) {
    // Keys that started no press are not in the list and end here.
    auto it = std::find(keys_.begin(), keys_.end(), e.code);
    if (it == keys_.end()) return;
    keys_.erase(it);
    // All keys share one pointer, so only the last one lifts it: hold A, press B, let go of A, and
    // the press lasts until B is up.
    if (keys_.empty()) input_.PointerUp(JumpPoint(), kKeyPointer);
}

void InputBridge::Handle(const WindowEvent& e) {
    using K = WindowEvent::Kind;
    switch (e.kind) {
        case K::PointerDown:
            // Listed once even if the press is reported twice, since the release erases a single
            // entry.
            if (!IsDown(e.pointer)) down_.push_back(e.pointer);
            input_.PointerDown(ToCanvas(e.position), e.pointer);
            break;
        case K::PointerMove:
            if (IsDown(e.pointer)) input_.PointerMove(ToCanvas(e.position), e.pointer);
            break;
        case K::PointerUp:
            // Also guards the erase below, which must not be given end().
            if (!IsDown(e.pointer)) break;
            down_.erase(std::find(down_.begin(), down_.end(), e.pointer));
            input_.PointerUp(ToCanvas(e.position), e.pointer);
            break;
        case K::Scroll:
            // Not while a finger or the button holds a press: the list is already in hand.
            if (down_.empty()) input_.Scroll(ToCanvas(e.position), e.scroll);
            break;
        case K::KeyDown:
            KeyDown(e);
            break;
        case K::KeyUp:
            KeyUp(e);
            break;
        case K::Close:
            if (!quit_) scene_.ApplicationQuit();
            quit_ = true;
            break;
        case K::Iconify:
        case K::FocusLost:
            // Iconify and focus loss can both arrive for one switch away; the flag makes that one
            // pause call, and the first of restore or focus gain ends it.
            if (!paused_) scene_.ApplicationPause(true);
            paused_ = true;
            break;
        case K::Restore:
        case K::FocusGained:
            if (paused_) scene_.ApplicationPause(false);
            paused_ = false;
            break;
    }
}

}  // namespace render
