#pragma once
// Small null-tolerant helpers for the meta screens: authored widgets are optional, and a
// missing one is skipped silently.
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::metaui {

inline void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}
inline bool IsShown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
inline void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
inline void SetSprite(const engine::Ref<engine::Image>& i, const std::string& s) {
    if (i) i->sprite = s;
}
inline void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}
inline void SetButtonShown(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
/// Replaces every listener of the button by one handler.
template <class F>
void Wire(const engine::Ref<engine::Button>& b, F&& f) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::forward<F>(f));
}

}  // namespace game::metaui
