#pragma once
// The bot at the controls of a composed game: the run driver through the screens, the jump
// bot in runs, and (optionally) the trips to the shop, boxes and tasks. One setup for every
// form that lets the bot play: headless, the screenshot command and the window or page.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/bot/JumpBot.h"
#include "app/bot/MetaVisitor.h"
#include "app/bot/RunDriver.h"
#include "engine/Ref.h"

namespace engine {
class RectTransform;
}

namespace app {
struct GameContext;
}

namespace app::bot {

class Autoplay {
public:
    struct Settings {
        std::uint64_t seed = 1;
        float missRate = 0.f;
        bool visitMeta = true;  // shop, boxes and tasks while the menu is up
    };
    /// Hooks itself into the scene's input phase; jumps are taps on the in-game display's
    /// jump area, as a finger's would be.
    Autoplay(GameContext& ctx, Settings settings);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    RunDriver& driver() { return driver_; }
    JumpBot& jumper() { return jumper_; }
    MetaVisitor& meta() { return meta_; }
    /// Hands the controls back: from the next frame on the bot presses nothing.
    void Stop() { *stopped_ = true; }
    bool stopped() const { return *stopped_; }

private:
    GameContext& ctx_;
    RunDriver driver_;
    JumpBot jumper_;
    MetaVisitor meta_;
    bool visitMeta_;
    // The in-game display's jump area, found once (a search by name would walk the scene).
    engine::Ref<engine::RectTransform> jumpArea_;
    // Shared with the scene's hook, which outlives this object.
    std::shared_ptr<bool> stopped_ = std::make_shared<bool>(false);
};

}  // namespace app::bot
