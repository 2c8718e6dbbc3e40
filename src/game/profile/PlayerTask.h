#pragma once
// One levelled task: targets and rewards grow geometrically with the number of tasks of the
// kind already claimed.
#include <cstdint>

#include "engine/Event.h"
#include "game/profile/HeroType.h"
#include "game/profile/TaskType.h"

namespace game {

struct GameBaseParameters;

class PlayerTask {
public:
    /// Raised after every progress step of any task.
    static inline engine::Event<> TaskProgressAction;

    game::TaskType taskType = game::TaskType::None;
    std::int32_t taskLevel = 0;
    std::int32_t taskProgress = 0;
    game::HeroType heroType = game::HeroType::None;

    PlayerTask() = default;
    explicit PlayerTask(game::TaskType type, game::HeroType hero = game::HeroType::None)
        : taskType(type), heroType(hero) {}

    game::TaskType TaskType() const { return taskType; }
    std::int32_t TaskLevel() const { return taskLevel; }
    std::int32_t TaskProgress() const { return taskProgress; }
    game::HeroType HeroType() const { return heroType; }

    /// Progress + count, then TaskProgressAction.
    void Execute(std::int32_t count);
    /// The target at this task's level.
    std::int32_t CountToComplete(const GameBaseParameters& baseParameters) const;
    /// Progress reached the target.
    bool IsComplete(const GameBaseParameters& baseParameters) const;
    /// The reward in soft coins at this task's level.
    std::int32_t CalculateReward(const GameBaseParameters& baseParameters) const;

    bool operator==(const PlayerTask& o) const {
        return taskType == o.taskType && taskLevel == o.taskLevel && taskProgress == o.taskProgress &&
               heroType == o.heroType;
    }
};

}  // namespace game
