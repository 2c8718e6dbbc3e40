#include "game/ui/run/MainPanelController.h"

#include "game/services/ADS.h"
#include "game/ui/run/RunScreensFixture.h"

namespace {

using runtest::RunScreens;

class MainMenu : public RunScreens {
protected:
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
    ASSERT_EQ(ctx->application.openedUrls().size(), 2u);
    EXPECT_EQ(ctx->application.openedUrls()[0], ctx->application.openedUrls()[1]);
    EXPECT_TRUE(Shown("ConsentPanel", "ConsentContainer")) << "the links leave it open";

    ShowAlone(game::UIPanelType::Shop);
    ShowMenu();
    EXPECT_TRUE(Shown("ConsentPanel", "ConsentContainer"));
    Tap("ConsentPanel", "AcceptButton");
    Seconds(0.3f);
    EXPECT_FALSE(Shown("ConsentPanel", "ConsentContainer"));
    EXPECT_TRUE(player().isGDRPUsed);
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
        EXPECT_FLOAT_EQ(fill->fillAmount, static_cast<float>(c.level) / 20.f);
    }
}

TEST_F(MainMenu, KeySlotsAndTheBoxesButtonFollowTheKeys) {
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
    EXPECT_FALSE(Shown("MainPanel", "ShopAttention"));
    player().currency.AddCurrency(500, game::CurrencyType::HardCoin);  // the 500 hard hero
    ShowMenu();
    EXPECT_TRUE(Shown("MainPanel", "ShopAttention"));
}

TEST_F(MainMenu, UpgradeOffersAVideoWhenUnaffordableAndBuysAtExactlyThePrice) {
    player().isGDRPUsed = true;
    player().currency.AddCurrency(99, game::CurrencyType::SoftCoin);
    ShowMenu();
    auto* card = Find("MainPanel", "SpeedFuryElement");
    EXPECT_EQ(app::ui::FindChild(card, "CostText")->GetComponent<engine::Text>()->text, "x100");
    EXPECT_EQ(app::ui::FindChild(card, "Header")->GetComponent<engine::Text>()->text, "Speed Fury");
    EXPECT_TRUE(app::ui::FindChild(card, "RevardContainer")->activeInHierarchy());
    EXPECT_FALSE(app::ui::FindChild(card, "CostContainer")->activeInHierarchy());
    Tap("MainPanel", "SpeedFuryElementButton");
    ASSERT_EQ(ads->shows.size(), 1u);
    ads->FireReward();
    EXPECT_EQ(player().speedFuryLv, 1);
    EXPECT_NEAR(player().furySpeed, 5.16129f, 1e-4f);
    EXPECT_EQ(player().currency.Soft(), 99);

    player().currency.AddCurrency(101, game::CurrencyType::SoftCoin);  // 200: the second level's price
    ShowMenu();
    Tap("MainPanel", "SpeedFuryElementButton");
    EXPECT_EQ(player().speedFuryLv, 2);
    EXPECT_EQ(player().currency.Soft(), 0);
    EXPECT_EQ(app::ui::FindChild(card, "LevelText")->GetComponent<engine::Text>()->text, "3");
    EXPECT_NE(ctx->prefs->GetString("_playerSave").find("\"speedFuryLv\":2"), std::string::npos);
}

TEST_F(MainMenu, OfflineElementShowsTheHourlyRateAndNoLevel) {
    ctx->gameStorage->gameBaseParameters.moneyForMin = 10;
    player().offlineMoneyLv = 2;
    ShowMenu();
    auto* card = Find("MainPanel", "OfflineMoneyElement");
    EXPECT_EQ(app::ui::FindChild(card, "RateText")->GetComponent<engine::Text>()->text, "720/H");
    EXPECT_FALSE(app::ui::FindChild(card, "LevelContainer")->activeInHierarchy());
}

TEST_F(MainMenu, PromoHandsOverToTheMenu) {
    game::GameManager::RunGame.Raise();
    Frames(1);
    EXPECT_TRUE(Shown("PromoPanel", "PromoContainer"));
    EXPECT_EQ(TextOf("PromoPanel", "BuildVersionText"), "ver." + ctx->application.version);
    Seconds(1.6f);
    EXPECT_FALSE(Shown("PromoPanel", "PromoContainer"));
    EXPECT_TRUE(Shown("MainPanel", "MainPanelContainer"));
}

}  // namespace

#include "game/player/PlayerBehaviour.h"

namespace {

class MainMenuWithHero : public runtest::RunScreens {
protected:
    void SetUp() override {
        RunScreens::SetUp();
        player().isGDRPUsed = true;
        auto* go = ctx->scene.CreateGameObject("Hero");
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
        for (int i = 1; i <= 4; ++i) ctx->input.PointerMove(from + by * (static_cast<float>(i) / 4.f));
        ctx->input.PointerUp(from + by);
    }
    game::PlayerBehaviour* hero = nullptr;
};

TEST_F(MainMenuWithHero, ShowingFacesTheHeroAndHorizontalDragsTurnIt) {
    EXPECT_NEAR(Yaw(), 90.f, 1e-3f);
    Drag({200.f, 0.f});  // four drag events
    EXPECT_NEAR(Yaw(), 86.f, 1e-3f) << "one degree per drag event, however far, to the left for a drag right";
    Drag({-200.f, 20.f});
    EXPECT_NEAR(Yaw(), 90.f, 1e-3f);
    Drag({30.f, 300.f});
    EXPECT_NEAR(Yaw(), 90.f, 1e-3f) << "mostly vertical drags do not turn the hero";
}

TEST_F(MainMenuWithHero, TapToPlayStartsTheRun) {
    EXPECT_NEAR(app::ui::RectOf(Find("MainPanel", "TapToPlayButton"))->anchoredPosition.y, 200.f, 1e-3f);
    Tap("MainPanel", "TapToPlayButton");
    Seconds(0.3f);
    EXPECT_TRUE(Shown("GamePanel", "GamePanelContainer"));
    EXPECT_FALSE(Shown("MainPanel", "MainPanelContainer"));
}

}  // namespace
