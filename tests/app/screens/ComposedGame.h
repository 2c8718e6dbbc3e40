#pragma once
// The whole game composed on a profile folder, as a start of the program makes it, with the
// bot at the controls when a test asks for a run. A second Game on the same folder is the
// next start.
#include <filesystem>
#include <memory>
#include <string>

#include "app/Composers.h"
#include "app/GameContext.h"
#include "app/Modes.h"
#include "app/Options.h"
#include "app/bot/Autoplay.h"
#include "app/ui/UiBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerStorage.h"

namespace screentest {

constexpr float kDt = 1.f / 60.f;

class Game {
public:
    explicit Game(const std::filesystem::path& dir) {
        app::Options o;
        o.profileDir = dir.string();
        o.seed = 5;
        ctx = app::MakeContext(o, true);
        app::ComposeGame(*ctx);
    }
    ~Game() {
        bot.reset();
        ctx.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) ctx->scene.Step(kDt);
    }
    engine::GameObject* Find(const char* root, const char* name) const {
        return app::ui::FindChild(ctx->scene.Find(root), name);
    }
    bool Shown(const char* root, const char* name) const {
        auto* go = Find(root, name);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const char* name) const {
        auto* go = Find("ResultPanel", name);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    /// Presses a shown button through the pointer dispatch.
    bool Tap(const char* root, const char* name) {
        auto* go = Find(root, name);
        if (!go || !go->activeInHierarchy()) return false;
        ctx->input.Tap(go->GetComponent<engine::RectTransform>()->worldRect().center());
        Frames(1);
        return true;
    }
    /// The bot plays one run and stays on its result.
    bool PlayToResult(bool win) {
        bot = std::make_unique<app::bot::Autoplay>(*ctx, app::bot::Autoplay::Settings{5, win ? 0.f : 1.f, false});
        bot->driver().resultPause = 1e9f;  // never leaves the result by itself
        bool ran = false;
        for (int i = 0; i < 60 * 300; ++i) {
            Frames(1);
            ran = ran || bot->driver().inRun();
            if (ran && !bot->driver().inRun() && Shown("ResultPanel", "ResultPanelContainer")) return true;
        }
        return false;
    }
    game::Player& player() const { return ctx->playerStorage->ConcretePlayer(); }

    std::unique_ptr<app::GameContext> ctx;
    std::unique_ptr<app::bot::Autoplay> bot;
};

}  // namespace screentest
