// PlayerStorage: tasks.
#include "game/profile/PlayerStorage.h"
#include "game/profile/Saturate.h"

namespace game {

// Adds a task for each kind the list lacks and leaves existing ones alone, so repeated calls add
// nothing more. Appending can move the list and invalidate pointers from GetConcreteTask.
void PlayerStorage::CorrectPlayerTask() {
    auto& tasks = concretePlayer.playerTasks;
    for (int t = 1; t <= TaskTypeMax; ++t) {
        const auto type = static_cast<TaskType>(t);
        if (GetConcreteTask(type)) continue;
        tasks.emplace_back(type, type == TaskType::GetHero ? PlayerCanGetNewHero() : HeroType::None);
    }
}

PlayerTask* PlayerStorage::GetConcreteTask(TaskType taskType) {
    for (PlayerTask& t : concretePlayer.playerTasks)
        if (t.taskType == taskType) return &t;
    return nullptr;
}

void PlayerStorage::TaskExecution(TaskType taskType, std::int32_t count) {
    if (PlayerTask* t = GetConcreteTask(taskType)) t->Execute(count);
}

// Hero progress counts only when the GetHero task is for this very hero.
void PlayerStorage::TaskExecution(HeroType heroType, std::int32_t count) {
    PlayerTask* t = GetConcreteTask(TaskType::GetHero);
    if (t && t->heroType == heroType) t->Execute(count);
}

// Reuses the same entry one level higher. Surplus progress is dropped: 13 of 10 restarts at 0, not
// 3. With no unowned hero left, a GetHero task gets None.
void PlayerStorage::GetNewTask(PlayerTask& playerTask) {
    playerTask.heroType = playerTask.taskType == TaskType::GetHero ? PlayerCanGetNewHero() : HeroType::None;
    playerTask.taskLevel = SaturatingAdd(playerTask.taskLevel, 1);
    playerTask.taskProgress = 0;
}

bool PlayerStorage::IsReadyTask() const {
    const GameBaseParameters& params = Parameters();
    for (const PlayerTask& t : concretePlayer.playerTasks)
        if (t.IsComplete(params)) return true;
    return false;
}

}  // namespace game
