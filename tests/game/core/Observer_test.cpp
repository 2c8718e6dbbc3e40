/*
 * Checks the start-up order of the static events and the game state they drive. Components
 * subscribe when enabled, while hub reactions subscribe only when RunGame is raised in the first
 * scene step, so component handlers run first in whatever order the objects were created. The
 * events outlive any one scene, so each fixture has to shut its scene down to leave them empty for
 * the next test.
 */
#include "game/core/Observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "support/EventRecorder.h"

namespace {

// Handlers append here in the order they are called. It is shared by the whole file, so a test
// that reads it must clear it first.
std::vector<std::string> gOrder;

// Stands in for the in-game display: subscribes when enabled.
struct FuryBarStandIn : engine::Component {
    void OnEnable() override {
        game::Observer::DestroyabelWallDestroyed.Subscribe(this, &FuryBarStandIn::SetFuryAmount);
    }
    void OnDisable() override {
        game::Observer::DestroyabelWallDestroyed.Unsubscribe(this, &FuryBarStandIn::SetFuryAmount);
    }
    void SetFuryAmount() { gOrder.push_back("bar"); }
};

// Stands in for a hub reaction: subscribed on RunGame, as the hub's own handlers are.
struct HubReactionStandIn : engine::Component {
    int runGames = 0;
    // Only RunGame is subscribed here. Attaching AddFury already in Awake would make its place
    // depend on creation order.
    void Awake() override { game::GameManager::RunGame.Subscribe(this, &HubReactionStandIn::Init); }
    void Init() {
        ++runGames;
        game::Observer::DestroyabelWallDestroyed.Subscribe(this, &HubReactionStandIn::AddFury);
    }
    void AddFury() { gOrder.push_back("AddFury"); }
};

// The destructor shuts the scene down before any member is destroyed, so `container` is still
// alive while components detach.
struct SceneFixture {
    engine::Scene scene;
    game::DependencyContainer container;
    HubReactionStandIn* hub = nullptr;
    game::GameManager* manager = nullptr;

    // Builds the same three components in the order given by `order`.
    explicit SceneFixture(const std::string& order) {
        // One object per letter: m is the GameManager, h the hub reaction, b the bar and o the
        // Observer. A letter left out leaves its pointer null.
        for (char c : order) {
            auto* go = scene.CreateGameObject(std::string(1, c));
            if (c == 'm') {
                // Inactive while the container is assigned, so the component has it when it wakes.
                go->SetActive(false);
                manager = go->AddComponent<game::GameManager>();
                manager->dependencyContainer = &container;
                go->SetActive(true);
            } else if (c == 'h') {
                hub = go->AddComponent<HubReactionStandIn>();
            } else if (c == 'b') {
                go->AddComponent<FuryBarStandIn>();
            } else if (c == 'o') {
                go->SetActive(false);
                go->AddComponent<game::Observer>()->dependencyContainer = &container;
                go->SetActive(true);
            }
        }
    }
    ~SceneFixture() { scene.Shutdown(); }
};

class StartUpOrder : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { gOrder.clear(); }
};

TEST_P(StartUpOrder, ComponentHandlersPrecedeHubHandlersWhateverTheCreationOrder) {
    SceneFixture f(GetParam());
    game::Observer::DestroyabelWallDestroyed.Raise();  // before RunGame: only the bar
    f.scene.Step(1.f / 60.f);
    EXPECT_EQ(f.manager->runGameRaised(), 1);
    EXPECT_EQ(f.hub->runGames, 1);
    // Drops the "bar" entry from the raise before RunGame, leaving only the order after start-up
    // to compare.
    gOrder.clear();
    game::Observer::DestroyabelWallDestroyed.Raise();
    EXPECT_EQ(gOrder, (std::vector<std::string>{"bar", "AddFury"}));
    EXPECT_EQ(f.container.GameManager.Get(), f.manager);
}

// The last argument uses the order itself as the test name, so a failure shows which order broke.
// The strings must therefore be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Orders, StartUpOrder, ::testing::Values("mhbo", "bhom", "ohmb", "hmob"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(GameManager, RunGameOnceAndStateTransitions) {
    SceneFixture f("ohbm");
    testing_support::EventRecorder rec;
    // Must be attached before the first step, which raises RunGame.
    rec.Watch(game::GameManager::RunGame, "RunGame");
    for (int i = 0; i < 5; ++i) f.scene.Step(1.f / 60.f);
    EXPECT_EQ(rec.Count("RunGame"), 1);
    // A component created after start-up never receives RunGame.
    auto* late = f.scene.CreateGameObject("late")->AddComponent<HubReactionStandIn>();
    f.scene.Step(1.f / 60.f);
    EXPECT_EQ(late->runGames, 0);

    using game::GameState;
    EXPECT_EQ(game::GameManager::GameState, GameState::InMenu);
    game::Observer::StartLvl.Raise();
    EXPECT_EQ(game::GameManager::GameState, GameState::InGame);
    game::Observer::GameWin.Raise();
    EXPECT_EQ(game::GameManager::GameState, GameState::InMenu);
    // A second win in the menu must leave the state as it is.
    game::Observer::GameWin.Raise();
    EXPECT_EQ(game::GameManager::GameState, GameState::InMenu);
    game::Observer::StartLvl.Raise();
    game::Observer::GameLost.Raise();
    EXPECT_EQ(game::GameManager::GameState, GameState::InMenu);
    game::Observer::StartLvl.Raise();
    game::Observer::SkipLevel.Raise();
    EXPECT_EQ(game::GameManager::GameState, GameState::InMenu);
}

TEST(Observer, ShutdownEmptiesTheHubAndRunGame) {
    {
        SceneFixture f("mobh");
        f.scene.Step(1.f / 60.f);
        // Shows that handlers were attached, so the zero counts after the scope come from the
        // shutdown.
        EXPECT_GT(game::Observer::DestroyabelWallDestroyed.Count(), 0u);
    }
    EXPECT_EQ(game::Observer::DestroyabelWallDestroyed.Count(), 0u);
    EXPECT_EQ(game::Observer::PrepareLvl.Count(), 0u);
    EXPECT_EQ(game::GameManager::RunGame.Count(), 0u);
    game::Observer::GameWin.Raise();  // nothing attached: nothing happens
}

}  // namespace
