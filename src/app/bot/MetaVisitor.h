#pragma once
// The headless bot's trips to the meta screens while the menu is up: the shop (buys every
// hero and skin it can afford), the boxes (opens boxes while it holds keys, once it holds
// enough to get in), the tasks (claims every complete task), then back to the menu. Every
// press goes through the scene's pointer dispatch, as a finger would.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace app {
struct GameContext;
}

namespace app::bot {

class MetaVisitor {
public:
    explicit MetaVisitor(GameContext& ctx);

    /// One look per frame, before the run driver's: starts a visit when the menu comes up
    /// and makes its next press. True while a visit is under way.
    bool Tick();
    /// A visit is under way: the run driver must not press play.
    bool busy() const { return busy_; }
    /// Visit on every this many menu showings.
    int visitEvery = 1;
    /// Simulated seconds between two presses (panels slide, boxes spin).
    float pause = 0.4f;
    /// Called with one line per finished visit.
    std::function<void(const std::string&)> onReport;

    struct Totals {
        int visits = 0;
        int heroesBought = 0;
        int skinsBought = 0;
        int boxesOpened = 0;
        int tasksClaimed = 0;
        bool sawShop = false;
        bool sawBoxes = false;
        bool sawTasks = false;
    };
    const Totals& totals() const { return totals_; }
    /// {"meta":"visit",...} on one line.
    std::string Json(const Totals& visit) const;

private:
    using Action = std::function<bool()>;  // true when done, false to try again next look
    void Plan();
    void Then(Action a) { plan_.push_back(std::move(a)); }
    /// Presses a shown, interactable button; false otherwise.
    bool Press(engine::GameObject* go);
    engine::GameObject* Find(const std::string& name) const;
    bool Shown(const std::string& name) const;
    bool MenuShown() const;

    bool ShopStep();
    bool BoxesStep();
    bool TasksStep();

    GameContext& ctx_;
    std::vector<Action> plan_;
    std::size_t next_ = 0;
    double waitUntil_ = 0;
    int menuShowings_ = 0;
    bool menuWasShown_ = false;
    mutable engine::Ref<engine::GameObject> menu_;
    static constexpr int kMaxTicks = 20000;
    int ticks_ = 0;
    // A visit that keeps pressing without getting anywhere gives up rather than stall the run.
    static constexpr int kMaxPresses = 300;
    int presses_ = 0;
    bool busy_ = false;
    Totals totals_;
    Totals visit_;
    // Shop walk: owned cards already browsed in this visit, and the skin page.
    std::size_t ownedCard_ = 0;
    int skinPage_ = -1;
};

}  // namespace app::bot
