/*
 * Joins the run driver, the jump bot and the menu visitor under one Input-phase hook, which moves
 * them on in a fixed order until the shared stop flag is set.
 */
#include "app/bot/Autoplay.h"

#include "app/GameContext.h"
#include "app/ui/UiBuilder.h"
#include "engine/ui/RectTransform.h"

namespace app::bot {

Autoplay::Autoplay(GameContext& ctx, Settings s)
    : ctx_(ctx),
      driver_(ctx),
      jumper_(*ctx.dependencyContainer, *ctx.currentLevel, *ctx.playerStorage, s.seed, s.missRate),
      meta_(ctx),
      visitMeta_(s.visitMeta) {
    driver_.onRunStart = [this] { jumper_.Reset(); };
    jumper_.tap = [this] {
        if (!jumpArea_) {
            auto* area = ui::FindChild(ctx_.scene.Find("GamePanel"), "JumpArea");
            jumpArea_ = area ? area->rectTransform() : nullptr;
        }
        if (engine::RectTransform* rt = jumpArea_.Get()) {
            const glm::vec2 at = rt->worldRect().center();
            ctx_.input.PointerDown(at);
            ctx_.input.PointerUp(at);
        }
    };
    if (visitMeta_) driver_.onMenu = [this] { return meta_.busy(); };
    // Input comes first in a frame, as a touch would.
    ctx.scene.AddHook(engine::Scene::Phase::Input, [this, stopped = stopped_] {
        // Tested through the captured pointer before a member is touched, because this may already
        // be gone.
        if (*stopped) return;
        // Ticked before the driver, so busy() already covers a visit begun in this frame.
        if (visitMeta_) meta_.Tick();
        driver_.Tick();
        jumper_.Tick();
    });
}

Autoplay::~Autoplay() { Stop(); }

}  // namespace app::bot
