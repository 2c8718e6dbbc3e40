/*
 * Each test puts keys, and usually skins, into the player's profile, shows the boxes panel,
 * presses cells and then reads the outcome from the profile, the saved JSON and what is visible.
 * Keys and skins are set before the panel is shown, because the choice of best prize and the
 * usable buttons are checked straight after showing. Rewards vary within a range, so tests read a
 * cell's reward before pressing it and compare the balance with that.
 */
#include "game/ui/meta/BoxesPanelController.h"

#include "engine/Json.h"
#include "game/ui/meta/BoxCellController.h"
#include "support/ComposedGame.h"

namespace metatest {
namespace {

using composed::MetaScreens;
using game::BoxType;
using game::HeroType;
using game::SkinType;

class Boxes : public MetaScreens {
protected:
    game::BoxesPanelController* panel() const { return Find("BoxesPanel")->GetComponent<game::BoxesPanelController>(); }
    std::vector<game::BoxCellController*> Cells() const {
        std::vector<game::BoxCellController*> out;
        for (auto& c : panel()->boxCells) out.push_back(c.Get());
        return out;
    }
    std::vector<game::BoxCellController*> CellsOf(BoxType type) const {
        std::vector<game::BoxCellController*> out;
        for (auto* c : Cells())
            if (c->boxType == type) out.push_back(c);
        return out;
    }
    // Counts buttons that accept a press, not closed boxes: it is 0 when the keys run out with six
    // boxes still closed, and 9 after a refill with three already open.
    int Interactable() const {
        int n = 0;
        for (auto* c : Cells()) n += c->getBoxButton->interactable ? 1 : 0;
        return n;
    }
    int keys() { return player().currency.collectedKey; }
    // Adds the two skins the hero box can award. With both owned the best prize is coins, so tests
    // that call this before showing the panel deal with coin rewards only.
    void OwnEverySkin() {
        for (SkinType s : {SkinType::Beta, SkinType::Gamma})
            player().AddHeroOrSkin(HeroType::Puppet, game::UnlockType::specific_currency, s);
    }
};

TEST_F(Boxes, ThreeKeysOpenThreeBoxesThenOnlyCloseAndMoreKeysRemain) {
    OwnEverySkin();
    player().currency.collectedKey = 3;
    ShowAlone(game::UIPanelType::Boxes);
    ASSERT_EQ(Cells().size(), 9u);
    EXPECT_EQ(Interactable(), 9);
    EXPECT_FALSE(Shown("BoxesCloseButton"));
    EXPECT_FALSE(Shown("MoreKeysButton"));
    EXPECT_EQ(Find("Key2")->GetComponent<engine::Image>()->sprite, "key");

    // Eight normal cells plus one best prize make up the nine. Pressing only normal ones keeps
    // each reward in the 100 to 115 range.
    auto normal = CellsOf(BoxType::Normal);
    ASSERT_EQ(normal.size(), 8u);
    // Running total of the balance, which starts at zero: rewards of 100, 105 and 115 would be
    // checked as 100, 205 and 320.
    int expected = 0;
    for (int i = 0; i < 3; ++i) {
        const int reward = normal[static_cast<std::size_t>(i)]->coinReward;
        EXPECT_TRUE(reward == 100 || reward == 105 || reward == 110 || reward == 115) << reward;
        expected += reward;
        Tap(normal[static_cast<std::size_t>(i)]->gameObject());
        EXPECT_EQ(player().currency._soft, expected);  // paid at the press, before the spin
        EXPECT_EQ(keys(), 2 - i);
    }
    EXPECT_EQ(Interactable(), 0);
    EXPECT_TRUE(Shown("BoxesCloseButton"));
    EXPECT_TRUE(Shown("MoreKeysButton"));
    EXPECT_EQ(Find("Key0")->GetComponent<engine::Image>()->sprite, "lock");
    EXPECT_EQ(engine::json::parse(Stored())["currency"]["collectedKey"], 0);
    EXPECT_EQ(engine::json::parse(Stored())["currency"]["_soft"], expected);

    // A closed box without a key pays nothing and says so: it and the spent key slots pulse.
    Tap(normal[3]->gameObject());
    EXPECT_EQ(player().currency._soft, expected);
    // The icon is still there, so the refused press did not open the box.
    EXPECT_TRUE(normal[3]->boxIcon->gameObject()->activeSelf());
    // Read while the pulse is still running; half a second later both scales must be back at 1.
    EXPECT_GT(normal[3]->boxIcon->transform().localScale.x, 1.2f);
    EXPECT_GT(Find("Key0")->transform().localScale.x, 1.2f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(normal[3]->boxIcon->transform().localScale.x, 1.f);
    EXPECT_FLOAT_EQ(Find("Key0")->transform().localScale.x, 1.f);

    // Once the spin is over the box shows what it paid.
    Frames(10);
    EXPECT_FALSE(normal[0]->boxIcon->gameObject()->activeSelf());
    EXPECT_TRUE(normal[0]->coinContainer->activeSelf());
    EXPECT_EQ(normal[0]->coinRewardCounter->text, std::to_string(normal[0]->coinReward));
}

TEST_F(Boxes, TheHeroBoxMakesTheMissingSkinOwnedChosenAndOnStage) {
    player().currency.collectedKey = 3;
    ShowAlone(game::UIPanelType::Boxes);
    EXPECT_TRUE(Shown("SkinBestPrize"));
    EXPECT_FALSE(Shown("CoinsBestPrize"));
    auto hero = CellsOf(BoxType::Hero);
    ASSERT_EQ(hero.size(), 1u);
    // Either missing skin may be the prize, so the choice is noted before the press and every
    // later check follows it.
    const SkinType won = hero[0]->skinType;
    ASSERT_TRUE(won == SkinType::Beta || won == SkinType::Gamma);
    EXPECT_EQ(hero[0]->heroType, HeroType::Puppet);
    EXPECT_EQ(hero[0]->coinReward, 0);
    // The sprite key ends in the skin's enum number, so a value of 2 gives "hero:1:2". The best
    // prize picture and the opened box must both show this same key.
    const std::string icon = "hero:1:" + std::to_string(static_cast<int>(won));
    EXPECT_EQ(Find("SkinIcon")->GetComponent<engine::Image>()->sprite, icon);

    Tap(hero[0]->gameObject());
    EXPECT_TRUE(player().GetPalyerHeroByType(HeroType::Puppet)->HasSkin(won));
    EXPECT_EQ(player().currentSkin, won);
    EXPECT_EQ(player().fittedSkin, won);
    EXPECT_EQ(player().currency._soft, 0);
    ASSERT_EQ(Reports("skin_unlock"), 1);
    // Looks at the last event recorded, so the unlock report must not be followed by another one.
    EXPECT_EQ(sdk::RecordingAnalyticsSink::Param(analytics->events.back(), "unlock_type"), "random_achievement");
    EXPECT_EQ(engine::json::parse(Stored())["currentSkin"], static_cast<int>(won));
    Frames(10);
    EXPECT_TRUE(hero[0]->skinContainer->activeSelf());
    EXPECT_EQ(hero[0]->skinIcon->sprite, icon);
    EXPECT_EQ(hero[0]->skinNameText->text, won == SkinType::Beta ? "Pal Blue" : "Pal Gold");
    EXPECT_TRUE(app::ui::FindChild(hero[0]->skinContainer.Get(), "Worn")->activeInHierarchy());
}

TEST_F(Boxes, WithNoSkinMissingTheBestPrizeIsAnImprovedCoinBox) {
    OwnEverySkin();
    player().currency.collectedKey = 1;
    ShowAlone(game::UIPanelType::Boxes);
    EXPECT_TRUE(Shown("CoinsBestPrize"));
    EXPECT_FALSE(Shown("SkinBestPrize"));
    auto improved = CellsOf(BoxType::Improved);
    ASSERT_EQ(improved.size(), 1u);
    const int reward = improved[0]->coinReward;
    // Five times the normal rewards, step for step: 105 becomes 525 and 115 becomes 575.
    EXPECT_TRUE(reward == 500 || reward == 525 || reward == 550 || reward == 575) << reward;
    const std::string odds = Find("OddsText")->GetComponent<engine::Text>()->text;
    EXPECT_NE(odds.find("1 of 9 boxes"), std::string::npos) << odds;
    EXPECT_NE(odds.find("500-575 coins"), std::string::npos) << odds;
    EXPECT_NE(odds.find("100-115 coins"), std::string::npos) << odds;
    Tap(improved[0]->gameObject());
    EXPECT_EQ(player().currency._soft, reward);
}

TEST_F(Boxes, EachBoxPaysOnceDuringAndAfterItsSpin) {
    OwnEverySkin();
    player().currency.collectedKey = 3;
    ShowAlone(game::UIPanelType::Boxes);
    game::BoxCellController* cell = Cells()[4];
    const int reward = cell->coinReward;
    // No frame is stepped here between the two presses, so the second arrives before the spin has
    // advanced.
    ctx->input.TapElement(*app::ui::RectOf(cell->gameObject()));
    ctx->input.TapElement(*app::ui::RectOf(cell->gameObject()));  // mid-spin
    Frames(10);
    Tap(cell->gameObject());  // opened
    EXPECT_EQ(player().currency._soft, reward);
    // Two keys are left, so the later presses were refused because of the box itself and not for
    // want of a key.
    EXPECT_EQ(keys(), 2);
    EXPECT_FALSE(cell->IsAvailable());
}

TEST_F(Boxes, MoreKeysComeOnlyFromTheVideoRewardAndReopenTheGrid) {
    OwnEverySkin();
    player().currency.collectedKey = 3;
    ShowAlone(game::UIPanelType::Boxes);
    auto cells = Cells();
    for (int i = 0; i < 3; ++i) Tap(cells[static_cast<std::size_t>(i)]->gameObject());
    // The three cells may include the improved one, so the balance is noted here instead of being
    // checked against a fixed range.
    const int soft = player().currency._soft;
    Tap("MoreKeysButton");
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_EQ(placements[0], game::PlacementType::rwd_add_3_keys);
    EXPECT_EQ(keys(), 0);  // closing the video early grants nothing

    // Runs the callback kept from the video request, which stands for a video watched to the end.
    // The keys arrive only through this call.
    pendingReward();
    Frames();
    EXPECT_EQ(keys(), 3);
    EXPECT_EQ(Interactable(), 9);
    EXPECT_FALSE(Shown("BoxesCloseButton"));
    EXPECT_FALSE(Shown("MoreKeysButton"));
    EXPECT_EQ(engine::json::parse(Stored())["currency"]["collectedKey"], 3);
    Tap(cells[0]->gameObject());  // already open: only the click
    EXPECT_EQ(keys(), 3);
    EXPECT_EQ(player().currency._soft, soft);
}

TEST_F(Boxes, WhenEveryBoxIsOpenOnlyCloseIsOfferedAndItLeadsToTheMenu) {
    OwnEverySkin();
    player().currency.collectedKey = 9;
    ShowAlone(game::UIPanelType::Boxes);
    for (auto* c : Cells()) Tap(c->gameObject());
    EXPECT_EQ(keys(), 0);
    EXPECT_TRUE(Shown("BoxesCloseButton"));
    // The keys are at zero here too, but with no closed box left to spend them on, more are not
    // offered.
    EXPECT_FALSE(Shown("MoreKeysButton"));
    std::vector<game::UIPanelType> asked;
    // The handler writes to a local vector, so it is unsubscribed with the same owner and number
    // before the test ends.
    game::UIController::ShowUIPanelAloneAction.Subscribe(this, 2, [&](game::UIPanelType t) { asked.push_back(t); });
    Tap("BoxesCloseButton");
    game::UIController::ShowUIPanelAloneAction.Unsubscribe(this, 2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], game::UIPanelType::Main);
    EXPECT_FALSE(Shown("BoxesContainer"));
}

}  // namespace
}  // namespace metatest
