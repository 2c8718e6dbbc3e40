#pragma once
// A scene with the meta screens as the game composes them, a small hero catalogue, a
// profile in a memory store, a panel switcher, a recorded analytics sink and a stand-in for
// the rewarded-video service whose reward the test hands out (or not).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Composers.h"
#include "app/GameContext.h"
#include "app/ui/UiBuilder.h"
#include "engine/PrefsStore.h"
#include "game/audio/SoundEvent.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/services/ADS.h"
#include "game/services/Metrica.h"
#include "game/ui/framework/UIController.h"
#include "sdk/RecordingAnalyticsSink.h"

namespace metatest {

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
inline std::shared_ptr<game::SkinStorage> SmallCatalogue() {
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

class MetaScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = std::make_unique<app::GameContext>();
        ctx->prefs = std::make_unique<engine::MemoryPrefsStore>();
        ctx->dependencyContainer = std::make_shared<game::DependencyContainer>();
        ctx->gameStorage = std::make_shared<game::GameStorage>();
        ctx->skinStorage = Catalogue();
        ctx->soundEvent = std::make_shared<game::SoundEvent>();
        ctx->playerStorage = std::make_shared<game::PlayerStorage>();
        ConfigureStorage();
        ctx->playerStorage->LoadPlayer("");
        ctx->canvas = app::ui::Canvas(ctx->scene, "ScreenCanvas");

        auto* services = ctx->scene.CreateGameObject("Services");
        services->SetActive(false);
        metrica = services->AddComponent<game::Metrica>();
        metrica->analyticsSink = analytics;
        services->AddComponent<game::UIController>();
        services->SetActive(true);

        // The rewarded-video service: keeps the request; the test decides whether it pays.
        game::ADS::ShowRewardedAction.Subscribe(this, 1, [this](game::PlacementType p, std::function<void()> cb) {
            placements.push_back(p);
            pendingReward = std::move(cb);
        });
        app::ComposeMetaScreens(*ctx);
        ctx->scene.Step(0.02f);
    }

    void TearDown() override {
        game::ADS::ShowRewardedAction.Unsubscribe(this, 1);
        ctx.reset();
    }

    /// The hero catalogue the screens are made with.
    virtual std::shared_ptr<game::SkinStorage> Catalogue() const { return SmallCatalogue(); }

    void ConfigureStorage() {
        game::PlayerStorage& s = *ctx->playerStorage;
        s.dependencyContainer = ctx->dependencyContainer.get();
        s.gameStorageSO = ctx->gameStorage.get();
        s.skinStorageSO = ctx->skinStorage.get();
        s.prefs = ctx->prefs.get();
        s.utcNow = [this] { return now; };
        s.random.Seed(7);
    }

    game::Player& player() { return ctx->playerStorage->ConcretePlayer(); }
    engine::GameObject* Find(const std::string& name) const { return app::ui::FindChild(ctx->canvas, name); }
    bool Shown(const std::string& name) const {
        auto* go = Find(name);
        return go && go->activeInHierarchy();
    }
    /// Lets layouts and tweens run.
    void Frames(int n = 1, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) ctx->scene.Step(dt);
    }
    /// Presses an element as a finger would: through the input dispatch.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name << " is hidden";
        ctx->input.TapElement(*app::ui::RectOf(go));
        Frames();
    }
    void Tap(const std::string& name) { Tap(Find(name)); }
    void Open(game::UIPanelType type) {
        game::UIController::ShowUIPanelAloneAction.Raise(type);
        Frames();
    }
    int Reports(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics->events)
            if (e.name == name) ++n;
        return n;
    }
    /// The profile as the store holds it now.
    std::string Stored() const { return ctx->prefs->GetString("_playerSave"); }

    std::unique_ptr<app::GameContext> ctx;
    /// The profile owner's clock: 2026-01-01 as a file time.
    std::int64_t now = game::JsonDateTime::UnixEpochTicks + 1767225600LL * game::JsonDateTime::TicksPerSecond;
    std::shared_ptr<sdk::RecordingAnalyticsSink> analytics = std::make_shared<sdk::RecordingAnalyticsSink>();
    game::Metrica* metrica = nullptr;
    std::vector<game::PlacementType> placements;
    std::function<void()> pendingReward;
};

}  // namespace metatest
