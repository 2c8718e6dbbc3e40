/*
 * Turns a showing of the menu into a queue of small steps and works through it frame by frame. A
 * step returns true when it is done and false to be called again, so waiting for a panel or a
 * button is just a repeated call. A press that lands moves waitUntil_ ahead, and Tick leaves the
 * queue alone until that time has passed. The steps read the live panels on each call and keep
 * little memory of their own beyond the two shop cursors. Results gather in visit_ and join
 * totals_ when the queue ends.
 */
#include "app/bot/MetaVisitor.h"

#include <cstdio>

#include "app/GameContext.h"
#include "app/ui/UiBuilder.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/ui/meta/BoxCellController.h"
#include "game/ui/meta/BoxesPanelController.h"
#include "game/ui/meta/OpenedSkinPanelController.h"
#include "game/ui/meta/ShopItemDisplayer.h"
#include "game/ui/meta/TaskViewer.h"
#include "game/ui/meta/TasksPanelController.h"
#include "game/ui/meta/UIShopPanelController.h"

namespace app::bot {

MetaVisitor::MetaVisitor(GameContext& ctx) : ctx_(ctx) {}

engine::GameObject* MetaVisitor::Find(const std::string& name) const {
    return ctx_.canvas ? app::ui::FindChild(ctx_.canvas, name) : nullptr;
}

bool MetaVisitor::Shown(const std::string& name) const {
    engine::GameObject* go = Find(name);
    return go && go->activeInHierarchy();
}

bool MetaVisitor::MenuShown() const {
    // Asked every frame; the menu lives as long as the scene, so one lookup by name will do.
    if (!menu_.Get()) menu_ = engine::Ref<engine::GameObject>(Find("MainPanelContainer"));
    engine::GameObject* go = menu_.Get();
    return go && go->activeInHierarchy();
}

// Once kMaxPresses is reached every further press in this visit is refused. Steps that still wait
// for one are then ended by the tick limit in Tick.
bool MetaVisitor::Press(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy() || presses_ >= kMaxPresses) return false;
    auto* button = go->GetComponent<engine::Button>();
    auto* rect = app::ui::RectOf(go);
    if (!button || !button->IsInteractable() || !rect) return false;
    // Only a press that lands on this very button counts (nothing covers it).
    const glm::vec2 at = rect->worldRect().center();
    bool onIt = false;
    // The raycast may return a child of the button, such as its label, so the walk goes up through
    // the parents until it meets go or runs out.
    for (engine::GameObject* hit = ctx_.input.Raycast(at); hit && !onIt;) {
        onIt = hit == go;
        engine::Transform* up = hit->transform().parent();
        hit = up ? up->gameObject() : nullptr;
    }
    if (!onIt) return false;
    ctx_.input.Tap(at);
    ++presses_;
    // Tick also reads this time to learn that a step has pressed something.
    waitUntil_ = ctx_.scene.time().unscaledTime + pause;
    return true;
}

// The tallies come from v, but the currencies are the player's balances at the moment of the call.
std::string MetaVisitor::Json(const Totals& v) const {
    const game::Player& p = ctx_.playerStorage->ConcretePlayer();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"meta\":\"visit\",\"shop\":%s,\"boxes\":%s,\"tasks\":%s,\"heroesBought\":%d,\"skinsBought\":%d,"
                  "\"boxesOpened\":%d,\"tasksClaimed\":%d,\"soft\":%d,\"hard\":%d,\"keys\":%d}",
                  v.sawShop ? "true" : "false", v.sawBoxes ? "true" : "false", v.sawTasks ? "true" : "false",
                  v.heroesBought, v.skinsBought, v.boxesOpened, v.tasksClaimed, p.currency._soft, p.currency._hard,
                  p.currency.collectedKey);
    return buf;
}

bool MetaVisitor::Tick() {
    if (!busy_) {
        // A visit starts when the menu comes up (coming back from a visit does not count).
        const bool menu = MenuShown();
        const bool newShowing = menu && !menuWasShown_;
        menuWasShown_ = menu;
        if (!newShowing) return false;
        // With visitEvery = 3 the showings counted 1 and 2 are passed over and the 3rd and 6th
        // start a visit; zero or a negative value counts as 1.
        if (++menuShowings_ % (visitEvery > 0 ? visitEvery : 1) != 0) return false;
        busy_ = true;
        visit_ = Totals{};
        presses_ = 0;
        ticks_ = 0;
        Plan();
        waitUntil_ = ctx_.scene.time().unscaledTime + pause;
    }
    // Moving next_ to the end skips the remaining steps but still runs the closing part below, so
    // the visit is merged and reported with what it achieved.
    if (++ticks_ > kMaxTicks) next_ = plan_.size();  // stuck: give the run back
    // The small margin keeps rounding in the summed frame times from costing an extra frame.
    if (ctx_.scene.time().unscaledTime + 1e-9 < waitUntil_) return true;
    while (next_ < plan_.size()) {
        // An unfinished step keeps its place and is called again on a later frame. Finished steps
        // that pressed nothing run on into the next one within the same frame.
        if (!plan_[next_]()) return true;
        ++next_;
        if (ctx_.scene.time().unscaledTime + 1e-9 < waitUntil_) return true;  // a press was made
    }
    busy_ = false;
    // Taking the present state here keeps a menu that is still up from counting as a new showing.
    // If it is hidden now, its next appearance does count.
    menuWasShown_ = MenuShown();
    plan_.clear();
    next_ = 0;
    ++totals_.visits;
    totals_.heroesBought += visit_.heroesBought;
    totals_.skinsBought += visit_.skinsBought;
    totals_.boxesOpened += visit_.boxesOpened;
    totals_.tasksClaimed += visit_.tasksClaimed;
    totals_.sawShop |= visit_.sawShop;
    totals_.sawBoxes |= visit_.sawBoxes;
    totals_.sawTasks |= visit_.sawTasks;
    // Called last, when busy_ is false and totals_ already includes this visit.
    if (onReport) onReport(Json(visit_));
    return false;
}

// Steps run strictly in the order they are queued, and both shop cursors start afresh with each
// plan.
void MetaVisitor::Plan() {
    plan_.clear();
    next_ = 0;
    ownedCard_ = 0;
    skinPage_ = -1;
    // Shop.
    Then([this] { return Press(Find("ShopButton")) || Shown("ShopContainer"); });
    // Runs after the pause that follows the shop button's press, so it looks at the panel once it
    // has had time to open.
    Then([this] {
        visit_.sawShop = visit_.sawShop || Shown("ShopContainer");
        return true;
    });
    Then([this] { return ShopStep(); });
    // The close button first closes an open reveal, then leaves the shop.
    Then([this] { return !Press(Find("CloseShopButton")) && !Shown("ShopContainer"); });
    // Boxes: the menu lets the player in only with enough keys.
    Then([this] {
        // Too few keys still finishes the step; BoxesStep then finds its panel closed and finishes
        // at once too.
        const int keys = ctx_.playerStorage->ConcretePlayer().currency.collectedKey;
        if (keys < ctx_.gameStorage->GameBaseParameters().MaxKeyCount()) return true;
        Press(Find("KeyBoxButton"));
        visit_.sawBoxes = Shown("BoxesContainer");
        return true;
    });
    Then([this] { return BoxesStep(); });
    // Tasks.
    Then([this] { return Press(Find("TaskButton")) || Shown("TasksContainer") || !MenuShown(); });
    Then([this] { return TasksStep(); });
}

// One press per call at most; true once nothing more can be bought.
bool MetaVisitor::ShopStep() {
    engine::GameObject* root = Find("ShopPanel");
    auto* shop = root ? root->GetComponent<game::UIShopPanelController>() : nullptr;
    if (!shop || !shop->panelContainer || !shop->panelContainer->activeInHierarchy()) return true;
    game::Player& player = ctx_.playerStorage->ConcretePlayer();
    const bool revealOpen = Shown("SkinPreview");
    auto* reveal = Find("SkinPreviewRoot")->GetComponent<game::OpenedSkinPanelController>();

    // The one reveal panel serves two views, and its type decides whether a hero is for sale or an
    // owned hero's skins are being browsed.
    if (revealOpen && reveal->itenPanelType == game::ItenPanelType::Shop) {
        // A hero for sale the bot chose because it can pay: buy it.
        const int owned = static_cast<int>(player.playerAvailableHeroes.size());
        if (Press(Find("BuyButton"))) {
            // The owned list is compared across the press, so a press that adds no hero is not
            // counted.
            if (static_cast<int>(player.playerAvailableHeroes.size()) > owned) ++visit_.heroesBought;
            return false;
        }
        Press(Find("CloseShopButton"));
        return false;
    }
    if (revealOpen) {
        // Owned view: page once through the skins, buying what it can pay.
        const int count = static_cast<int>(reveal->heroSkinList().size());
        // -1 means that no card is being browsed; the first look at an opened card makes it page
        // 0.
        if (skinPage_ < 0) skinPage_ = 0;
        engine::GameObject* buy = Find("BuyButton");
        if (buy && buy->activeInHierarchy() && buy->GetComponent<engine::Button>()->interactable) {
            Press(buy);
            ++visit_.skinsBought;
            return false;
        }
        // With count = 3 the right button is pressed on pages 0 and 1; on page 2 the test 2 + 1 <
        // 3 fails and the card is closed below.
        if (skinPage_ + 1 < count && Press(Find("RightButton"))) {
            ++skinPage_;
            return false;
        }
        // The card counts as browsed only now, so the grid walk goes on with the next one and
        // starts that card at its first page.
        skinPage_ = -1;
        ++ownedCard_;
        Press(Find("CloseShopButton"));
        return false;
    }
    // The grids: an affordable hero for sale first, then each owned hero's skins.
    for (auto& card : shop->shopItemDisplayers) {
        if (!card || !card->gameObject()->activeInHierarchy()) continue;
        // The price is tested before the press, so a hero the player can't pay for is passed over
        // without being opened.
        if (player.currency._hard >= card->concreteCost &&
            Press(card->heroCardButton ? card->heroCardButton->gameObject() : nullptr))
            return false;
    }
    // ownedCard_ outlives the call, so the walk resumes where it stopped. Cards that are hidden,
    // too dear or not pressable are passed for the rest of the visit.
    while (ownedCard_ < shop->avaiableItemDisplayers.size()) {
        auto& card = shop->avaiableItemDisplayers[ownedCard_];
        if (card && card->gameObject()->activeInHierarchy() && card->EnoughCoinsToBuySkin() &&
            Press(card->heroCardButton ? card->heroCardButton->gameObject() : nullptr))
            return false;
        ++ownedCard_;
    }
    return true;
}

bool MetaVisitor::BoxesStep() {
    engine::GameObject* root = Find("BoxesPanel");
    auto* boxes = root ? root->GetComponent<game::BoxesPanelController>() : nullptr;
    if (!boxes || !boxes->panelContainer || !boxes->panelContainer->activeInHierarchy()) return true;
    visit_.sawBoxes = true;
    // Without keys no cell is tried, and the step goes straight to closing the panel.
    if (ctx_.playerStorage->ConcretePlayer().currency.collectedKey > 0) {
        for (auto& cell : boxes->boxCells) {
            if (!cell || !cell->IsAvailable()) continue;
            if (Press(cell->getBoxButton ? cell->getBoxButton->gameObject() : nullptr)) {
                ++visit_.boxesOpened;
                return false;
            }
        }
    }
    // Out of keys (or of closed boxes): the close button is shown at 0 keys only.
    if (Press(Find("BoxesCloseButton"))) return false;
    // Reports done only once the container is hidden, so the step repeats while the panel is still
    // up.
    return !boxes->panelContainer->activeInHierarchy();
}

bool MetaVisitor::TasksStep() {
    engine::GameObject* root = Find("TasksPanel");
    auto* tasks = root ? root->GetComponent<game::TasksPanelController>() : nullptr;
    if (!tasks || !tasks->panelContainer || !tasks->panelContainer->activeInHierarchy()) return true;
    visit_.sawTasks = true;
    // One reward is claimed per call. The close button is tried when no shown viewer accepts a
    // press, which leaves unfinished tasks as they are.
    for (auto& viewer : tasks->taskViewers) {
        if (!viewer || !viewer->gameObject()->activeInHierarchy() || !viewer->getRewardButton) continue;
        if (Press(viewer->getRewardButton->gameObject())) {
            ++visit_.tasksClaimed;
            return false;
        }
    }
    if (Press(Find("TasksCloseButton"))) return false;
    return !tasks->panelContainer->activeInHierarchy();
}

}  // namespace app::bot
