#pragma once
// Owns the game state and the start-up sequence: clean leftovers, build the level of the
// held profile, raise RunGame once. Composed before every other component and subscribed in
// Awake, so its handlers come first in PrepareLvl, StartLvl, GameWin, GameLost and SkipLevel.
#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "game/core/GameState.h"

namespace game {

class DependencyContainer;

class GameManager : public engine::Component {
public:
    static inline game::GameState GameState = game::GameState::InMenu;
    static inline engine::Event<> RunGame;

    DependencyContainer* dependencyContainer = nullptr;  // authored
    /// Builds the level numbered by the profile's current level, clearing leftover level
    /// objects first when asked. Set where the scene is composed: the level generator and
    /// the profile sit above the core.
    std::function<void(bool clearLeftovers)> buildLevel;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnPrepareLvl();
    void OnStartLvl();
    void OnGameWin();
    void OnGameLost();

    /// How many times this manager raised RunGame (once per scene).
    int runGameRaised() const { return runGameRaised_; }

private:
    int runGameRaised_ = 0;
};

}  // namespace game
