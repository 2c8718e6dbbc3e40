/*
 * Drives the main menu panel by writing profile fields, showing the panel and comparing texts,
 * sprites, visibility and fills with what that profile calls for. Many tests change the profile
 * and then show the menu again before they look; those about coins, tasks and the shop highlight
 * also check changes made while the menu stays up. Videos are scripted: a tap asks for a show, and
 * the test itself fires the reward. A second fixture adds a hero object to the scene, for dragging
 * and for starting the run.
 */
#include "game/ui/run/MainPanelController.h"

#include "game/services/ADS.h"
#include "support/ComposedGame.h"

namespace {

using composed::RunScreens;

class MainMenu : public RunScreens {
protected:
    // Runs 0.3 s after the panel is raised, so the checks see it settled and not in its first
    // frame.
    void ShowMenu() {
        ShowAlone(game::UIPanelType::Main);
        Seconds(0.3f);
    }
};

TEST_F(MainMenu, NewProfileSeesTheConsentEachTimeUntilAccept) {
    ShowMenu();
    EXPECT_TRUE(Shown("ConsentPanel", "ConsentContainer"));
    EXPECT_EQ(TextOf("ConsentPanel", "HeaderText"), "We've updated our Terms");
    Tap("ConsentPanel", "TermsButton");
    Tap("ConsentPanel", "PrivacyButton");
    // Both taps must have opened something, and the next check wants the same address from the two
    // buttons.
    ASSERT_EQ(ctx->application.openedUrls().size(), 2u);
    EXPECT_EQ(ctx->application.openedUrls()[0], ctx->application.openedUrls()[1]);
    EXPECT_TRUE(Shown("ConsentPanel", "ConsentContainer")) << "the links leave it open";

    // Leaving for the shop without accepting does not count as an answer, so the next show of the
    // menu has to bring the consent back.
    ShowAlone(game::UIPanelType::Shop);
    ShowMenu();
    EXPECT_TRUE(Shown("ConsentPanel", "ConsentContainer"));
    Tap("ConsentPanel", "AcceptButton");
    Seconds(0.3f);
    EXPECT_FALSE(Shown("ConsentPanel", "ConsentContainer"));
    EXPECT_TRUE(player().isGDRPUsed);
    // The same round trip as above, now with the flag set, to show that it is the accept that ends
    // the asking.
    ShowAlone(game::UIPanelType::Shop);
    ShowMenu();
    EXPECT_FALSE(Shown("ConsentPanel", "ConsentContainer"));
}

TEST_F(MainMenu, WorldAndLevelLabels) {
    struct Case {
        game::WorldType world;
        int passes;
        int level;
        const char* worldText;
        const char* levelText;
    };
    // Each completed pass adds three worlds to the number: Primitive on pass 0 is World 1, Mining
    // on pass 0 is World 2, and Primitive on pass 1 is 3 + 1 = World 4.
    const Case cases[] = {{game::WorldType::Primitive, 0, 1, "World 1", "Level 1/20"},
                          {game::WorldType::Mining, 0, 7, "World 2", "Level 7/20"},
                          {game::WorldType::Primitive, 1, 3, "World 4", "Level 3/20"},
                          // A crafted pass count stops at the largest number, not below 0.
                          {game::WorldType::Third, 2147483647, 20, "World 2147483647", "Level 20/20"}};
    for (const Case& c : cases) {
        player().worldType = c.world;
        player().numberOfCompletePasses = c.passes;
        player().playerCurrentLevel = c.level;
        ShowMenu();
        EXPECT_EQ(TextOf("MainPanel", "WorldNameText"), c.worldText);
        EXPECT_EQ(TextOf("MainPanel", "LevelText"), c.levelText);
        auto* fill = app::ui::FindChild(Find("MainPanel", "WorldProgress"), "Fill")->GetComponent<engine::Image>();
        // The bar counts the current level as filled: level 1 already shows 0.05, level 7 shows
        // 0.35 and level 20 shows a full bar.
        EXPECT_FLOAT_EQ(fill->fillAmount, static_cast<float>(c.level) / 20.f);
    }
}

TEST_F(MainMenu, KeySlotsAndTheBoxesButtonFollowTheKeys) {
    // Two and three keys stand on either side of the threshold. With 2, slots 0 and 1 show the
    // key, slot 2 the lock, and the button stays off; with 3 the slots are full and the button and
    // its attention icon come on.
    for (int keys : {2, 3}) {
        player().currency.collectedKey = keys;
        ShowMenu();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Find("MainPanel", "KeySlot" + std::to_string(i))->GetComponent<engine::Image>()->sprite,
                      i < keys ? "key" : "lock");
        EXPECT_EQ(Find("MainPanel", "KeyBoxButton")->GetComponent<engine::Button>()->interactable, keys == 3);
        EXPECT_EQ(Shown("MainPanel", "KeyBoxAttention"), keys == 3);
    }
}

TEST_F(MainMenu, ShopAttentionOnlyForSomethingAffordable) {
    ShowMenu();
    // The starting balance reaches no price in the shop, so the icon has to be off before the
    // coins are added.
    EXPECT_FALSE(Shown("MainPanel", "ShopAttention"));
    player().currency.AddCurrency(500, game::CurrencyType::HardCoin);  // the 500 hard hero
    ShowMenu();
    EXPECT_TRUE(Shown("MainPanel", "ShopAttention"));
}

TEST_F(MainMenu, ShopAttentionForAnAffordableSkinOfAnOwnedHeroInSoftOrHardCoins) {
    // The owned starting hero gets three skins to buy: 300 soft, 50 hard, 1 key.
    auto skin = [](game::SkinType t, game::CurrencyType cur, int cost) {
        game::Skin s;
        s.skinType = t;
        s.currencyType = cur;
        s.skinCost = cost;
        return s;
    };
    // These go into the catalogue the context holds, so all the cases below see the same three
    // priced skins; only the player's side changes from case to case.
    auto& skins = ctx->skinStorage->heroes[0].heroSkins;
    skins.push_back(skin(game::SkinType::Beta, game::CurrencyType::SoftCoin, 300));
    skins.push_back(skin(game::SkinType::Gamma, game::CurrencyType::HardCoin, 50));
    skins.push_back(skin(game::SkinType::Delta, game::CurrencyType::KeyCoin, 1));
    struct Case {
        const char* name;
        int soft, hard, keys;
        bool ownsPricedSkins;
        bool shown;
    };
    // The first row is one coin short of both skins (299 of 300, 49 of 50) and holds 3 keys
    // against the 1-key skin, so keys must not light the icon. The fourth owns both priced skins
    // and is one hard coin short of the 500 hero, which leaves its 100000 soft coins nothing to
    // buy. The fifth adds that one coin.
    const Case cases[] = {
        {"nothing affordable", 299, 49, 3, false, false},
        {"the soft skin at its price", 300, 0, 0, false, true},
        {"the hard skin at its price", 0, 50, 0, false, true},
        {"priced skins owned, a key skin and keys to spare", 100000, 499, 3, true, false},
        {"priced skins owned, the next hero at its price", 0, 500, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::Player& p = player();
        // The balances are set outright and not added to, so no case inherits coins from the one
        // before.
        p.currency._soft = c.soft;
        p.currency._hard = c.hard;
        p.currency.collectedKey = c.keys;
        game::PlayerHero* owned = p.GetPalyerHeroByType(game::HeroType::Puppet);
        ASSERT_NE(owned, nullptr);
        // Leaves the hero with exactly one skin. Without it the Beta and Gamma added by the fourth
        // case would still be there, and the fifth would add them a second time.
        owned->heroSkins.resize(1);
        if (c.ownsPricedSkins)
            for (game::SkinType t : {game::SkinType::Beta, game::SkinType::Gamma}) {
                game::PlayerHeroSkin s;
                s.skinType = t;
                owned->heroSkins.push_back(s);
            }
        ShowMenu();
        EXPECT_EQ(Shown("MainPanel", "ShopAttention"), c.shown);
    }
}

TEST_F(MainMenu, TaskAttentionLightsAsATaskCompletesWhileTheMenuIsUp) {
    // With the consent already given, its panel does not open when the menu is shown.
    player().isGDRPUsed = true;
    ShowMenu();
    EXPECT_FALSE(Shown("MainPanel", "TaskAttention"));
    // The upgrade's video is the first watched: the video task is done at once.
    Tap("MainPanel", "SpeedFuryElementButton");
    // An assert and not an expect, because the reward fired next only makes sense as the answer to
    // a video that was asked for.
    ASSERT_EQ(ads->shows.size(), 1u);
    ads->FireReward();
    EXPECT_TRUE(Shown("MainPanel", "TaskAttention")) << "without the menu shown again";
    game::PlayerTask* task = ctx->playerStorage->GetConcreteTask(game::TaskType::ViewingAds);
    // Swaps the finished video task for a new one. The icon is checked after another show of the
    // menu, when no completed task is left to light it.
    ctx->playerStorage->GetNewTask(*task);
    ShowMenu();
    EXPECT_FALSE(Shown("MainPanel", "TaskAttention"));
}

TEST_F(MainMenu, UpgradeOffersAVideoWhenUnaffordableAndBuysAtExactlyThePrice) {
    player().isGDRPUsed = true;
    // 99 is one coin short of the first level's price of 100, so the card must offer the video.
    player().currency.AddCurrency(99, game::CurrencyType::SoftCoin);
    ShowMenu();
    auto* card = Find("MainPanel", "SpeedFuryElement");
    EXPECT_EQ(app::ui::FindChild(card, "CostText")->GetComponent<engine::Text>()->text, "x100");
    EXPECT_EQ(app::ui::FindChild(card, "Header")->GetComponent<engine::Text>()->text, "Speed Fury");
    // The two containers exclude each other: the video one shows while the coins fall short, the
    // price one once they suffice.
    EXPECT_TRUE(app::ui::FindChild(card, "RevardContainer")->activeInHierarchy());
    EXPECT_FALSE(app::ui::FindChild(card, "CostContainer")->activeInHierarchy());
    Tap("MainPanel", "SpeedFuryElementButton");
    ASSERT_EQ(ads->shows.size(), 1u);
    ads->FireReward();
    EXPECT_EQ(player().speedFuryLv, 1);
    EXPECT_NEAR(player().furySpeed, 5.16129f, 1e-4f);
    // A level paid by video leaves the coins alone.
    EXPECT_EQ(player().currency.Soft(), 99);

    player().currency.AddCurrency(101, game::CurrencyType::SoftCoin);  // 200: the second level's price
    ShowMenu();
    Tap("MainPanel", "SpeedFuryElementButton");
    EXPECT_EQ(player().speedFuryLv, 2);
    // Ending at exactly 0 shows that a balance equal to the price is enough and that the whole
    // price is taken.
    EXPECT_EQ(player().currency.Soft(), 0);
    // The card shows one more than the stored level, so a speedFuryLv of 2 reads as 3.
    EXPECT_EQ(app::ui::FindChild(card, "LevelText")->GetComponent<engine::Text>()->text, "3");
    // The purchase is already in the stored save at this point, with no separate save step in the
    // test.
    EXPECT_NE(ctx->prefs->GetString("_playerSave").find("\"speedFuryLv\":2"), std::string::npos);
}

// Coins that arrive or go while the menu is up (offline earnings, a box, a task) change the
// badge before the next frame is drawn, so the badge always tells what a press does.
TEST_F(MainMenu, UpgradeBadgesFollowCoinsThatChangeWhileTheMenuIsUp) {
    player().isGDRPUsed = true;
    ShowMenu();
    auto* card = Find("MainPanel", "OfflineMoneyElement");
    auto videoBadge = [&] { return app::ui::FindChild(card, "RevardContainer")->activeInHierarchy(); };
    auto priceBadge = [&] { return app::ui::FindChild(card, "CostContainer")->activeInHierarchy(); };
    EXPECT_TRUE(videoBadge());
    player().currency.AddCurrency(2366, game::CurrencyType::SoftCoin);
    // One frame and no new show of the menu: the badge has to follow the balance by itself.
    Frames(1);
    EXPECT_TRUE(priceBadge());
    EXPECT_FALSE(videoBadge());
    Tap("MainPanel", "OfflineMoneyElementButton");
    EXPECT_EQ(player().offlineMoneyLv, 1);
    // 2366 - 1366 = 1000, the price of the first level, paid in coins without asking for a video.
    EXPECT_EQ(player().currency.Soft(), 1366);
    EXPECT_TRUE(ads->shows.empty());
    // 1366 still pays the next level (1100); 1000 does not, and the press asks for a video.
    EXPECT_TRUE(priceBadge());
    // 1366 - 366 = 1000, which is 100 short of the next level.
    player().currency.MinusCurrency(366, game::CurrencyType::SoftCoin);
    Frames(1);
    EXPECT_TRUE(videoBadge());
    EXPECT_FALSE(priceBadge());
    Tap("MainPanel", "OfflineMoneyElementButton");
    // Asking for the video takes no coins.
    EXPECT_EQ(player().currency.Soft(), 1000);
    EXPECT_EQ(ads->shows.size(), 1u);
}

// While the shop's attention icon is up the menu keeps the shop's highlight turning,
// breathing and flickering; without it the highlight is hidden, and hiding the menu rests it.
TEST_F(MainMenu, TheShopHighlightRunsWhileTheShopCallsForAttention) {
    player().isGDRPUsed = true;
    auto* menu = ctx->scene.Find("MainPanel")->GetComponent<game::MainPanelController>();
    ASSERT_NE(menu, nullptr);
    ShowMenu();
    EXPECT_FALSE(menu->CanHighlightShop());
    EXPECT_FALSE(Shown("MainPanel", "ShopHighlight"));

    // The highlight is still hidden here; its transform and image are kept so that the same object
    // can be measured while it runs and after it stops.
    engine::Transform& t = Find("MainPanel", "ShopHighlight")->transform();
    auto* image = t.gameObject()->GetComponent<engine::Image>();
    // Read before the highlight has run, as the opacity it must return to when the menu is hidden.
    const float rest = image->color.a;
    player().currency.AddCurrency(500, game::CurrencyType::HardCoin);  // a hero to buy
    // Raised directly and not through ShowMenu, whose extra 0.3 s would lengthen the 1.5 s
    // measured below.
    ShowAlone(game::UIPanelType::Main);
    ASSERT_TRUE(Shown("MainPanel", "ShopHighlight"));
    Seconds(1.5f);
    const float angle = t.localEulerAngles().z, scale = t.localScale.x, alpha = image->color.a;
    // In 1.5 s a 10 s turn covers 54 degrees and a 6 s turn covers 90, so with a degree of slack
    // the angle must lie between 53 and 91.
    EXPECT_GT(angle, 360.f * 1.5f / 10.f - 1.f);  // one turn takes 6 to 10 s, at an even pace
    EXPECT_LT(angle, 360.f * 1.5f / 6.f + 1.f);
    // The scale swings between 1 and 1.1 and the opacity between its resting value and 0.9; after
    // 1.5 s both must have left their lower end.
    EXPECT_GT(scale, 1.f);
    EXPECT_LE(scale, 1.1f);
    EXPECT_GT(alpha, rest);
    EXPECT_LE(alpha, 0.9f);
    Seconds(30.f);  // endless: still moving long after the first loops
    EXPECT_NE(t.localEulerAngles().z, angle);
    EXPECT_LE(t.localScale.x, 1.1f + 1e-4f);
    EXPECT_GE(t.localScale.x, 1.f - 1e-4f);

    // Hiding the menu puts scale and opacity back to rest. Of the angle the test asks only that it
    // stops changing, so it is read after the hide and compared a second later.
    ShowAlone(game::UIPanelType::Shop);
    EXPECT_FLOAT_EQ(t.localScale.x, 1.f);
    EXPECT_FLOAT_EQ(image->color.a, rest);
    const float frozen = t.localEulerAngles().z;
    Seconds(1.f);
    EXPECT_FLOAT_EQ(t.localEulerAngles().z, frozen);
}

TEST_F(MainMenu, OfflineElementShowsTheHourlyRateAndNoLevel) {
    // 10 a minute is 600 an hour, and at stored level 2 the rate is a fifth higher, which gives
    // the 720 on the card.
    ctx->gameStorage->gameBaseParameters.moneyForMin = 10;
    player().offlineMoneyLv = 2;
    ShowMenu();
    auto* card = Find("MainPanel", "OfflineMoneyElement");
    EXPECT_EQ(app::ui::FindChild(card, "RateText")->GetComponent<engine::Text>()->text, "720/H");
    EXPECT_FALSE(app::ui::FindChild(card, "LevelContainer")->activeInHierarchy());
}

TEST_F(MainMenu, PromoHandsOverToTheMenu) {
    // Starts from the game's own run event and not from ShowAlone, since the handover between the
    // two panels is what is being checked.
    game::GameManager::RunGame.Raise();
    Frames(1);
    EXPECT_TRUE(Shown("PromoPanel", "PromoContainer"));
    EXPECT_EQ(TextOf("PromoPanel", "BuildVersionText"), "ver." + ctx->application.version);
    // Within 1.6 s the promo has to close and the menu has to open with no tap in between.
    Seconds(1.6f);
    EXPECT_FALSE(Shown("PromoPanel", "PromoContainer"));
    EXPECT_TRUE(Shown("MainPanel", "MainPanelContainer"));
}

}  // namespace

#include "game/player/PlayerBehaviour.h"

namespace {

// Puts a hero in the scene before the menu is shown, because showing the menu is what turns the
// hero to face the player at a yaw of 90. The consent is marked as given first, so its panel does
// not open.
class MainMenuWithHero : public composed::RunScreens {
protected:
    void SetUp() override {
        RunScreens::SetUp();
        player().isGDRPUsed = true;
        auto* go = ctx->scene.CreateGameObject("Hero");
        // The object stays inactive until its container is set, so the hero never becomes active
        // without its dependencies.
        go->SetActive(false);
        hero = go->AddComponent<game::PlayerBehaviour>();
        hero->dependencyContainer = ctx->dependencyContainer.get();
        go->SetActive(true);
        ShowAlone(game::UIPanelType::Main);
        Seconds(0.3f);
    }
    float Yaw() const { return hero->transform().eulerAngles().y; }
    void Drag(glm::vec2 by) {
        const glm::vec2 from = app::ui::RectOf(Find("MainPanel", "HeroDragArea"))->worldRect().center();
        ctx->input.PointerDown(from);
        // Four moves at a quarter, a half, three quarters and the full distance; a drag of 200
        // passes 50, 100, 150 and 200. The count matters more than the length, since the hero
        // turns by a fixed step for each event.
        for (int i = 1; i <= 4; ++i) ctx->input.PointerMove(from + by * (static_cast<float>(i) / 4.f));
        ctx->input.PointerUp(from + by);
    }
    // A plain pointer to a component of an object created in the scene; the fixture does not
    // delete it.
    game::PlayerBehaviour* hero = nullptr;
};

TEST_F(MainMenuWithHero, ShowingFacesTheHeroAndHorizontalDragsTurnIt) {
    EXPECT_NEAR(Yaw(), 90.f, 1e-3f);
    // Four events of one degree each take the yaw from 90 to 86.
    Drag({200.f, 0.f});  // four drag events
    EXPECT_NEAR(Yaw(), 86.f, 1e-3f) << "one degree per drag event, however far, to the left for a drag right";
    // The 20 upward is small against the 200 sideways, so this still counts as horizontal and
    // brings back the four degrees: 86 + 4 = 90.
    Drag({-200.f, 20.f});
    EXPECT_NEAR(Yaw(), 90.f, 1e-3f);
    Drag({30.f, 300.f});
    EXPECT_NEAR(Yaw(), 90.f, 1e-3f) << "mostly vertical drags do not turn the hero";
}

TEST_F(MainMenuWithHero, TapToPlayStartsTheRun) {
    // Checked after the 0.3 s that SetUp lets pass, so this is where the button rests.
    EXPECT_NEAR(app::ui::RectOf(Find("MainPanel", "TapToPlayButton"))->anchoredPosition.y, 200.f, 1e-3f);
    Tap("MainPanel", "TapToPlayButton");
    // Gives the menu time to close and the game panel time to open before both are checked.
    Seconds(0.3f);
    EXPECT_TRUE(Shown("GamePanel", "GamePanelContainer"));
    EXPECT_FALSE(Shown("MainPanel", "MainPanelContainer"));
}

}  // namespace
