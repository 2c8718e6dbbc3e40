#pragma once
// A band over every screen while saves fail: the player learns that progress is at risk, and
// why, until a save goes through (every save carries the whole store, so the next one
// retries). The window and the page compose it; the headless game tells by its exit status.
#include <string>

#include "engine/Component.h"
#include "engine/PrefsStore.h"

namespace engine {
class Text;
}

namespace app {

class SaveNotice : public engine::Component {
public:
    const engine::PrefsStore* prefs = nullptr;
    engine::GameObject* band = nullptr;  // shown while the last save failed
    engine::Text* text = nullptr;

    void Update() override;

    /// The band's text for a store's write error.
    static std::string TextFor(const std::string& error) { return "Progress cannot be saved: " + error; }
};

/// Builds the band on a canvas of its own, above every other, for the store of ctx.
SaveNotice* ComposeSaveNotice(struct GameContext& ctx);

}  // namespace app
