#pragma once
// The game as the program composes it, headless, for the tests that press its screens:
// either the whole game on a profile folder (a test starts it, plays it through the pointer
// dispatch or the bot, and starts it again on the same folder to see what was kept), or only
// the run or the meta screens over a profile in a memory store, a small hero catalogue and a
// recorded analytics sink, with the test standing in for the rest of the game (the profile
// owner's clock, the level's key, the rewarded video).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Composers.h"
#include "app/GameContext.h"
#include "app/Modes.h"
#include "app/bot/Autoplay.h"
#include "app/ui/UiBuilder.h"
#include "engine/FilePrefsStore.h"
#include "engine/PrefsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundEvent.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/Key.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/services/ADS.h"
#include "game/services/Metrica.h"
#include "game/ui/framework/UIController.h"
#include "sdk/RecordingAnalyticsSink.h"
#include "sdk/RewardedVideoScripted.h"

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

inline game::Skin MakeSkin(game::SkinType type, std::string name, game::CurrencyType currency, int cost) {
    game::Skin s;
    s.skinType = type;
    s.skinName = std::move(name);
    s.skinDeccription = "about " + s.skinName;
    s.currencyType = currency;
    s.skinCost = cost;
    return s;
}

/// Puppet (3 skins: free, 300 soft, 50 hard), Nulk (2 skins, 200 hard), a nameless Thor
/// with one skin (300 hard).
inline std::shared_ptr<game::SkinStorage> ShopCatalogue() {
    using game::CurrencyType;
    using game::SkinType;
    auto skins = std::make_shared<game::SkinStorage>();
    game::Hero puppet;
    puppet.heroType = game::HeroType::Puppet;
    puppet.heroName = "Puppet Pal";
    puppet.heroCosthard = 0;
    puppet.heroSkins = {MakeSkin(SkinType::Alpha, "Pal", CurrencyType::SoftCoin, 0),
                        MakeSkin(SkinType::Beta, "Pal Blue", CurrencyType::SoftCoin, 300),
                        MakeSkin(SkinType::Gamma, "Pal Gold", CurrencyType::HardCoin, 50)};
    game::Hero nulk;
    nulk.heroType = game::HeroType::Nulk;
    nulk.heroName = "Nulk";
    nulk.heroCosthard = 200;
    nulk.heroSkins = {MakeSkin(SkinType::Alpha, "Nulk Green", CurrencyType::SoftCoin, 0),
                      MakeSkin(SkinType::Beta, "Nulk Grey", CurrencyType::SoftCoin, 400)};
    game::Hero thor;
    thor.heroType = game::HeroType::Thor;
    thor.heroName = "";
    thor.heroCosthard = 300;
    thor.heroSkins = {MakeSkin(SkinType::Alpha, "Storm", CurrencyType::SoftCoin, 0)};
    skins->heroes = {puppet, nulk, thor};
    return skins;
}

/// Puppet, Nulk and Thor at 0, 500 and 1000 hard coins, each with one free skin.
inline std::shared_ptr<game::SkinStorage> RunCatalogue() {
    auto skins = std::make_shared<game::SkinStorage>();
    const game::HeroType types[] = {game::HeroType::Puppet, game::HeroType::Nulk, game::HeroType::Thor};
    int price = 0;
    for (game::HeroType t : types) {
        game::Hero h;
        h.heroType = t;
        h.heroName = "Hero " + std::to_string(static_cast<int>(t));
        h.heroIcon = "hero:" + std::to_string(static_cast<int>(t)) + ":1";
        h.heroCosthard = price;
        price += 500;
        game::Skin s;
        s.skinType = game::SkinType::Alpha;
        s.skinName = "First";
        h.heroSkins = {s};
        skins->heroes.push_back(h);
    }
    return skins;
}

/// Only the run or only the meta screens, over a profile in a memory store.
struct Screens {
    enum class Set {
        /// Canvas, panel switcher, top bar and the run's panels, with a scripted rewarded
        /// video that comes up with one video ready; the test fires its callbacks.
        Run,
        /// Shop, reveal, boxes and tasks over a bare canvas; a stand-in for the rewarded
        /// video keeps each request, and the test hands its reward out (or not).
        Meta,
    };
    Set set = Set::Run;
    std::shared_ptr<game::SkinStorage> catalogue;
    /// The profile owner's random source.
    std::uint64_t seed = 3;
    /// The profile owner's clock, as a file time.
    std::int64_t now = 0;
    /// The frame rate of Frames() and Seconds().
    int framesPerSecond = 60;
};

class Game {
public:
    /// Composes nothing: a test fixture composes in its SetUp.
    Game() = default;
    /// The whole game on the folder.
    explicit Game(const fs::path& dir, std::uint64_t seed = 5) { ComposeWhole(dir, seed); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game() { Release(); }

    /// The whole game on the folder; the profile is loaded on the first frame, so a test may
    /// set the profile owner's clock before it. With recordAnalytics the reports go to
    /// `analytics` instead of the folder. A game composed before is let go first.
    void ComposeWhole(const fs::path& dir, std::uint64_t seed = 5, bool recordAnalytics = false) {
        Release();
        step = kDt;
        framesPerSecond = 60;
        app::Options o;
        o.profileDir = dir.string();
        o.seed = seed;
        ctx = app::MakeContext(o, true);
        if (recordAnalytics) {
            analytics = std::make_shared<sdk::RecordingAnalyticsSink>();
            ctx->analytics = analytics;
        }
        app::ComposeGame(*ctx);
    }

    void ComposeScreens(const Screens& s) {
        Release();
        framesPerSecond = s.framesPerSecond;
        step = 1.f / static_cast<float>(framesPerSecond);
        now = s.now;
        analytics = std::make_shared<sdk::RecordingAnalyticsSink>();
        ctx = std::make_unique<app::GameContext>();
        ctx->prefs = std::make_unique<engine::MemoryPrefsStore>();
        ctx->dependencyContainer = std::make_shared<game::DependencyContainer>();
        ctx->gameStorage = std::make_shared<game::GameStorage>();
        ctx->skinStorage = s.catalogue;
        ctx->soundEvent = std::make_shared<game::SoundEvent>();
        if (s.set == Screens::Set::Run) ctx->currentLevel = std::make_shared<game::CurrentLevel>();
        ctx->playerStorage = std::make_shared<game::PlayerStorage>();
        game::PlayerStorage& store = *ctx->playerStorage;
        store.dependencyContainer = ctx->dependencyContainer.get();
        store.gameStorageSO = ctx->gameStorage.get();
        store.skinStorageSO = ctx->skinStorage.get();
        store.prefs = ctx->prefs.get();
        store.utcNow = [this] { return now; };
        store.random.Seed(s.seed);
        store.LoadPlayer("");

        if (s.set == Screens::Set::Run) {
            ads = std::make_shared<sdk::ScriptedRewardedVideo>();
            ctx->ads = ads;
            auto* services = ctx->scene.CreateGameObject("Metrica");
            services->SetActive(false);
            services->AddComponent<game::Metrica>()->analyticsSink = analytics;
            services->SetActive(true);
            app::ComposeRunScreens(*ctx);
            Frames(1);
            ads->FireInitialized();
            ads->FireLoaded();
            return;
        }
        ctx->canvas = app::ui::Canvas(ctx->scene, "ScreenCanvas");
        auto* services = ctx->scene.CreateGameObject("Services");
        services->SetActive(false);
        services->AddComponent<game::Metrica>()->analyticsSink = analytics;
        services->AddComponent<game::UIController>();
        services->SetActive(true);
        game::ADS::ShowRewardedAction.Subscribe(this, 1, [this](game::PlacementType p, std::function<void()> cb) {
            placements.push_back(p);
            pendingReward = std::move(cb);
        });
        standIn = true;
        app::ComposeMetaScreens(*ctx);
        ctx->scene.Step(0.02f);
    }

    /// Lets the game go: the bot first, then the scene.
    void Release() {
        if (standIn) game::ADS::ShowRewardedAction.Unsubscribe(this, 1);
        standIn = false;
        placements.clear();
        pendingReward = nullptr;
        bot.reset();
        ctx.reset();
        ads.reset();
        analytics.reset();
    }

    /// Lets layouts, tweens and the run go on, one frame of the composition's rate at a time.
    void Frames(int n = 1) { Frames(n, step); }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) ctx->scene.Step(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * static_cast<float>(framesPerSecond)) + 1); }

    engine::GameObject* Find(const std::string& root, const std::string& name) const {
        return app::ui::FindChild(ctx->scene.Find(root), name);
    }
    /// An element of the screen canvas.
    engine::GameObject* Find(const std::string& name) const { return app::ui::FindChild(ctx->canvas, name); }
    bool Shown(const std::string& root, const std::string& name) const { return Up(Find(root, name)); }
    bool Shown(const std::string& name) const { return Up(Find(name)); }
    std::string TextOf(const std::string& root, const std::string& name) const {
        auto* go = Find(root, name);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    /// Waits up to `seconds` for an element to be shown.
    bool WaitShown(const std::string& root, const std::string& name, float seconds = 10.f) {
        for (int i = 0; i < static_cast<int>(seconds / step) && !Shown(root, name); ++i) Frames(1);
        return Shown(root, name);
    }
    glm::vec2 Centre(const std::string& root, const std::string& name) const {
        return app::ui::RectOf(Find(root, name))->worldRect().center();
    }
    /// A finger down and up at the element's centre, whatever is over it.
    void Press(const std::string& root, const std::string& name) {
        ctx->input.Tap(Centre(root, name));
        Frames(1);
    }
    /// The element is shown and is what a finger at its centre would touch first.
    bool Reachable(engine::GameObject* go) const { return Up(go) && Reason(go).empty(); }
    /// Presses an element as a finger would, through the pointer dispatch; fails the test
    /// (and presses nothing) when the element is missing, hidden or covered.
    bool Tap(engine::GameObject* go) {
        if (!go) {
            ADD_FAILURE() << "no such element to press";
            return false;
        }
        if (!go->activeInHierarchy()) {
            ADD_FAILURE() << go->name << " is hidden";
            return false;
        }
        if (const std::string covered = Reason(go); !covered.empty()) {
            ADD_FAILURE() << go->name << covered;
            return false;
        }
        ctx->input.Tap(app::ui::RectOf(go)->worldRect().center());
        Frames(1);
        return true;
    }
    bool Tap(const std::string& root, const std::string& name) {
        auto* go = Find(root, name);
        if (!go) ADD_FAILURE() << root << " has no " << name;
        return go && Tap(go);
    }
    bool Tap(const std::string& name) {
        auto* go = Find(name);
        if (!go) ADD_FAILURE() << "the screen canvas has no " << name;
        return go && Tap(go);
    }
    void ShowAlone(game::UIPanelType t) {
        game::UIController::ShowUIPanelAloneAction.Raise(t);
        Frames(1);
    }
    /// Gives the current level a key (collected or not).
    void GiveKey(bool collected) {
        auto* go = ctx->scene.CreateGameObject("Key");
        auto* key = go->AddComponent<game::Key>();
        ctx->currentLevel->key = key;
        if (collected) go->SetActive(false);
    }
    /// The recorded reports of that name (and result, when given).
    int Reports(const std::string& name, const std::string& result = "") const {
        int n = 0;
        for (const auto& e : analytics->events)
            if (e.name == name && (result.empty() || sdk::RecordingAnalyticsSink::Param(e, "result") == result)) ++n;
        return n;
    }
    /// The profile as the store holds it now.
    std::string Stored() const { return ctx->prefs->GetString("_playerSave"); }

    /// The bot, made by the test or by PlayToResult(win), plays until a run has ended on
    /// the result panel.
    bool PlayToResult() {
        bool ran = false;
        for (int i = 0; i < 60 * 300; ++i) {
            Frames(1);
            ran = ran || bot->driver().inRun();
            if (ran && !bot->driver().inRun() && Shown("ResultPanel", "ResultPanelContainer")) return true;
        }
        return false;
    }
    /// A bot plays one run and stays on its result.
    bool PlayToResult(bool win) {
        bot = std::make_unique<app::bot::Autoplay>(*ctx, app::bot::Autoplay::Settings{5, win ? 0.f : 1.f, false});
        bot->driver().resultPause = 1e9f;  // never leaves the result by itself
        return PlayToResult();
    }
    game::Player& player() const { return ctx->playerStorage->ConcretePlayer(); }

    std::unique_ptr<app::GameContext> ctx;
    std::unique_ptr<app::bot::Autoplay> bot;
    /// The profile owner's clock of the screens alone.
    std::int64_t now = 0;
    /// The reports, when recorded.
    std::shared_ptr<sdk::RecordingAnalyticsSink> analytics;
    /// The run screens' rewarded video.
    std::shared_ptr<sdk::ScriptedRewardedVideo> ads;
    /// The meta screens' rewarded-video requests and the reward of the last one.
    std::vector<game::PlacementType> placements;
    std::function<void()> pendingReward;

private:
    static bool Up(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
    /// Why a finger at the element's centre would not touch it; empty when it would.
    std::string Reason(engine::GameObject* go) const {
        engine::GameObject* hit = ctx->input.Raycast(app::ui::RectOf(go)->worldRect().center());
        for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == go) return "";
        return " is covered by " + (hit ? hit->name : std::string("nothing"));
    }

    float step = kDt;
    int framesPerSecond = 60;
    bool standIn = false;
};

/// A test on a composed game: its SetUp composes, its TearDown lets the game go.
class Test : public ::testing::Test, public Game {
protected:
    void TearDown() override { Release(); }
};

/// The run screens over RunCatalogue().
class RunScreens : public Test {
protected:
    void SetUp() override { ComposeScreens({Screens::Set::Run, RunCatalogue(), 3, 133'000'000'000'000'000LL, 60}); }
};

/// The meta screens over Catalogue(), at 20 frames a second, the clock at 2026-01-01.
class MetaScreens : public Test {
protected:
    void SetUp() override {
        ComposeScreens({Screens::Set::Meta, Catalogue(), 7,
                        game::JsonDateTime::UnixEpochTicks + 1767225600LL * game::JsonDateTime::TicksPerSecond, 20});
    }
    /// The hero catalogue the screens are made with.
    virtual std::shared_ptr<game::SkinStorage> Catalogue() const { return ShopCatalogue(); }
};

}  // namespace composed
