// Back on the menu after any run, or after the shop's reveal, the game camera frames the hero
// as it does at the first start, and the game manager's handlers still lead the hub's lists.
// The whole game is composed headless and played by the bot; the tests press the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/bot/Autoplay.h"
#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/Observer.h"
#include "game/player/CameraGuide.h"
#include "game/player/PathFollower.h"
#include "sdk/RewardedVideoHouse.h"
#include "support/ComposedGame.h"
#include "support/EventRecorder.h"

namespace {

namespace fs = std::filesystem;
using game::Observer;

enum class After { Win, Loss, Skip };

struct Case {
    const char* name;
    After after;
    float missRate;                   // the bot's: 0 wins the traps, 1 loses on the first one
    std::vector<std::string> events;  // the hub's traffic from the start to the menu
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The hero's feet and body centre as the game camera sees them.
struct Seen {
    glm::vec3 feet, body;
};

// The whole game composed on a profile of its own.
class ComposedGame : public composed::Test {
protected:
    void Compose(const std::string& tag) {
        dir = composed::FreshDir("menuview-" + tag);
        // Level 3 of the first world has traps to lose on; no rate-us prompt over the result.
        game::Player p;
        p.playerCurrentLevel = 3;
        p.isRateUs = true;
        composed::WriteProfile(dir, p);
        ComposeWhole(dir, 5);
        for (const Named& e : HubEvents()) rec.Watch(*e.event, e.name);
    }
    void TearDown() override {
        Release();
        fs::remove_all(dir);
    }

    struct Named {
        engine::Event<>* event;
        const char* name;
    };
    static std::vector<Named> HubEvents() {
        return {{&Observer::PrepareLvl, "PrepareLvl"}, {&Observer::StartLvl, "StartLvl"},
                {&Observer::GameWin, "GameWin"},       {&Observer::GameLost, "GameLost"},
                {&Observer::SkipLevel, "SkipLevel"},   {&Observer::GamePreview, "GamePreview"}};
    }

    /// Presses a button once it is shown (revealed buttons come up after a few seconds).
    bool TapWhenShown(const char* root, const char* name) { return WaitShown(root, name) && Tap(root, name); }
    bool MenuUp() {
        for (int i = 0; i < 60 * 5 && !Shown("MainPanel", "MainPanelContainer"); ++i) Frames(1);
        return Shown("MainPanel", "MainPanelContainer");
    }
    /// A drag to the right on the element through the pointer dispatch: 30 drag events, one
    /// turn each; returns the hero's turn about the vertical in degrees.
    float DragRight(const char* root, const char* area) {
        const engine::Transform& hero = ctx->dependencyContainer->PathFollower->transform();
        const float yaw = engine::Transform::EulerYaw(hero.rotation());
        const glm::vec2 at = Centre(root, area);
        ctx->input.PointerDown(at);
        for (int i = 1; i <= 30; ++i) ctx->input.PointerMove(at + glm::vec2(10.f * static_cast<float>(i), 0.f));
        ctx->input.PointerUp(at + glm::vec2(300.f, 0.f));
        return std::remainder(engine::Transform::EulerYaw(hero.rotation()) - yaw, 360.f);
    }
    Seen HeroSeen() const {
        game::DependencyContainer& c = *ctx->dependencyContainer;
        const engine::Camera* cam = c.CameraGuide->MyCamera();
        const game::PathFollower* hero = c.PathFollower.Get();
        return Seen{cam->WorldToViewportPoint(hero->transform().position()),
                    cam->WorldToViewportPoint(hero->CameraLookDirection()->position())};
    }
    void ExpectManagerFirst(const char* when) {
        SCOPED_TRACE(when);
        const void* manager = ctx->dependencyContainer->GameManager.Get();
        ASSERT_NE(manager, nullptr);
        for (const Named& e : HubEvents()) {
            if (e.event == &Observer::GamePreview) continue;  // the manager does not handle it
            const auto owners = e.event->Owners();
            ASSERT_FALSE(owners.empty()) << e.name;
            EXPECT_EQ(owners.front(), manager) << e.name;
            EXPECT_EQ(std::count(owners.begin(), owners.end(), manager), 1) << e.name;
        }
    }

    fs::path dir;
    testing_support::EventRecorder rec;
};

class MenuView : public ComposedGame, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override { Compose(GetParam().name); }
};

void ExpectInView(const glm::vec3& v, const char* what) {
    EXPECT_GT(v.z, 0.f) << what << " behind the camera";
    EXPECT_GT(v.x, 0.f) << what;
    EXPECT_LT(v.x, 1.f) << what;
    EXPECT_GT(v.y, 0.f) << what;
    EXPECT_LT(v.y, 1.f) << what;
}

TEST_P(MenuView, TheHeroIsFramedBackOnTheMenu) {
    const Case& c = GetParam();
    bot = std::make_unique<app::bot::Autoplay>(*ctx, app::bot::Autoplay::Settings{5, c.missRate, false});
    bot->driver().resultPause = 1e9f;  // the test leaves the result itself
    ASSERT_TRUE(MenuUp());
    ExpectManagerFirst("at the start");
    // The first start's framing, which the menu keeps after every run.
    const Seen first = HeroSeen();
    ExpectInView(first.feet, "feet at the start");
    ExpectInView(first.body, "body at the start");
    ASSERT_LT(DragRight("MainPanel", "HeroDragArea"), -20.f) << "the hero is turned before the run";

    ASSERT_TRUE(PlayToResult());
    if (c.after == After::Skip) {
        // The loss panel's skip: a video, then the next level starts at once.
        ASSERT_TRUE(TapWhenShown("ResultPanel", "SkipLevelButton"));
        ASSERT_NE(dynamic_cast<sdk::HouseRewardedVideo*>(ctx->ads.get()), nullptr);
        ASSERT_TRUE(PlayToResult()) << "no run after the skip";
    }
    ASSERT_TRUE(TapWhenShown("ResultPanel", "BackButton"));
    bot->Stop();
    ASSERT_TRUE(MenuUp());
    Frames(2);

    EXPECT_EQ(rec.log, c.events);
    ExpectManagerFirst("back on the menu");

    const Seen now = HeroSeen();
    ExpectInView(now.feet, "feet");
    ExpectInView(now.body, "body");
    // Framed as at the first start, wherever the run left the hero and however it was turned.
    EXPECT_NEAR(glm::distance(now.feet, first.feet), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(now.body, first.body), 0.f, 1e-3f);
    EXPECT_TRUE(ctx->dependencyContainer->CameraGuide->InMenuView());
}

// The hero's heading as the game camera sees it: the turn about the vertical from the
// camera's forward to the model's, in degrees.
float HeadingSeen(const app::GameContext& ctx) {
    const game::DependencyContainer& c = *ctx.dependencyContainer;
    const glm::vec3 cam = c.CameraGuide->MyCamera()->transform().forward();
    const glm::vec3 hero = c.PathFollower->SkinContainer()->forward();
    return glm::degrees(std::atan2(hero.x, hero.z) - std::atan2(cam.x, cam.z));
}

// How far the hero's model turns from facing the camera, in degrees about the vertical.
float TurnFromCamera(const app::GameContext& ctx) {
    const game::DependencyContainer& c = *ctx.dependencyContainer;
    const engine::Transform* model = c.PathFollower->SkinContainer();
    const glm::vec3 forward = model->rotation() * glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 toCamera = c.CameraGuide->MyCamera()->transform().position() - model->position();
    const float a = std::atan2(forward.x, forward.z) - std::atan2(toCamera.x, toCamera.z);
    return std::fabs(std::remainder(glm::degrees(a), 360.f));
}

class MenuAfterShop : public ComposedGame {
protected:
    void SetUp() override { Compose("shop"); }
};

// The reveal puts other heroes on stage and turns them; back on the menu the chosen hero
// faces the camera as it did before, and the next run it runs along the road.
TEST_F(MenuAfterShop, TheHeroFacesTheCameraAgainAfterTheRevealAndRunsAlongTheRoad) {
    bot = std::make_unique<app::bot::Autoplay>(*ctx, app::bot::Autoplay::Settings{5, 0.f, false});
    bot->driver().onMenu = [] { return true; };  // the bot clears the overlays, never plays
    ASSERT_TRUE(MenuUp());
    Frames(30);
    bot->Stop();
    const float before = TurnFromCamera(*ctx);
    EXPECT_LT(before, 20.f) << "the hero should face the menu camera";
    const Seen first = HeroSeen();

    ASSERT_TRUE(TapWhenShown("MainPanel", "ShopButton"));
    engine::GameObject* card = nullptr;
    for (const auto& o : ctx->scene.objects())
        if (o->name == "ShopItem" && o->activeInHierarchy()) card = o.get();  // the last for sale
    ASSERT_NE(card, nullptr);
    ctx->input.TapElement(*card->GetComponent<engine::RectTransform>());
    Frames(2);
    ASSERT_TRUE(Shown("ShopPanel", "SkinPreview"));
    const glm::vec2 at = Find("ShopPanel", "DragArea")->GetComponent<engine::RectTransform>()->worldRect().center();
    ctx->input.PointerDown(at);
    for (int i = 1; i <= 40; ++i) ctx->input.PointerMove(at + glm::vec2(20.f * static_cast<float>(i), 0.f));
    ctx->input.PointerUp(at + glm::vec2(800.f, 0.f));
    EXPECT_GT(std::fabs(TurnFromCamera(*ctx) - before), 20.f) << "the drag should turn the hero on stage";
    ASSERT_TRUE(TapWhenShown("ShopPanel", "CloseShopButton"));
    ASSERT_TRUE(TapWhenShown("ShopPanel", "CloseShopButton"));
    ASSERT_TRUE(MenuUp());
    Frames(2);
    EXPECT_NEAR(TurnFromCamera(*ctx), before, 0.5f);
    EXPECT_NEAR(glm::distance(HeroSeen().body, first.body), 0.f, 1e-3f);

    ASSERT_TRUE(TapWhenShown("MainPanel", "TapToPlayButton"));
    Frames(60);
    const game::PathFollower& hero = *ctx->dependencyContainer->PathFollower;
    ASSERT_GT(hero.DistanceTravelled(), 0.f);
    const glm::vec3 road = hero.transform().rotation() * glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 facing = hero.SkinContainer()->rotation() * glm::vec3(0.f, 0.f, 1.f);
    EXPECT_GT(glm::dot(road, facing), 0.999f) << "the hero runs turned away from the road";
}

struct Stage {
    const char* name;
    bool shop;  // the shop's preview of a hero for sale, else the menu
};

void PrintTo(const Stage& s, std::ostream* os) { *os << s.name; }

class StageDrag : public ComposedGame, public ::testing::WithParamInterface<Stage> {
protected:
    void SetUp() override { Compose(std::string("drag-") + GetParam().name); }
};

// A sideways drag turns the hero as the player sees it, and it stays turned while the frames
// go on: the camera stands still and does not circle with the hero.
TEST_P(StageDrag, ASidewaysDragTurnsTheHeroAsTheCameraSeesIt) {
    bot = std::make_unique<app::bot::Autoplay>(*ctx, app::bot::Autoplay::Settings{5, 0.f, false});
    bot->driver().onMenu = [] { return true; };  // the bot clears the overlays, never plays
    ASSERT_TRUE(MenuUp());
    Frames(30);
    bot->Stop();
    const char* root = "MainPanel";
    const char* area = "HeroDragArea";
    if (GetParam().shop) {
        ASSERT_TRUE(TapWhenShown("MainPanel", "ShopButton"));
        engine::GameObject* card = nullptr;
        for (const auto& o : ctx->scene.objects())
            if (o->name == "ShopItem" && o->activeInHierarchy()) card = o.get();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(Tap(card));
        Frames(2);
        ASSERT_TRUE(Shown("ShopPanel", "SkinPreview"));
        root = "ShopPanel";
        area = "DragArea";
    }
    const float seen = HeadingSeen(*ctx);
    const Seen framed = HeroSeen();
    const float turned = DragRight(root, area);
    ASSERT_LT(turned, -20.f) << "a drag to the right turns the hero to its left";

    int done = 0;
    for (int frames : {1, 3, 60}) {
        Frames(frames - done);
        done = frames;
        SCOPED_TRACE(testing::Message() << "after " << frames << " frames");
        EXPECT_NEAR(std::remainder(HeadingSeen(*ctx) - seen, 360.f), turned, 0.1f)
            << "the camera should see the hero turned as far as it turned";
        const Seen now = HeroSeen();
        EXPECT_NEAR(glm::distance(now.feet, framed.feet), 0.f, 1e-3f) << "the hero should stay where it stood";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageDrag, ::testing::Values(Stage{"Menu", false}, Stage{"Shop", true}),
                         [](const ::testing::TestParamInfo<Stage>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuView,
    ::testing::Values(Case{"Win", After::Win, 0.f, {"PrepareLvl", "StartLvl", "GameWin", "GamePreview"}},
                      Case{"Loss", After::Loss, 1.f, {"PrepareLvl", "StartLvl", "GameLost", "GamePreview"}},
                      // The level after the skip (level 4) is lost as well.
                      Case{"Skip",
                           After::Skip,
                           1.f,
                           {"PrepareLvl", "StartLvl", "GameLost", "SkipLevel", "PrepareLvl", "StartLvl", "GameLost",
                            "GamePreview"}}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
