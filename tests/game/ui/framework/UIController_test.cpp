/*
 * Checks how the panel switcher turns "alone" and "along" requests into Show and Hide calls. Each
 * LogPanel enters the static UIController::InterfacePanels on Awake and leaves it on destruction,
 * and the fixture's panels write to one shared log. The tests raise an action and then read the
 * order of the log or the shown flags. Log entries carry the panel type as a number: 1 is
 * LevelResult, 3 is RateUs and 6 is Main.
 */
#include "game/ui/framework/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace {

// A panel that logs what the switcher asks of it.
class LogPanel : public engine::Component, public game::IInterfacePanel {
public:
    game::UIPanelType type = game::UIPanelType::None;
    // Borrowed from the fixture. Show and Hide use it without a null check, so it must be set
    // before the switcher can reach the panel.
    std::vector<std::string>* log = nullptr;
    bool shown = false;
    game::UIPanelType UIPanelType() const override { return type; }
    void Init() override { game::UIController::InterfacePanels.push_back(this); }
    void Show() override {
        shown = true;
        log->push_back("show " + std::to_string(static_cast<int>(type)));
    }
    void Hide() override {
        shown = false;
        log->push_back("hide " + std::to_string(static_cast<int>(type)));
    }
    void Awake() override { Init(); }
    // The static list holds raw pointers, so a panel has to take itself out before its memory
    // goes.
    void OnDestroy() override { game::UIController::Unregister(this); }
};

class Switcher : public ::testing::Test {
protected:
    // Awake registers the panel on activation, so type and log are filled in while the object is
    // still inactive. The order of the Add calls therefore becomes the registration order.
    LogPanel* Add(game::UIPanelType t) {
        auto* go = scene.CreateGameObject("panel");
        go->SetActive(false);
        auto* p = go->AddComponent<LogPanel>();
        p->type = t;
        p->log = &log;
        go->SetActive(true);
        return p;
    }
    void SetUp() override {
        scene.CreateGameObject("switcher")->AddComponent<game::UIController>();
        result = Add(game::UIPanelType::LevelResult);
        rate = Add(game::UIPanelType::RateUs);
        main = Add(game::UIPanelType::Main);
        log.clear();
    }
    // The panel list is static and outlives the fixture. Shutdown runs each panel's OnDestroy, so
    // the next test does not inherit these pointers.
    void TearDown() override { scene.Shutdown(); }

    engine::Scene scene;
    std::vector<std::string> log;
    LogPanel* result = nullptr;
    LogPanel* rate = nullptr;
    LogPanel* main = nullptr;
};

TEST_F(Switcher, AloneShowsFirstThenHidesTheOthersInRegistrationOrder) {
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::LevelResult);
    game::UIController::ShowUIPanelAlongAction.Raise(game::UIPanelType::RateUs);
    EXPECT_TRUE(result->shown);
    EXPECT_TRUE(rate->shown) << "along leaves the result under it";
    log.clear();
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    EXPECT_EQ(log, (std::vector<std::string>{"show 6", "hide 1", "hide 3"}));
    EXPECT_FALSE(result->shown);
    EXPECT_FALSE(rate->shown);
}

TEST_F(Switcher, NoneHidesEverythingAlongWithNoPanelChangesNothing) {
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    log.clear();
    game::UIController::ShowUIPanelAlongAction.Raise(game::UIPanelType::Shop);
    EXPECT_TRUE(log.empty());
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::None);
    // Hide goes to all three panels although only Main was shown, so a panel must accept Hide
    // while it is already hidden.
    EXPECT_EQ(log, (std::vector<std::string>{"hide 1", "hide 3", "hide 6"}));
}

TEST_F(Switcher, ShowingTheShownPanelRefreshesIt) {
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    log.clear();
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    // A request for the visible panel must call Show again instead of returning early; that
    // repeated call is what refreshes it.
    EXPECT_EQ(log.front(), "show 6");
    EXPECT_TRUE(main->shown);
}

TEST_F(Switcher, OnlyTheFirstOfTwoSameTypedPanelsIsShownAndNeitherIsHidden) {
    LogPanel* second = Add(game::UIPanelType::Main);
    log.clear();
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
    EXPECT_TRUE(main->shown);
    EXPECT_FALSE(second->shown);
    // The hide pass skips panels by type, not by identity, so the second Main panel receives
    // neither Show nor Hide.
    EXPECT_EQ(std::count(log.begin(), log.end(), "hide 6"), 0);
}

TEST_F(Switcher, DestroyedPanelsLeaveTheRegistry) {
    const std::size_t before = game::UIController::InterfacePanels.size();
    scene.Destroy(rate->gameObject());
    // The step gives the requested destruction its chance to run OnDestroy before the list is
    // measured.
    scene.Step(0.f);
    EXPECT_EQ(game::UIController::InterfacePanels.size(), before - 1);
    game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);  // must not touch it
    EXPECT_TRUE(main->shown);
}

}  // namespace
