/*
 * Checks the shop and the skin reveal that opens from its cards: which heroes are owned or for
 * sale, paging through skins, buying, the video that pays coins, closing, and turning the hero on
 * the stage. Input goes through the real dispatch, so a tap reaches the card or button, the
 * controller changes the player, and the tests read the labels, the wallet, the analytics events
 * and the saved JSON. The player's fitted hero and skin follow the preview, while the current ones
 * change on buying or selecting; many tests rest on that difference.
 */
#include "game/ui/meta/UIShopPanelController.h"

#include <filesystem>

#include "engine/Json.h"
#include "game/player/PlayerBehaviour.h"
#include "game/ui/meta/OpenedSkinPanelController.h"
#include "game/ui/meta/ShopItemDisplayer.h"
#include "support/ComposedGame.h"

namespace metatest {
namespace {

using composed::MetaScreens;
using game::HeroType;
using game::ItenPanelType;
using game::SkinType;

class Shop : public MetaScreens {
protected:
    game::UIShopPanelController* shop() const { return Find("ShopPanel")->GetComponent<game::UIShopPanelController>(); }
    game::OpenedSkinPanelController* reveal() const {
        return Find("SkinPreviewRoot")->GetComponent<game::OpenedSkinPanelController>();
    }
    // Collects the cards that are really visible, from the owned list or from the list for sale.
    // Cards that exist but are inactive are left out, and the list order is kept, which is why
    // tests can rely on index 0 being the starting hero.
    std::vector<game::ShopItemDisplayer*> ShownCards(bool available) const {
        std::vector<game::ShopItemDisplayer*> out;
        for (auto& c : available ? shop()->avaiableItemDisplayers : shop()->shopItemDisplayers)
            if (c && c->gameObject()->activeInHierarchy()) out.push_back(c.Get());
        return out;
    }
    // Gives null when the hero has no visible card for sale. The purchase test uses this to see
    // that a bought hero has left that list.
    game::ShopItemDisplayer* ShopCard(HeroType h) const {
        for (auto* c : ShownCards(false))
            if (c->HeroType() == h) return c;
        return nullptr;
    }
    std::string Text(const std::string& name) const { return Find(name)->GetComponent<engine::Text>()->text; }
    bool Interactable(const std::string& name) const {
        return Find(name)->GetComponent<engine::Button>()->interactable;
    }
};

// The shop with the shipped catalogue: its nine heroes overflow the view.
class ShippedShop : public Shop {
protected:
    std::shared_ptr<game::SkinStorage> Catalogue() const override {
        return std::make_shared<game::SkinStorage>(
            game::SkinStorage::Load(std::filesystem::path(SMASHWAY_ASSETS_DIR) / "heroes.json"));
    }
};

// A finger that drags the list from a card scrolls it and opens nothing; a still tap on the
// card opens it; the wheel scrolls the same list.
TEST_F(ShippedShop, ADragThatScrollsTheCardsOpensNoCardAndTheWheelScrollsThem) {
    ShowAlone(game::UIPanelType::Shop);
    Frames(2);
    engine::RectTransform* content = app::ui::RectOf(Find("ShopContent"));
    const engine::Rect view = app::ui::RectOf(Find("ShopScroll"))->worldRect();
    // If the list fitted the view there would be nothing to scroll, and the checks below would say
    // nothing about dragging.
    ASSERT_GT(content->rect().size().y, view.size().y) << "the fixture's list must overflow";
    game::ShopItemDisplayer* card = ShownCards(true)[0];
    const glm::vec2 at = app::ui::RectOf(card->gameObject())->worldRect().center();
    ctx->input.PointerDown(at);
    // Five moves of 30 carry the pointer 150 units up from the card's centre, and the release is
    // at the last of these points. The press therefore begins and may end over cards, yet must not
    // count as a tap.
    for (int i = 1; i <= 5; ++i) ctx->input.PointerMove(at + glm::vec2(0.f, 30.f * static_cast<float>(i)));
    ctx->input.PointerUp(at + glm::vec2(0.f, 150.f));
    Frames();
    EXPECT_FALSE(Shown("SkinPreview"));
    EXPECT_GT(content->anchoredPosition.y, 0.f);

    ctx->input.Scroll(view.center(), {0.f, 5.f});  // back up to the top
    // Scrolling up by 5 stops at the top, at exactly 0. One notch down then moves the content by
    // one scrollSensitivity, and the notch back up returns the card to its first place before it
    // is tapped.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.f);
    ctx->input.Scroll(view.center(), {0.f, -1.f});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, shop()->shopScrollRect->scrollSensitivity);
    ctx->input.Scroll(view.center(), {0.f, 1.f});
    Frames();
    Tap(card->gameObject());
    EXPECT_TRUE(Shown("SkinPreview"));
}

TEST_F(Shop, FirstRunShowsTheStartingHeroSelectedAndEveryOtherHeroForSale) {
    ShowAlone(game::UIPanelType::Shop);
    auto available = ShownCards(true);
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0]->HeroType(), HeroType::Puppet);
    EXPECT_EQ(available[0]->ItenPanelType(), ItenPanelType::Available);
    EXPECT_TRUE(available[0]->selectContainer->activeSelf());
    EXPECT_FALSE(available[0]->moneyText->gameObject()->activeSelf());
    // The chosen hero's card shows its portrait in the chosen skin, its name clear of it.
    EXPECT_EQ(available[0]->itemImage->sprite, "hero:1:1");
    // One card of each kind is checked from the picture downwards, with y growing upwards: the top
    // of the name may not rise above the bottom of the picture, nor the top of the price above the
    // bottom of the name. The owned card hides its price, so the last check is skipped for it.
    for (auto* card : {available[0], ShownCards(false)[0]}) {
        const engine::Rect picture = app::ui::RectOf(card->itemImage->gameObject())->worldRect();
        const engine::Rect name = app::ui::RectOf(card->heroName->gameObject())->worldRect();
        EXPECT_LE(name.max.y, picture.min.y) << card->heroName->text;
        if (card->moneyText->gameObject()->activeSelf()) {
            EXPECT_LE(app::ui::RectOf(card->moneyText->gameObject())->worldRect().max.y, name.min.y);
        }
    }

    auto forSale = ShownCards(false);
    ASSERT_EQ(forSale.size(), 2u);
    EXPECT_EQ(forSale[0]->HeroType(), HeroType::Nulk);
    EXPECT_EQ(forSale[0]->heroName->text, "Nulk");
    EXPECT_EQ(forSale[0]->moneyText->text, "200");
    // The sprite key holds the hero's number and then the skin's: Nulk is 2 and Alpha is 1, the
    // same numbers the save uses.
    EXPECT_EQ(forSale[0]->itemImage->sprite, "hero:2:1");
    EXPECT_EQ(forSale[1]->heroName->text, "Hero");  // a nameless hero
    EXPECT_FALSE(forSale[0]->selectContainer->activeSelf());
    // Attention only where the player could pay: nothing with an empty wallet.
    EXPECT_FALSE(forSale[0]->achtungImage->activeSelf());
    EXPECT_FALSE(Shown("GetCoinsButton"));
}

TEST_F(Shop, BuyingAHeroMakesItOwnedChosenSavedAndLeavesTheRevealInTheOwnedView) {
    // 250 covers the price of 200, so the card draws attention and 50 is left after the purchase.
    player().currency._hard = 250;
    ShowAlone(game::UIPanelType::Shop);
    ASSERT_TRUE(ShopCard(HeroType::Nulk)->achtungImage->activeSelf());
    Tap(ShopCard(HeroType::Nulk)->gameObject());

    ASSERT_TRUE(Shown("SkinPreview"));
    EXPECT_FALSE(Shown("HeroRectContainer"));
    EXPECT_EQ(Text("Cost"), "200");
    EXPECT_EQ(Find("CostCoinImage")->GetComponent<engine::Image>()->sprite, "hard_coin");
    EXPECT_EQ(Text("SkinName"), "Nulk Green");
    // Opening the reveal only dresses the hero for a look. The current hero stays Puppet until the
    // purchase goes through.
    EXPECT_EQ(player().fittedHero, HeroType::Nulk);  // previewed
    EXPECT_EQ(player().currentHero, HeroType::Puppet);
    ASSERT_TRUE(Interactable("BuyButton"));
    Tap("BuyButton");

    ASSERT_NE(player().GetPalyerHeroByType(HeroType::Nulk), nullptr);
    EXPECT_TRUE(player().GetPalyerHeroByType(HeroType::Nulk)->HasSkin(SkinType::Alpha));
    EXPECT_EQ(player().currentHero, HeroType::Nulk);
    EXPECT_EQ(player().currentSkin, SkinType::Alpha);
    EXPECT_EQ(player().currency._hard, 50);
    ASSERT_EQ(Reports("skin_unlock"), 1);
    // The parameter is read from the last event, so this also expects nothing else to be reported
    // after the purchase.
    EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(analytics->events.back(), "unlock_type"), "specific_currency");
    // The reveal stays open after the purchase and turns from the sale view into the owned view:
    // the buy button goes and the selected mark takes its place.
    EXPECT_EQ(reveal()->itenPanelType, ItenPanelType::Available);
    EXPECT_TRUE(Shown("SelectedContainer"));
    EXPECT_FALSE(Shown("BuyButton"));

    // The purchase is in the store already, not only at the next pause.
    auto saved = engine::json::parse(Stored());
    EXPECT_EQ(saved["playerAvailableHeroes"].size(), 2u);
    EXPECT_EQ(saved["currentHero"], 2);

    Tap("CloseShopButton");  // closes the reveal
    // The card has moved from one list to the other, and the selected mark has moved with the
    // choice from Puppet to Nulk.
    EXPECT_EQ(ShopCard(HeroType::Nulk), nullptr);
    auto available = ShownCards(true);
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(available[1]->HeroType(), HeroType::Nulk);
    EXPECT_TRUE(available[1]->selectContainer->activeSelf());
    EXPECT_FALSE(available[0]->selectContainer->activeSelf());
}

TEST_F(Shop, AHeroForSaleBeyondTheWalletCannotBeBought) {
    // One coin short of the price of 200, which pins the edge of the comparison.
    player().currency._hard = 199;
    ShowAlone(game::UIPanelType::Shop);
    Tap(ShopCard(HeroType::Nulk)->gameObject());
    EXPECT_FALSE(Interactable("BuyButton"));
    // The tap is sent although the button is disabled, so the dispatch and the button are tested
    // as well as the flag. No hero, no payment and no report may come of it.
    Tap("BuyButton");
    EXPECT_EQ(player().GetPalyerHeroByType(HeroType::Nulk), nullptr);
    EXPECT_EQ(player().currency._hard, 199);
    EXPECT_EQ(Reports("skin_unlock"), 0);
}

TEST_F(Shop, PagingThroughSkinsWrapsAroundBothWays) {
    ShowAlone(game::UIPanelType::Shop);
    Tap(ShownCards(true)[0]->gameObject());
    ASSERT_TRUE(Shown("SkinsContainer"));
    EXPECT_EQ(Text("SkinName"), "Pal");
    EXPECT_EQ(reveal()->pointsList[0]->sprite, reveal()->pointActive);
    // Puppet has three skins, at indexes 0 to 2. Left from 0 wraps to 2, right from 2 wraps to 0,
    // and one more step right reaches index 1, Pal Blue.
    Tap("LeftButton");
    EXPECT_EQ(Text("SkinName"), "Pal Gold");
    EXPECT_EQ(reveal()->currentPoint, 2);
    EXPECT_EQ(reveal()->pointsList[2]->sprite, reveal()->pointActive);
    // The point that was left has to go back to the inactive sprite, otherwise two points would
    // look current.
    EXPECT_EQ(reveal()->pointsList[0]->sprite, reveal()->pointDissable);
    // Paging changes the fitted skin along with the text, so the preview shows the skin being
    // named.
    EXPECT_EQ(player().fittedSkin, SkinType::Gamma);
    Tap("RightButton");
    EXPECT_EQ(Text("SkinName"), "Pal");
    Tap("RightButton");
    EXPECT_EQ(Text("SkinName"), "Pal Blue");
    EXPECT_EQ(Text("Cost"), "300");
    EXPECT_EQ(Find("CostCoinImage")->GetComponent<engine::Image>()->sprite, "coin");
}

TEST_F(Shop, GetCoinsIsOfferedOnlyForAnUnaffordableSoftSkinAndPaysOnlyFromTheReward) {
    player().currency._soft = 100;
    ShowAlone(game::UIPanelType::Shop);
    Tap(ShownCards(true)[0]->gameObject());
    EXPECT_FALSE(Shown("GetCoinsButton"));  // the owned, chosen skin
    Tap("RightButton");                     // Pal Blue, 300 soft
    ASSERT_TRUE(Shown("GetCoinsButton"));
    EXPECT_FALSE(Interactable("BuyButton"));
    EXPECT_EQ(Text("Count"), "500");

    Tap("GetCoinsButton");
    // The tap only files a request: the fixture keeps the placement and the callback, and the
    // wallet is untouched until the callback runs.
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0], game::PlacementType::rwd_add_money);
    EXPECT_EQ(player().currency._soft, 100);  // asked for, not yet earned

    // Running the kept callback plays the part of a video watched to its end. The 100 coins become
    // 600, which covers the price of 300, so the open reveal must enable the buy button and
    // withdraw the offer by itself.
    pendingReward();
    Frames();
    EXPECT_EQ(player().currency._soft, 600);
    EXPECT_TRUE(Interactable("BuyButton"));
    EXPECT_FALSE(Shown("GetCoinsButton"));

    Tap("RightButton");  // Pal Gold, 50 hard: a hard price never offers the video
    EXPECT_FALSE(Interactable("BuyButton"));
    EXPECT_FALSE(Shown("GetCoinsButton"));
}

TEST_F(Shop, BuyingASkinPaysItsCurrencySelectsAndSavesIt) {
    // 350 soft coins less the price of 300 leave 50. The skin is added to the hero already owned,
    // and the save then holds skin number 2, which is Beta.
    player().currency._soft = 350;
    ShowAlone(game::UIPanelType::Shop);
    Tap(ShownCards(true)[0]->gameObject());
    Tap("RightButton");
    ASSERT_TRUE(Interactable("BuyButton"));
    Tap("BuyButton");
    EXPECT_EQ(player().currency._soft, 50);
    EXPECT_TRUE(player().GetPalyerHeroByType(HeroType::Puppet)->HasSkin(SkinType::Beta));
    EXPECT_EQ(player().currentSkin, SkinType::Beta);
    EXPECT_TRUE(Shown("SelectedContainer"));
    EXPECT_EQ(Reports("skin_unlock"), 1);
    EXPECT_EQ(engine::json::parse(Stored())["currentSkin"], 2);

    // Back on the owned first skin: it can be selected again, for nothing.
    Tap("LeftButton");
    ASSERT_TRUE(Shown("SelectButton"));
    Tap("SelectButton");
    EXPECT_EQ(player().currentSkin, SkinType::Alpha);
    EXPECT_EQ(player().currency._soft, 50);
    EXPECT_EQ(engine::json::parse(Stored())["currentSkin"], 1);
}

TEST_F(Shop, CloseFirstClosesTheRevealRestoringTheChosenHeroThenReturnsToTheMenu) {
    std::vector<game::UIPanelType> asked;
    // The handler holds a reference to the local list, so it has to be unsubscribed before the
    // test returns, or a later raise would write to a list that is gone.
    game::UIController::ShowUIPanelAloneAction.Subscribe(this, 2, [&](game::UIPanelType t) { asked.push_back(t); });
    ShowAlone(game::UIPanelType::Shop);
    // Opening the shop is itself recorded by the handler, so the list is emptied to leave only
    // what the close button asks for.
    asked.clear();
    Tap(ShopCard(HeroType::Nulk)->gameObject());
    EXPECT_EQ(player().fittedHero, HeroType::Nulk);

    Tap("CloseShopButton");
    EXPECT_FALSE(Shown("SkinPreview"));
    EXPECT_TRUE(Shown("HeroRectContainer"));
    EXPECT_EQ(player().fittedHero, HeroType::Puppet);
    // The first close stays inside the shop: the reveal goes, the hero list returns and the chosen
    // hero is fitted again, without any panel being requested.
    EXPECT_TRUE(asked.empty());

    Tap("CloseShopButton");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], game::UIPanelType::Main);
    EXPECT_FALSE(Shown("ShopContainer"));
    game::UIController::ShowUIPanelAloneAction.Unsubscribe(this, 2);
}

TEST_F(Shop, LeavingTheShopWhileARevealIsOpenStillPutsTheChosenHeroBack) {
    ShowAlone(game::UIPanelType::Shop);
    Tap(ShopCard(HeroType::Thor)->gameObject());
    ASSERT_EQ(player().fittedHero, HeroType::Thor);
    // The shop is left by switching panels and not by its close button, so the clean-up must also
    // run when the panel is hidden. Without it the player would keep showing Thor, a hero who is
    // not owned.
    ShowAlone(game::UIPanelType::Main);
    EXPECT_EQ(player().fittedHero, HeroType::Puppet);
    ShowAlone(game::UIPanelType::Shop);
    EXPECT_FALSE(Shown("SkinPreview"));
    EXPECT_TRUE(Shown("HeroRectContainer"));
}

TEST_F(Shop, OwningEveryHeroAddsTheComingSoonCardOnce) {
    player().AddHeroOrSkin(HeroType::Nulk, game::UnlockType::specific_currency, SkinType::Alpha);
    ShowAlone(game::UIPanelType::Shop);
    // Thor is still for sale at this point, so the card must not have been made yet.
    EXPECT_FALSE(shop()->comingSoonHero);
    player().AddHeroOrSkin(HeroType::Thor, game::UnlockType::specific_currency, SkinType::Alpha);
    ShowAlone(game::UIPanelType::Shop);
    ASSERT_TRUE(shop()->comingSoonHero);
    engine::GameObject* soon = shop()->comingSoonHero.Get();
    ShowAlone(game::UIPanelType::Main);
    ShowAlone(game::UIPanelType::Shop);
    // The same object after reopening shows that the card is kept and not made again on every
    // visit.
    EXPECT_EQ(shop()->comingSoonHero.Get(), soon);
    EXPECT_TRUE(ShownCards(false).empty());
    EXPECT_EQ(ShownCards(true).size(), 3u);
    // A single-skin hero shows no paging.
    Tap(ShownCards(true)[2]->gameObject());
    EXPECT_FALSE(Shown("SkinsContainer"));
}

TEST_F(Shop, DraggingSidewaysTurnsTheStageHeroAndClosingTurnsItBack) {
    auto* stage = ctx->scene.CreateGameObject("StageHero");
    // The object stays inactive while the behaviour gets its references, so it starts only when
    // they are all set.
    stage->SetActive(false);
    auto* behaviour = stage->AddComponent<game::PlayerBehaviour>();
    behaviour->dependencyContainer = ctx->dependencyContainer.get();
    behaviour->playerStorage = ctx->playerStorage.get();
    behaviour->skinStorage = ctx->skinStorage.get();
    stage->SetActive(true);
    // The drag finds the hero on the stage through the container, so without this entry there
    // would be nothing to turn.
    ctx->dependencyContainer->PlayerBehaviour = behaviour;
    // A start of 90 degrees keeps the small turns well away from zero, where angles wrap, and
    // gives closing a value to return to that is not the default.
    stage->transform().SetLocalEulerAngles({0.f, 90.f, 0.f});

    ShowAlone(game::UIPanelType::Shop);
    Tap(ShopCard(HeroType::Nulk)->gameObject());
    const glm::vec2 at = app::ui::RectOf(Find("DragArea"))->worldRect().center();
    auto yaw = [&] { return stage->transform().localEulerAngles().y; };
    ctx->input.PointerDown(at);
    ctx->input.PointerMove(at + glm::vec2(30.f, 0.f));   // starts the drag: one step
    ctx->input.PointerMove(at + glm::vec2(60.f, 5.f));   // mostly sideways: one more
    ctx->input.PointerMove(at + glm::vec2(62.f, 60.f));  // vertical: nothing
    ctx->input.PointerUp(at + glm::vec2(62.f, 60.f));
    // Two sideways moves to the right take one degree each, from 90 to 88. The third move goes 2
    // across and 55 up, so it counts as vertical and turns nothing. The step does not depend on
    // the distance moved.
    EXPECT_NEAR(yaw(), 88.f, 1e-3f);
    ctx->input.PointerDown(at);
    ctx->input.PointerMove(at - glm::vec2(30.f, 0.f));
    ctx->input.PointerUp(at - glm::vec2(30.f, 0.f));
    // One move to the left turns the hero the other way, from 88 to 89.
    EXPECT_NEAR(yaw(), 89.f, 1e-3f);

    Tap("CloseShopButton");
    // Closing puts back the angle from before the drags, not a fixed front view.
    EXPECT_NEAR(yaw(), 90.f, 1e-3f);
    EXPECT_EQ(player().fittedHero, HeroType::Puppet);
}

}  // namespace
}  // namespace metatest
