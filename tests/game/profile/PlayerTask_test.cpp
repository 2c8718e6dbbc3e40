/*
 * Checks how a task's goal and reward follow from its level, and how the storage creates, advances
 * and replaces tasks. The PlayerTask tests build tasks by hand and read them against default
 * GameBaseParameters. The PlayerStorageTasks tests go through a Rig, where LoadingPlayer has to
 * run before GetConcreteTask or TaskExecution can find a task. They keep the pointer from
 * GetConcreteTask across later storage calls, so they rely on tasks being changed in place.
 */
#include "game/profile/PlayerTask.h"

#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "game/core/GameBaseParameters.h"
#include "game/profile/PlayerSave.h"

using namespace profile_test;
using game::HeroType;
using game::PlayerTask;
using game::TaskType;

TEST(PlayerTask, TargetsAndRewardsForLevelsZeroToFive) {
    struct Row {
        int collect, destroy, ads, collectReward, destroyReward, heroReward, adsReward;
    };
    // The index is the level. The ads goal doubles from 1 to 32, while the collect and destroy
    // goals stay multiples of 5, which is why levels 0 and 1 share the goal 5 but not the hero and
    // ads rewards.
    const Row rows[] = {
        {5, 5, 1, 10, 15, 100, 50},    {5, 5, 2, 10, 15, 130, 65},     {10, 10, 4, 10, 20, 165, 80},
        {15, 15, 8, 15, 25, 215, 105}, {25, 25, 16, 20, 30, 285, 140}, {35, 35, 32, 20, 35, 370, 185},
    };
    const game::GameBaseParameters params;
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE(level);
        auto task = [level](TaskType t) {
            PlayerTask p(t);
            p.taskLevel = level;
            return p;
        };
        const Row& r = rows[level];
        EXPECT_EQ(task(TaskType::Collect).CountToComplete(params), r.collect);
        EXPECT_EQ(task(TaskType::Destroy).CountToComplete(params), r.destroy);
        EXPECT_EQ(task(TaskType::ViewingAds).CountToComplete(params), r.ads);
        EXPECT_EQ(task(TaskType::GetHero).CountToComplete(params), 1);
        EXPECT_EQ(task(TaskType::None).CountToComplete(params), 0);
        EXPECT_EQ(task(TaskType::Collect).CalculateReward(params), r.collectReward);
        EXPECT_EQ(task(TaskType::Destroy).CalculateReward(params), r.destroyReward);
        EXPECT_EQ(task(TaskType::GetHero).CalculateReward(params), r.heroReward);
        EXPECT_EQ(task(TaskType::ViewingAds).CalculateReward(params), r.adsReward);
        EXPECT_EQ(task(TaskType::None).CalculateReward(params), 0);
    }
}

TEST(PlayerTask, HugeLevelsClampWithoutOverflow) {
    const game::GameBaseParameters params;
    PlayerTask t(TaskType::Collect);
    t.taskLevel = 2147483647;
    EXPECT_EQ(t.CountToComplete(params), 2147483645);  // clamped, then rounded down to a multiple of 5
    // Only the kind changes, the level stays at the int maximum. The ads goal is not rounded to 5,
    // so the clamp value itself comes out.
    t.taskType = TaskType::ViewingAds;
    EXPECT_EQ(t.CountToComplete(params), 2147483647);
}

TEST(PlayerTask, ExecuteCountsAndRaises) {
    PlayerTask t(TaskType::Destroy);
    int raised = 0;
    // The action is static and shared by all tasks, and the callback refers to a local. It must be
    // unsubscribed with the same owner and number before the test ends.
    PlayerTask::TaskProgressAction.Subscribe(&t, 0, [&] { ++raised; });
    t.Execute(3);
    t.Execute(4);
    PlayerTask::TaskProgressAction.Unsubscribe(&t, 0);
    // 3 + 4 = 7 runs past the level 0 goal of 5, so progress is not capped at the goal. The action
    // is raised once per Execute, not once per counted step.
    EXPECT_EQ(t.taskProgress, 7);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(t.IsComplete(game::GameBaseParameters{}));
}

TEST(PlayerStorageTasks, HeroTaskCountsOnlyItsTarget) {
    Rig rig;
    rig.storage.LoadingPlayer();
    game::PlayerTask* hero = rig.storage.GetConcreteTask(TaskType::GetHero);
    ASSERT_NE(hero, nullptr);
    // The Rig's catalogue lists Puppet, Nulk, Thor. A first-run player owns Puppet already, so
    // Nulk is the first hero left to get.
    ASSERT_EQ(hero->heroType, HeroType::Nulk);
    rig.storage.TaskExecution(HeroType::Thor, 1);
    EXPECT_EQ(hero->taskProgress, 0);
    EXPECT_FALSE(rig.storage.IsReadyTask());
    rig.storage.TaskExecution(HeroType::Nulk, 1);
    EXPECT_EQ(hero->taskProgress, 1);
    EXPECT_TRUE(rig.storage.IsReadyTask());
}

TEST(PlayerStorageTasks, FirstRewardedVideoMakesATaskReady) {
    Rig rig;
    rig.storage.LoadingPlayer();
    // The level 0 ads goal is 1, so one view completes the task.
    rig.storage.TaskExecution(TaskType::ViewingAds, 1);
    EXPECT_TRUE(rig.storage.IsReadyTask());
}

TEST(PlayerStorageTasks, ClaimStartsTheNextTaskAndDropsExtraProgress) {
    Rig rig;
    rig.storage.LoadingPlayer();
    game::PlayerTask* collect = rig.storage.GetConcreteTask(TaskType::Collect);
    // 12 is 7 more than the level 0 goal of 5. The claim resets progress to 0 instead of carrying
    // the 7 into level 1.
    rig.storage.TaskExecution(TaskType::Collect, 12);
    rig.storage.GetNewTask(*collect);
    EXPECT_EQ(collect->taskLevel, 1);
    EXPECT_EQ(collect->taskProgress, 0);
    EXPECT_EQ(collect->heroType, HeroType::None);

    game::PlayerTask* hero = rig.storage.GetConcreteTask(TaskType::GetHero);
    // Nulk has to be owned before the claim, because the next target is the next catalogue hero
    // the player lacks, here Thor.
    rig.player().AddHero(HeroType::Nulk, game::UnlockType::specific_currency);
    rig.storage.GetNewTask(*hero);
    EXPECT_EQ(hero->heroType, HeroType::Thor);
    EXPECT_EQ(hero->taskLevel, 1);
}

TEST(PlayerStorageTasks, TopUpAddsOnlyMissingKindsAndKeepsStoredTargets) {
    Rig rig;
    game::Player stored;
    game::PlayerTask hero(TaskType::GetHero, HeroType::Thor);  // the catalogue would now give Nulk
    hero.taskLevel = 2;
    stored.playerTasks = {hero};
    // The save must be in the store before LoadingPlayer reads it.
    rig.prefs.SetString("_playerSave", game::PlayerSave::Write(stored));
    rig.storage.LoadingPlayer();
    const auto& tasks = rig.player().playerTasks;
    // The stored task keeps its place at the front and the three missing kinds are appended after
    // it. Comparing the whole task also shows that level 2 survived the load.
    ASSERT_EQ(tasks.size(), 4u);
    EXPECT_EQ(tasks[0], hero);
    EXPECT_EQ(tasks[1].taskType, TaskType::Collect);
    EXPECT_EQ(tasks[2].taskType, TaskType::Destroy);
    EXPECT_EQ(tasks[3].taskType, TaskType::ViewingAds);
}

TEST(PlayerStorageTasks, StepsBeforeAnyTaskExistAreDropped) {
    Rig rig;
    // No player is loaded here, so the task list is empty and both overloads have to return
    // without creating a task.
    rig.storage.TaskExecution(TaskType::Collect, 5);
    rig.storage.TaskExecution(HeroType::Nulk, 1);
    EXPECT_TRUE(rig.player().playerTasks.empty());
    EXPECT_FALSE(rig.storage.IsReadyTask());
}
