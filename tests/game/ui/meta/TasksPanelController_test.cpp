/*
 * Checks the task cards against the player's stored tasks: the wording, the progress bar, the
 * claim button and the card for getting a hero. Each test changes a task in the player storage,
 * opens the panel and reads the card found by its task type. The cards are refreshed when the
 * panel is shown, so a test that edits a task while the panel is open goes to the main panel and
 * back before it looks again.
 */
#include "game/ui/meta/TasksPanelController.h"

#include "engine/Json.h"
#include "game/ui/meta/TaskViewer.h"
#include "support/ComposedGame.h"

namespace metatest {
namespace {

using composed::MetaScreens;
using game::TaskType;

class Tasks : public MetaScreens {
protected:
    // Looks the card up by the type it shows now rather than by its place in the list. Empty slots
    // are skipped, and a type without a card gives null, which the callers here dereference
    // unchecked.
    game::TaskViewer* Card(TaskType type) const {
        for (auto& v : Find("TasksPanel")->GetComponent<game::TasksPanelController>()->taskViewers)
            if (v && v->ViewerTaskType() == type) return v.Get();
        return nullptr;
    }
    // Returns a reference to the stored task itself, so an assignment through it changes the
    // profile the panel reads.
    game::PlayerTask& Task(TaskType type) { return *ctx->playerStorage->GetConcreteTask(type); }
};

TEST_F(Tasks, ANewPlayerSeesTheFourFirstTasks) {
    ShowAlone(game::UIPanelType::Tasks);
    auto& viewers = Find("TasksPanel")->GetComponent<game::TasksPanelController>()->taskViewers;
    ASSERT_EQ(viewers.size(), 4u);
    EXPECT_EQ(viewers[0]->ViewerTaskType(), TaskType::Collect);
    EXPECT_EQ(viewers[3]->ViewerTaskType(), TaskType::ViewingAds);

    game::TaskViewer* collect = Card(TaskType::Collect);
    EXPECT_EQ(collect->cardSubject->text, "Collect #1");
    EXPECT_EQ(collect->taskSubject->text, "you need to collect 5 coins");
    EXPECT_EQ(collect->progressText->text, "0 / 5");
    EXPECT_EQ(collect->taskReward->text, "x10");
    EXPECT_FALSE(collect->getRewardButton->interactable);
    EXPECT_FALSE(collect->compliteCheck->activeSelf());

    EXPECT_EQ(Card(TaskType::Destroy)->taskSubject->text, "you need to destroy 5 obstacles");
    EXPECT_EQ(Card(TaskType::GetHero)->cardSubject->text, "Get Hero #1");
    EXPECT_EQ(Card(TaskType::GetHero)->taskSubject->text, "you need to to get a hero - Nulk");
    EXPECT_EQ(Card(TaskType::ViewingAds)->taskSubject->text, "you need to watch 1 videos");
    EXPECT_EQ(Card(TaskType::ViewingAds)->taskReward->text, "x50");

    // The video target is not rounded to the rounder: the second asks for 2.
    Task(TaskType::ViewingAds).taskLevel = 1;
    ShowAlone(game::UIPanelType::Main);
    ShowAlone(game::UIPanelType::Tasks);
    EXPECT_EQ(Card(TaskType::ViewingAds)->cardSubject->text, "View Video #2");
    EXPECT_EQ(Card(TaskType::ViewingAds)->taskSubject->text, "you need to watch 2 videos");
}

TEST_F(Tasks, ProgressBeyondTheTargetIsCappedAndTheRewardIsClaimedOnce) {
    // Two more than the target of 5, to show that the card prints "5 / 5" and not "7 / 5".
    Task(TaskType::Collect).taskProgress = 7;
    player().currency._soft = 3;
    ShowAlone(game::UIPanelType::Tasks);
    Frames(10);  // the bar fills over the interface time
    game::TaskViewer* collect = Card(TaskType::Collect);
    EXPECT_EQ(collect->progressText->text, "5 / 5");
    EXPECT_FLOAT_EQ(collect->progressFillBar->fillAmount, 1.f);
    EXPECT_TRUE(collect->compliteCheck->activeSelf());
    ASSERT_TRUE(collect->getRewardButton->interactable);

    Tap(collect->getRewardButton->gameObject());
    // The 3 coins held plus the reward of 10 make 13. The claim raises the level from 0 to 1 and
    // sets the progress back to 0, so the 2 coins collected beyond the target are not carried over
    // to the next task.
    EXPECT_EQ(player().currency._soft, 13);
    EXPECT_EQ(collect->cardSubject->text, "Collect #2");
    EXPECT_EQ(collect->progressText->text, "0 / 5");
    EXPECT_EQ(collect->taskReward->text, "x10");
    EXPECT_FALSE(collect->getRewardButton->interactable);
    EXPECT_FALSE(collect->compliteCheck->activeSelf());
    auto saved = engine::json::parse(Stored());
    EXPECT_EQ(saved["currency"]["_soft"], 13);
    EXPECT_EQ(saved["playerTasks"][0]["taskLevel"], 1);
    EXPECT_EQ(saved["playerTasks"][0]["taskProgress"], 0);

    // The second tap lands on a button that is now disabled, and the wallet has to stay at 13.
    Tap(collect->getRewardButton->gameObject());
    EXPECT_EQ(player().currency._soft, 13);
}

TEST_F(Tasks, TheGetHeroCardNamesItsHeroAndGoesAwayOnceEveryHeroIsOwned) {
    Task(TaskType::GetHero).heroType = game::HeroType::Thor;  // the nameless one
    ShowAlone(game::UIPanelType::Tasks);
    EXPECT_EQ(Card(TaskType::GetHero)->taskSubject->text, "you need to to get a hero - NoNaMe");

    // With no hero left to name, the whole card is switched off, while the other cards stay.
    Task(TaskType::GetHero).heroType = game::HeroType::None;
    ShowAlone(game::UIPanelType::Main);
    ShowAlone(game::UIPanelType::Tasks);
    EXPECT_FALSE(Card(TaskType::GetHero)->gameObject()->activeSelf());
    EXPECT_TRUE(Card(TaskType::ViewingAds)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace metatest
