#pragma once
// Shared reference container. Components register themselves when created and are read
// only from RunGame on, so the order in which components are created never matters.
#include "engine/Ref.h"

namespace path {
class RoadPath;
}

namespace game {

class GameManager;
class LevelGenerator;
class PlayerInteraction;
class PathFollower;
class PlayerAnimator;
class ObjectPlacer;
class CameraGuide;
class PlayerBehaviour;

class DependencyContainer {
public:
    engine::Ref<game::GameManager> GameManager;
    engine::Ref<game::LevelGenerator> LevelGenerator;
    engine::Ref<game::PlayerInteraction> PlayerInteraction;
    engine::Ref<game::PathFollower> PathFollower;
    engine::Ref<game::PlayerAnimator> PlayerAnimator;
    engine::Ref<path::RoadPath> RoadPath;
    engine::Ref<game::ObjectPlacer> ObjectPlacer;
    engine::Ref<game::CameraGuide> CameraGuide;
    engine::Ref<game::PlayerBehaviour> PlayerBehaviour;
};

}  // namespace game
