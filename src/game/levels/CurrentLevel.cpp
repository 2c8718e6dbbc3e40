#include "game/levels/CurrentLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "game/levels/Key.h"
#include "game/profile/PlayerStorage.h"

namespace game {

double CurrentLevel::Now() const { return time ? time->time : 0.0; }

void CurrentLevel::OnStartLvl() {
    isBonus = playerStorage ? playerStorage->ConcretePlayer().IsBonusLVL() : false;
    timePlayed = static_cast<float>(Now());
}

void CurrentLevel::Reset() {
    coins.clear();
    obstacles.clear();
    UndestroyableObstacles.clear();
}

void CurrentLevel::CountProgress(float playerPos) {
    timePlayed = static_cast<float>(Now()) - timePlayed;
    const float ratio = playerPos * 100.f / finishDist;
    // nearbyint rounds halves to the even neighbour in the default rounding mode. A level
    // without a finish distance would divide by zero; keep the cast defined.
    const double rounded = std::nearbyint(static_cast<double>(ratio));
    progress = std::isfinite(rounded) ? static_cast<int>(std::clamp(rounded, -1e6, 1e6)) : 0;
    EndType = progress < 99 ? LevelResult::lose : LevelResult::win;
}

bool CurrentLevel::KeyIsPickUp() const {
    const Key* k = key.Get();
    return k && k->IsPickedUp();
}

std::optional<float> CurrentLevel::GetDistanceToFirstUndestroyableWall() const {
    std::optional<float> best;
    for (const ObstacleDTO& o : UndestroyableObstacles)
        if (!best || o.distanceFromStart < *best) best = o.distanceFromStart;
    return best;
}

}  // namespace game
