/*
 * Builds a fresh game context for each test and gives helpers to press, step and read it. The
 * player is loaded from an empty store, the run screens are composed over it, and one video is
 * then made ready. The helpers find elements by panel and name, and those that act also step the
 * scene, so a check placed after them sees the result. Time and random draws are fixed, and a test
 * moves the clock by writing to it.
 */
#pragma once
// The run screens as the game composes them, over a profile in a memory store, a small hero
// catalogue, a recorded analytics sink and a scripted rewarded-video service whose callbacks
// the test fires. Buttons are pressed through the scene's input dispatch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Composers.h"
#include "app/GameContext.h"
#include "app/ui/UiBuilder.h"
#include "engine/PrefsStore.h"
#include "game/audio/SoundEvent.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/Key.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/services/Metrica.h"
#include "game/ui/framework/UIController.h"
#include "sdk/RecordingAnalyticsSink.h"
#include "sdk/RewardedVideoScripted.h"

namespace runtest {

// Three heroes priced 0, 500 and 1000 hard coins in list order, each with a single Alpha skin, so
// 500 is the lowest price above zero.
inline std::shared_ptr<game::SkinStorage> Catalogue() {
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

class RunScreens : public ::testing::Test {
protected:
    // The order matters: the player storage gets its clock, seed and stores before it loads, and
    // the screens are composed only after the player, the video service and the analytics exist.
    void SetUp() override {
        ctx = std::make_unique<app::GameContext>();
        ctx->prefs = std::make_unique<engine::MemoryPrefsStore>();
        ctx->dependencyContainer = std::make_shared<game::DependencyContainer>();
        ctx->gameStorage = std::make_shared<game::GameStorage>();
        ctx->skinStorage = Catalogue();
        ctx->soundEvent = std::make_shared<game::SoundEvent>();
        ctx->currentLevel = std::make_shared<game::CurrentLevel>();
        ctx->playerStorage = std::make_shared<game::PlayerStorage>();
        game::PlayerStorage& s = *ctx->playerStorage;
        s.dependencyContainer = ctx->dependencyContainer.get();
        s.gameStorageSO = ctx->gameStorage.get();
        s.skinStorageSO = ctx->skinStorage.get();
        s.prefs = ctx->prefs.get();
        // Reads the member on each call and does not copy it, so a test that adds to the clock is
        // seen at once.
        s.utcNow = [this] { return now; };
        // Seeded before the load, so draws made while loading repeat from run to run as well.
        s.random.Seed(3);
        s.LoadPlayer("");
        ads = std::make_shared<sdk::ScriptedRewardedVideo>();
        // The context and the test share one object: the game asks it for videos and the test
        // fires its callbacks.
        ctx->ads = ads;

        auto* services = ctx->scene.CreateGameObject("Metrica");
        // Inactive until the sink is attached, so the service does not become active without a
        // place to report to.
        services->SetActive(false);
        services->AddComponent<game::Metrica>()->analyticsSink = analytics;
        services->SetActive(true);
        app::ComposeRunScreens(*ctx);
        Frames(1);
        // The SDK comes up with one video ready.
        ads->FireInitialized();
        ads->FireLoaded();
    }

    // Drops the context while the fixture's other members still exist; the storage's clock reads
    // one of them through this.
    void TearDown() override { ctx.reset(); }

    game::Player& player() { return ctx->playerStorage->ConcretePlayer(); }
    engine::GameObject* Find(const std::string& root, const std::string& name) const {
        return app::ui::FindChild(ctx->scene.Find(root), name);
    }
    // A missing element counts as not shown, and so does one with an inactive parent.
    bool Shown(const std::string& root, const std::string& name) const {
        auto* go = Find(root, name);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& root, const std::string& name) const {
        auto* go = Find(root, name);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        // The marker keeps a missing element or text component apart from a text that is really
        // empty.
        return t ? t->text : "<none>";
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) ctx->scene.Step(dt);
    }
    // The cast drops any fraction of a frame, and the extra frame makes up for it: 1.5 s runs 91
    // frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f) + 1); }
    /// Presses an element as a finger would; fails when it is hidden or covered.
    void Tap(const std::string& root, const std::string& name) {
        engine::GameObject* go = Find(root, name);
        // A failed assert leaves only this helper and not the test that called it, which goes on
        // with its next line.
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name << " is hidden";
        auto* rt = app::ui::RectOf(go);
        const glm::vec2 at = rt->worldRect().center();
        engine::GameObject* hit = ctx->input.Raycast(at);
        bool onIt = false;
        // The ray may hit a label or icon inside the button, so the walk goes up through the
        // parents until it meets the element asked for.
        for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            onIt = onIt || t->gameObject() == go;
        ASSERT_TRUE(onIt) << name << " is covered by " << (hit ? hit->name : "nothing");
        ctx->input.Tap(at);
        // One frame, so that what the press changed is in place when the caller looks.
        Frames(1);
    }
    void ShowAlone(game::UIPanelType t) {
        game::UIController::ShowUIPanelAloneAction.Raise(t);
        Frames(1);
    }
    /// Gives the current level a key (collected or not).
    void GiveKey(bool collected) {
        auto* go = ctx->scene.CreateGameObject("Key");
        auto* key = go->AddComponent<game::Key>();
        // A second call points the level at the new key; the earlier object stays in the scene.
        ctx->currentLevel->key = key;
        // A picked key is told by its object being inactive.
        if (collected) go->SetActive(false);
    }
    // An empty result matches events of that name whatever their result is.
    int Reports(const std::string& name, const std::string& result = "") const {
        int n = 0;
        for (const auto& e : analytics->events)
            if (e.name == name && (result.empty() || sdk::RecordingAnalyticsSink::Param(e, "result") == result)) ++n;
        return n;
    }

    std::unique_ptr<app::GameContext> ctx;
    std::shared_ptr<sdk::ScriptedRewardedVideo> ads;
    std::shared_ptr<sdk::RecordingAnalyticsSink> analytics = std::make_shared<sdk::RecordingAnalyticsSink>();
    // Stands still unless a test adds to it, so waiting times can be crossed exactly.
    std::int64_t now = 133'000'000'000'000'000LL;
};

}  // namespace runtest
