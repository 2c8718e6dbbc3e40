#pragma once
// The whole game as the program composes it, headless, on a profile folder: a test starts
// it, plays it through the pointer dispatch or the bot, and starts it again on the same
// folder to see what was kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Composers.h"
#include "app/Modes.h"
#include "app/bot/Autoplay.h"
#include "app/ui/UiBuilder.h"
#include "engine/FilePrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/PlayerStorage.h"

namespace composed {

namespace fs = std::filesystem;

constexpr float kDt = 1.f / 60.f;

/// A fresh folder under the temporary directory, named for the test and the process.
inline fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("smashway-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

/// Stores a profile in the folder as the game saves it.
inline void WriteProfile(const fs::path& dir, const game::Player& p) {
    engine::FilePrefsStore(dir / "prefs.json").SetString("_playerSave", game::PlayerSave::Write(p));
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class Game {
public:
    /// Composed on the folder; the profile is loaded on the first frame, so a test may set
    /// the profile owner's clock before it.
    explicit Game(const fs::path& dir, std::uint64_t seed = 5) {
        app::Options o;
        o.profileDir = dir.string();
        o.seed = seed;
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
    void Seconds(float s) { Frames(static_cast<int>(s / kDt) + 1); }
    engine::GameObject* Find(const char* root, const char* name) const {
        return app::ui::FindChild(ctx->scene.Find(root), name);
    }
    bool Shown(const char* root, const char* name) const {
        auto* go = Find(root, name);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const char* root, const char* name) const {
        auto* go = Find(root, name);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    /// Waits up to `seconds` for an element to be shown.
    bool WaitShown(const char* root, const char* name, float seconds = 10.f) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !Shown(root, name); ++i) Frames(1);
        return Shown(root, name);
    }
    /// Presses a shown element through the pointer dispatch.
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

}  // namespace composed
