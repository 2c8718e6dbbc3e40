#pragma once
// A scene with the level objects composed as the game composes them, on the real content.
#include <gtest/gtest.h>

#include <memory>

#include "app/Composers.h"
#include "engine/Scene.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelsStorage.h"
#include "game/levels/ObjectPlacer.h"
#include "game/profile/PlayerStorage.h"
#include "path/RoadPath.h"

namespace levels_test {

struct LevelScene {
    std::unique_ptr<app::GameContext> ctx = std::make_unique<app::GameContext>();
    game::LevelGenerator* generator = nullptr;
    game::ObjectPlacer* placer = nullptr;

    explicit LevelScene(std::uint64_t seed = 1) {
        ctx->assetsDir = SMASHWAY_ASSETS_DIR;
        ctx->seed = seed;
        ctx->scene.random().Seed(seed);
        app::ComposeCore(*ctx);
        ctx->playerStorage = std::make_shared<game::PlayerStorage>();
        app::ComposeLevels(*ctx);
        generator = ctx->dependencyContainer->LevelGenerator.Get();
        placer = ctx->dependencyContainer->ObjectPlacer.Get();
    }
    game::Player& player() { return ctx->playerStorage->ConcretePlayer(); }
    game::CurrentLevel& level() { return *ctx->currentLevel; }
    game::LevelsStorage& catalogue() { return *ctx->levelsStorage; }
    const path::RoadPath& road() { return *ctx->dependencyContainer->RoadPath.Get(); }

    /// Builds level (1-based) of world as the game does, then ends the frame.
    void Build(game::WorldType world, int levelNumber) {
        player().worldType = world;
        player().playerCurrentLevel = levelNumber;
        generator->GenerateLevel(levelNumber);
        ctx->scene.Step(0.f);
    }
    /// Replaces a catalogue level's road by a straight one of this length.
    void Straight(game::WorldType world, int levelNumber, float length) {
        auto& l =
            catalogue().listOfWorlds[static_cast<std::size_t>(world)].levels[static_cast<std::size_t>(levelNumber - 1)];
        l.points = {glm::vec3(0.f), glm::vec3(0.f, 0.f, length * 0.5f), glm::vec3(0.f, 0.f, length)};
    }
};

}  // namespace levels_test
