#include "app/ShotScenes.h"

#include <memory>

#include "app/GameContext.h"
#include "app/bot/RunDriver.h"
#include "app/ui/UiBuilder.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/framework/UIController.h"

namespace app {

namespace {

bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }

ShotStep MenuUp() {
    return [](ShotStage& s) {
        return Shown(s.driver.Find("MainPanel", "MainPanelContainer")) &&
               !Shown(s.driver.Find("ConsentPanel", "ConsentContainer"));
    };
}
ShotStep InRun() {
    return [](ShotStage& s) { return s.driver.inRun(); };
}
// The result panel is up once the run that was seen has ended.
ShotStep RunEnded() {
    return [](ShotStage& s) { return s.sawRun && !s.driver.inRun(); };
}
ShotStep WaitShown(const char* root, const char* name) {
    return [root, name](ShotStage& s) { return Shown(s.driver.Find(root, name)); };
}
// Waits this many seconds of the unscaled clock (a panel's motions settle).
ShotStep Settle(double seconds) {
    auto until = std::make_shared<double>(-1.0);
    return [seconds, until](ShotStage& s) {
        const double now = s.ctx.scene.time().unscaledTime;
        if (*until < 0) *until = now + seconds;
        return now >= *until;
    };
}
// Presses name, or with a group the first shown item of that name in it (items of a list
// are named alike).
ShotStep Press(const char* root, const char* name, const char* group = nullptr) {
    return [root, name, group](ShotStage& s) {
        if (!group) return s.driver.Press(s.driver.Find(root, name));
        if (engine::GameObject* list = s.driver.Find(root, group))
            for (engine::Transform* t : list->transform().children())
                if (t->gameObject()->name == name && Shown(t->gameObject())) return s.driver.Press(t->gameObject());
        return false;
    };
}
// Enough keys for every box; the menu shows again so its buttons follow.
ShotStep FillKeys() {
    return [](ShotStage& s) {
        s.ctx.playerStorage->ConcretePlayer().currency.collectedKey =
            s.ctx.gameStorage->GameBaseParameters().MaxKeyCount();
        game::UIController::ShowUIPanelAloneAction.Raise(game::UIPanelType::Main);
        return true;
    };
}

// A full experience bar: the next win offers a new hero.
ShotStep FillExperience() {
    return [](ShotStage& s) {
        s.ctx.playerStorage->ConcretePlayer().PlayerExp(s.ctx.gameStorage->GameBaseParameters().ExpCountToNewReward());
        return true;
    };
}

std::vector<ShotStep> Then(std::vector<ShotStep> a, const std::vector<ShotStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

const std::vector<ShotScene>& ShotScenes() {
    static const std::vector<ShotScene> scenes = [] {
        const std::vector<ShotStep> shop = {MenuUp(), Press("MainPanel", "ShopButton"),
                                            WaitShown("ShopPanel", "ShopContainer")};
        return std::vector<ShotScene>{
            {"menu", false, {MenuUp()}},
            {"run", true, {InRun()}},
            // A second into the run the pause button is pressed, as a player would.
            {"pause",
             true,
             {InRun(), Settle(1.0), Press("GamePanel", "PauseButton"), WaitShown("PausePanel", "PauseContainer")}},
            // MENU on the pause window asks before the run is thrown away.
            {"leave",
             true,
             {InRun(), Settle(1.0), Press("GamePanel", "PauseButton"), WaitShown("PausePanel", "PauseContainer"),
              Press("PausePanel", "LeaveRunButton"), WaitShown("PausePanel", "LeaveRunWindow")}},
            {"result", true, {InRun(), RunEnded()}},
            // The new-hero offer after a win with a full experience bar.
            {"hero",
             true,
             {MenuUp(), FillExperience(), InRun(), RunEnded(), WaitShown("ResultPanel", "RewardContainer"),
              Settle(1.5)}},
            {"settings", false, {MenuUp(), Press("TopBar", "SettingsButton"), WaitShown("TopBar", "SettingsWindow")}},
            {"shop", false, shop},
            // The first hero for sale, on the stage of the reveal.
            {"reveal", false,
             Then(shop,
                  {Settle(1.0), Press("ShopPanel", "ShopItem", "ShopGrid"), WaitShown("ShopPanel", "SkinPreview")})},
            {"boxes",
             false,
             {MenuUp(), FillKeys(), Press("MainPanel", "KeyBoxButton"), WaitShown("BoxesPanel", "BoxesContainer")}},
            {"tasks", false, {MenuUp(), Press("MainPanel", "TaskButton"), WaitShown("TasksPanel", "TasksContainer")}},
            // The tap hint before the first trap.
            {"hint", true, {InRun(), WaitShown("JumpHintCanvas", "TapHint")}},
        };
    }();
    return scenes;
}

const ShotScene* FindShotScene(const std::string& name) {
    for (const ShotScene& s : ShotScenes())
        if (s.name == name) return &s;
    return nullptr;
}

std::string ShotSceneList() {
    std::string out;
    const auto& all = ShotScenes();
    for (std::size_t i = 0; i < all.size(); ++i)
        out += (i == 0 ? "" : i + 1 == all.size() ? " or " : ", ") + all[i].name;
    return out;
}

}  // namespace app
