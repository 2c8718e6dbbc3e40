#pragma once
#include "engine/Ref.h"
#include "game/levels/WallType.h"

namespace game {

class ObstaclePrefabData;

/// One placed wall: its road distance, its type and the wall itself.
struct ObstacleDTO {
    float distanceFromStart = 0.f;
    WallType walltype = WallType::Destroyable;
    engine::Ref<ObstaclePrefabData> obstacle;
};

}  // namespace game
