// What the page's script may ask the running game: a summary of its state and where a
// named button is on the canvas. The page's tests and its shell read these; nothing here
// changes the game.
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include <string>

#include "app/WindowClient.h"
#include "app/ui/UiBuilder.h"
#include "engine/Json.h"
#include "engine/WebStorage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DependencyContainer.h"
#include "game/player/PlayerAnimator.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/run/PausePanelController.h"
#include "render/Window.h"

namespace app {
// Null until RunWindow has opened the window and stored the client, so both exports below check it
// before use.
WindowClient* PageClient();
}

namespace {

// A null object counts as not shown, so the result of a lookup can be passed in unchecked.
bool Shown(const engine::GameObject* go) { return go && !go->destroyPending() && go->activeInHierarchy(); }

// The first match wins, so the order matters: a result panel is reported as "result" even if the
// jump area or the menu is active too. With none of the three shown, as under another panel, the
// answer is "other".
std::string Screen(app::GameContext& ctx) {
    auto shown = [&](const char* root, const char* child) {
        return Shown(app::ui::FindChild(ctx.scene.Find(root), child));
    };
    if (shown("ResultPanel", "ResultPanelContainer")) return "result";
    if (shown("GamePanel", "JumpArea")) return "run";
    if (shown("MainPanel", "MainPanelContainer")) return "menu";
    return "other";
}

bool RunPaused(app::GameContext& ctx) {
    // With no pause panel in the scene, or none carrying the controller, the run counts as not
    // paused.
    const engine::GameObject* go = ctx.scene.Find("PausePanel");
    const auto* pause = go ? go->GetComponent<game::PausePanelController>() : nullptr;
    return pause && pause->IsPaused();
}

// The skin container's local y. It is also 0 when there is no animator or container, so 0 alone
// does not prove that a hero stands on the ground.
float HeroHeight(app::GameContext& ctx) {
    const game::PlayerAnimator* a = ctx.dependencyContainer ? ctx.dependencyContainer->PlayerAnimator.Get() : nullptr;
    const engine::GameObject* root = a ? a->skinContainer.Get() : nullptr;
    return root ? root->transform().localPosition.y : 0.f;
}

// Names may repeat: the first object in scene order that is shown and has a RectTransform is
// taken, and hidden namesakes are passed over.
engine::GameObject* FindShown(engine::Scene& scene, const std::string& name) {
    for (const auto& o : scene.objects())
        if (o->name == name && Shown(o.get()) && o->GetComponent<engine::RectTransform>()) return o.get();
    return nullptr;
}

// Both exports write here, so a call to either one replaces the text behind the pointer the other
// returned.
std::string g_reply;  // the last answer; the page copies it out at once

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* smashway_state_json() {
    app::WindowClient* c = app::PageClient();
    engine::json j = engine::json::object();
    j["ready"] = c != nullptr && c->frames() > 0;
    // context() dereferences the composed game, which is null until the client has taken it;
    // ready() turns true only after that.
    if (c && c->ready()) {
        app::GameContext& ctx = c->context();
        j["frame"] = c->frames();
        j["gameTime"] = ctx.scene.time().time;
        j["unscaledTime"] = ctx.scene.time().unscaledTime;
        j["paused"] = c->paused();
        j["hidden"] = c->hidden();
        // Read from the pause panel in the scene, while "paused" above comes from the input
        // bridge.
        j["runPaused"] = RunPaused(ctx);
        j["screen"] = Screen(ctx);
        engine::json records = engine::json::array();
        // Each record is already a line of JSON; parsing it nests it as a value instead of a
        // quoted string.
        for (const std::string& r : c->records()) records.push_back(engine::json::parse(r));
        j["records"] = std::move(records);
        const game::Player& p = ctx.playerStorage->ConcretePlayer();
        j["profile"] = {{"world", static_cast<int>(p.worldType)},
                        {"level", p.playerCurrentLevel},
                        {"soft", p.currency.Soft()},
                        {"hard", p.currency.Hard()},
                        {"upgrades", {p.speedFuryLv, p.timeFuryLv, p.offlineMoneyLv}}};
        j["heroHeight"] = HeroHeight(ctx);
        j["reduceFlashing"] = ctx.playerStorage->ReduceFlashing();
        const glm::ivec2 fb = c->window().framebufferSize();
        j["canvasWidth"] = fb.x;
        j["canvasHeight"] = fb.y;
    }
    // Outside the ready check, so the store's sync state is reported even before there is a game.
    j["syncs"] = engine::web::CompletedSyncs();
    j["syncing"] = engine::web::Syncing();
    j["lastSyncOk"] = engine::web::LastSyncOk();
    g_reply = j.dump();
    return g_reply.c_str();
}

/// The named object's rectangle in canvas pixels (origin top-left), or "null".
EMSCRIPTEN_KEEPALIVE const char* smashway_rect_of_json(const char* name) {
    // Set first, so that each early return below answers "null" and not the previous reply.
    g_reply = "null";
    app::WindowClient* c = app::PageClient();
    if (!c || !c->ready() || !name) return g_reply.c_str();
    app::GameContext& ctx = c->context();
    engine::GameObject* go = FindShown(ctx.scene, name);
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    auto* canvas = ctx.canvas ? ctx.canvas->GetComponent<engine::Canvas>() : nullptr;
    if (!rt || !canvas) return g_reply.c_str();
    const engine::Rect r = rt->worldRect();
    const float s = canvas->scaleFactor();
    const engine::Rect vp = canvas->viewportRect();
    // The rectangle is scaled to pixels and its y axis flipped, so the top edge comes from max.y.
    // With scale 0.5, a viewport from (0, 0) to (540, 960) and a rectangle from (100, 200) to
    // (300, 300), x is 50, y is 960 - 150 = 810, w is 100 and h is 50.
    engine::json j = {
        {"x", vp.min.x + r.min.x * s}, {"y", vp.max.y - r.max.y * s}, {"w", r.size().x * s}, {"h", r.size().y * s}};
    g_reply = j.dump();
    return g_reply.c_str();
}
}
#endif
