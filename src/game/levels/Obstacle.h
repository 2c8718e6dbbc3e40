#pragma once
// One wall kind: the template that is placed, its sounds and the road distances (relative
// to the wall, negative before it) at which the hero reacts to it.
#include <string>

#include "game/audio/SoundType.h"

namespace game {

struct Obstacle {
    std::string obstaclePrefab;  // template name
    SoundType destroyClipType = SoundType::WallDestroy;
    SoundType triggeredClipType = SoundType::MainMelody;  // MainMelody: silent trap
    float distanceToDieOrDestroy = 0.f;
    float distanceToTriggerTrap = 0.f;
    float distanceToTriggerPunch = 0.f;

    const std::string& ObstaclePrefab() const { return obstaclePrefab; }
    SoundType DestroyClipType() const { return destroyClipType; }
    SoundType TriggeredClipType() const { return triggeredClipType; }
    float DistanceToDie() const { return distanceToDieOrDestroy; }
    float DistanceToTriggerTrap() const { return distanceToTriggerTrap; }
    float DistanceToTriggerPunch() const { return distanceToTriggerPunch; }
};

}  // namespace game
