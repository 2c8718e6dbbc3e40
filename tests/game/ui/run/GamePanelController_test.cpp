/*
 * Checks the display shown during a run: the change from the menu, the fury bar, the key mark, the
 * icons that fly to the counters, the pulses and shakes on landing, the jump hint and the
 * vibration. Tests raise the game's global events and let scene time pass, then read what the
 * display has become. Much of it is animated, so a result depends on how many seconds ran before
 * the check. Handlers that a test subscribes itself are removed again at its end, since the events
 * outlive the test.
 */
#include "game/ui/run/GamePanelController.h"

#include "engine/ui/EventTrigger.h"
#include "game/services/VibrationController.h"
#include "sdk/IVibrator.h"
#include "support/ComposedGame.h"

namespace {

using composed::RunScreens;

class GameDisplay : public RunScreens {
protected:
    engine::Image* Fury() {
        return app::ui::FindChild(Find("GamePanel", "FuryBar"), "Fill")->GetComponent<engine::Image>();
    }
    // The frame after the event lets the display react before the first check.
    void StartRun() {
        game::Observer::StartLvl.Raise();
        Frames(1);
    }
};

TEST_F(GameDisplay, StartReplacesTheMenuAndTheTopBarSlidesOut) {
    ShowAlone(game::UIPanelType::Main);
    ASSERT_TRUE(Shown("TopBar", "TopBarContainer"));
    StartRun();
    EXPECT_TRUE(Shown("GamePanel", "GamePanelContainer"));
    EXPECT_FALSE(Shown("MainPanel", "MainPanelContainer"));
    Seconds(0.5f);
    // The bar is still visible at half a second and hidden at 0.65, so it is switched off at the
    // end of the slide and not at its start. It comes to rest 1100 units to the side.
    EXPECT_TRUE(Shown("TopBar", "TopBarContainer")) << "still sliding";
    Seconds(0.15f);
    EXPECT_FALSE(Shown("TopBar", "TopBarContainer"));
    EXPECT_FLOAT_EQ(app::ui::RectOf(Find("TopBar", "TopBarStrip"))->anchoredPosition.x, 1100.f);
}

TEST_F(GameDisplay, FuryBarTrailsTheCounterByOneWall) {
    // The counting handler comes after the display's, as the hub subscribes its own last.
    game::Observer::DestroyabelWallDestroyed.Subscribe(this, 7, [this] { ++player().furyCurrentValue; });
    StartRun();
    for (int k = 1; k <= 10; ++k) {
        game::Observer::DestroyabelWallDestroyed.Raise();
        Seconds(0.35f);
        // The display reads the counter before this test's handler raises it, so wall k shows k -
        // 1 out of 25: nothing after the first wall and 9/25 after the tenth. The 0.35 seconds
        // between walls let the fill reach its value.
        EXPECT_NEAR(Fury()->fillAmount, static_cast<float>(k - 1) / 25.f, 1e-4f) << "after wall " << k;
    }
    // The handler still counts this wall, so the counter goes from 10 to 11. A bar that followed
    // it would move on to 10/25, and only the fury flag holds it at 9/25.
    player().isFury = true;
    game::Observer::DestroyabelWallDestroyed.Raise();
    Seconds(0.35f);
    EXPECT_NEAR(Fury()->fillAmount, 9.f / 25.f, 1e-4f) << "walls in fury leave the bar alone";
    game::Observer::DestroyabelWallDestroyed.Unsubscribe(this, 7);
}

TEST_F(GameDisplay, FuryDrainsTheBarOverItsDuration) {
    // 20 of 25 is a fill of 0.8, which the wall below makes the bar show, hence the check for more
    // than 0.7.
    player().furyCurrentValue = 20;
    StartRun();
    game::Observer::DestroyabelWallDestroyed.Raise();
    Seconds(0.35f);
    ASSERT_GT(Fury()->fillAmount, 0.7f);
    game::Observer::FuryStart.Raise();
    EXPECT_TRUE(Shown("GamePanel", "ActiveFury"));
    Seconds(2.5f);
    // The bar is about half full 2.5 seconds into fury. After 5.5 seconds it is empty and the fury
    // mark is gone.
    EXPECT_NEAR(Fury()->fillAmount, 0.5f, 0.1f);
    Seconds(3.f);
    EXPECT_NEAR(Fury()->fillAmount, 0.f, 0.02f);
    EXPECT_FALSE(Shown("GamePanel", "ActiveFury"));
}

TEST_F(GameDisplay, KeyIndicatorFollowsTheLevelsKey) {
    StartRun();
    EXPECT_FALSE(Shown("GamePanel", "KeyIndicator"));
    GiveKey(false);
    // The run is started again after the key is given, since the mark is set up with the run. The
    // count then goes to 1 on pickup and back to 0 when the game is lost.
    StartRun();
    EXPECT_TRUE(Shown("GamePanel", "KeyIndicator"));
    EXPECT_EQ(TextOf("GamePanel", "KeyForThisLevel"), "0");
    game::Observer::KeyPickedUp.Raise(2.f);
    EXPECT_EQ(TextOf("GamePanel", "KeyForThisLevel"), "1");
    game::Observer::GameLost.Raise();
    EXPECT_EQ(TextOf("GamePanel", "KeyForThisLevel"), "0");
}

TEST_F(GameDisplay, JumpAreaHasExactlyOneListenerAfterEverySetUp) {
    game::GameManager::RunGame.Raise();
    // Raised twice on purpose: a set-up that added its listener without dropping the earlier one
    // would leave two, and one press would then be handled twice.
    game::GameManager::RunGame.Raise();
    auto* trigger = Find("GamePanel", "JumpArea")->GetComponent<engine::EventTrigger>();
    EXPECT_EQ(trigger->onPointerDown.listenerCount(), 1u);
}

TEST_F(GameDisplay, PickupsFlyToTheCounterAndThePoolGrowsOnlyWhenAllAreFlying) {
    StartRun();
    player().currency._softTmp = 7;
    const auto* panel = ctx->scene.Find("GamePanel")->GetComponent<game::GamePanelController>();
    ASSERT_EQ(panel->iconPool.size(), 10u);
    for (int i = 0; i < 11; ++i)
        game::GamePanelController::ShowMoneyAnimationAction.Raise(glm::vec3(0.f), game::LootType::Coin);
    // No frame runs between the eleven events, so all ten pooled icons are still in flight when
    // the last one is raised and exactly one more has to be made.
    EXPECT_EQ(panel->iconPool.size(), 11u);
    // The text is the run's own coin count, 7, and not the number of icons sent.
    EXPECT_EQ(TextOf("GamePanel", "MoneyForThisLevel"), "7");
    Seconds(2.f);
    int flying = 0;
    for (const auto& icon : panel->iconPool) flying += icon->gameObject()->activeSelf();
    EXPECT_EQ(flying, 0);
    EXPECT_FLOAT_EQ(Find("GamePanel", "MoneyForThisLevel")->transform().localScale.x, 1.f);
}

// The icon's place is kept by its flight, not read back from the layout: it must still end
// where the layout puts it, at its counter, and a key comes back as a plain coin icon.
TEST_F(GameDisplay, AFlyingIconLandsOnItsCounter) {
    StartRun();
    Seconds(1.f);  // the counters' bar has slid in
    auto* panel = ctx->scene.Find("GamePanel")->GetComponent<game::GamePanelController>();
    for (const game::LootType type : {game::LootType::Coin, game::LootType::Key}) {
        SCOPED_TRACE(type == game::LootType::Coin ? "coin" : "key");
        const engine::RectTransform* target =
            (type == game::LootType::Coin ? panel->coinTarget : panel->keyTarget).Get();
        ASSERT_NE(target, nullptr);
        game::GamePanelController::ShowMoneyAnimationAction.Raise(glm::vec3(0.f), type);
        const engine::RectTransform* icon = nullptr;
        // Only one icon is in flight at a time here, so the single active one in the pool is the
        // one just sent.
        for (const auto& candidate : panel->iconPool)
            if (candidate->gameObject()->activeSelf()) icon = candidate.Get();
        ASSERT_NE(icon, nullptr);
        float last = 0.f, nearest = 1e9f;
        int frames = 0;
        for (; icon->gameObject()->activeSelf() && frames < 600; ++frames) {
            // The distance is measured before each frame, so the last value kept belongs to the
            // final frame in which the icon was still visible. The limit of 600 frames ends the
            // loop if the icon never lands.
            last = glm::length(icon->worldPivot() - target->worldPivot());
            nearest = std::min(nearest, last);
            Frames(1);
        }
        EXPECT_LT(frames, 600) << "the icon never arrived";
        EXPECT_GT(frames, 5);
        EXPECT_LE(last, 120.f);
        // An exact match is right here, because both numbers come from the same measurement. An
        // icon that passed its counter and drifted off would end farther away than its nearest
        // point.
        EXPECT_EQ(last, nearest) << "it ends at its closest to the counter";
        EXPECT_EQ(icon->transform().localScale, glm::vec3(1.f));
        // Icons are shared by coins and keys, so scale and sprite have to be restored on landing,
        // or the next coin could fly as a key.
        EXPECT_EQ(icon->gameObject()->GetComponent<engine::Image>()->sprite, panel->coinSprite);
        Seconds(1.f);
    }
}

TEST_F(GameDisplay, ReduceFlashingStillsTheShakesAndSoftensThePulses) {
    auto* coinIcon = app::ui::RectOf(Find("GamePanel", "CoinTarget"));
    auto& label = Find("GamePanel", "MoneyForThisLevel")->transform();
    auto& hint = Find("JumpHintCanvas", "TapHint")->transform();
    for (bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "reduced" : "full");
        ctx->playerStorage->SetReduceFlashing(calm);
        StartRun();
        const glm::vec2 home = coinIcon->anchoredPosition;
        // The low mark starts far above and the high mark below the expected scales, so the first
        // frame replaces both and their difference is the real swing of the hint.
        float moved = 0.f, grown = 0.f, hintLow = 10.f, hintHigh = 0.f;
        game::GamePanelController::ShowMoneyAnimationAction.Raise(glm::vec3(0.f), game::LootType::Coin);
        game::Observer::ShowTutor.Raise();
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            // Shift and turn are added into one number, although one is a distance and the other
            // an angle. That is enough here: with reduced flashing the sum must be exactly 0, so
            // neither may change at all.
            moved = std::max(moved, glm::length(coinIcon->anchoredPosition - home) +
                                        std::fabs(coinIcon->transform().localEulerAngles().z));
            grown = std::max(grown, label.localScale.x - 1.f);
            hintLow = std::min(hintLow, hint.localScale.x);
            hintHigh = std::max(hintHigh, hint.localScale.x);
        }
        if (calm) {
            EXPECT_EQ(moved, 0.f);
            EXPECT_LE(grown, 0.05f);
            EXPECT_LE(hintHigh - hintLow, 0.06f);
        } else {
            EXPECT_GT(moved, 0.5f);
            EXPECT_GT(grown, 0.1f);
            EXPECT_GT(hintHigh - hintLow, 0.2f);
        }
        // Checked in both modes, since the calm setting should soften the pulse to at most 0.05
        // and not remove it.
        EXPECT_GT(grown, 0.f) << "the coin's arrival still shows";
        Seconds(3.f);
    }
}

// A landing pulses the counter and shakes its icon only when the counter is at rest: one
// that is mid-pulse (any scale but exactly 1) is left alone, its scale untouched.
TEST_F(GameDisplay, ALandingPulsesAndShakesTheCounterOnlyFromRest) {
    StartRun();
    Seconds(1.f);
    auto* coinIcon = app::ui::RectOf(Find("GamePanel", "CoinTarget"));
    auto& label = Find("GamePanel", "MoneyForThisLevel")->transform();
    // The last value is less than one millionth below 1. It shows that rest means exactly 1,
    // because a comparison with a tolerance would let this counter pulse.
    for (const float scale : {1.f, 1.05f, 0.999999f}) {
        SCOPED_TRACE(scale);
        label.localScale = glm::vec3(scale);
        const glm::vec2 home = coinIcon->anchoredPosition;
        game::GamePanelController::ShowMoneyAnimationAction.Raise(glm::vec3(0.f), game::LootType::Coin);
        float moved = 0.f;
        bool pulsed = false;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            moved = std::max(moved, glm::length(coinIcon->anchoredPosition - home));
            // Compared with the scale set for this pass and not with 1, so any change during the
            // 150 frames is noticed, even one that is undone later.
            pulsed = pulsed || label.localScale != glm::vec3(scale);
        }
        EXPECT_EQ(pulsed, scale == 1.f);
        EXPECT_EQ(moved > 0.5f, scale == 1.f);
        EXPECT_EQ(label.localScale, glm::vec3(scale));
        // Put back to rest by hand, as the display leaves the odd scale alone and the next pass
        // should not inherit it.
        label.localScale = glm::vec3(1.f);
    }
}

// The shake turns the counter's icon about z towards its drawn angle and back, keeping the
// angle it set; a turn set by someone else in between is where it goes on from.
TEST_F(GameDisplay, TheShakeTurnsTheCounterOutAndBackFromWhereverItIs) {
    auto* panel = ctx->scene.Find("GamePanel")->GetComponent<game::GamePanelController>();
    engine::Transform& icon = panel->coinTarget->transform();
    for (const bool turnedMidway : {false, true}) {
        SCOPED_TRACE(turnedMidway ? "turned midway" : "left alone");
        StartRun();
        Seconds(1.f);
        // Each pass starts from no turn at all, so the angles below are measured from zero.
        icon.localRotation = glm::quat(1.f, 0.f, 0.f, 0.f);
        game::GamePanelController::ShowMoneyAnimationAction.Raise(glm::vec3(0.f), game::LootType::Coin);
        float peak = 0.f, last = 0.f;
        bool returning = false, turned = false;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            const float z = icon.localEulerAngles().z;
            // A small turn below zero would read as an angle just under 360, so anything above 180
            // means the icon went the wrong way.
            if (z > 180.f) ADD_FAILURE() << "turned the other way: " << z;
            // The first drop in the angle marks the way back. The foreign turn is made only then,
            // once the outward half is over.
            if (z > 0.f && z < last) returning = true;
            if (returning && turnedMidway && !turned) {
                turned = true;
                // 40 degrees lies well beyond the shake's own range. One frame later the angle
                // must be below 40 but still above the target: the shake has gone on from 40,
                // where one using its remembered angle would have jumped back under the target.
                icon.SetLocalEulerAngles({0.f, 0.f, 40.f});
                Frames(1);
                const float after = icon.localEulerAngles().z;
                EXPECT_GT(after, panel->targetShakeRotation.z) << "went on from its own angle, not the turn";
                EXPECT_LT(after, 40.f);
            }
            peak = std::max(peak, z);
            last = icon.localEulerAngles().z;
        }
        ASSERT_GT(panel->targetShakeRotation.z, 0.5f);
        EXPECT_TRUE(returning);
        EXPECT_EQ(turned, turnedMidway);
        // With the turn the highest angle may be the 40 set here. Without it the icon may pass the
        // drawn angle only by rounding.
        EXPECT_LE(peak, turnedMidway ? 40.f : panel->targetShakeRotation.z * (1.f + 1e-5f));
        EXPECT_LT(last, 0.25f * panel->targetShakeRotation.z) << "back near rest";
        Seconds(3.f);
    }
}

TEST_F(GameDisplay, TapHintShowsForItsDelay) {
    StartRun();
    game::Observer::ShowTutor.Raise();
    // The hint is expected straight after the event, with no frame in between, and has to be gone
    // 3.1 seconds later.
    EXPECT_TRUE(Shown("JumpHintCanvas", "TapHint"));
    Seconds(3.1f);
    EXPECT_FALSE(Shown("JumpHintCanvas", "TapHint"));
}

TEST_F(GameDisplay, JumpsAndFuryVibrateOnlyWhenThePlayerWantsIt) {
    engine::Application app;
    app.platform = "web";
    auto vibrator = std::make_shared<sdk::RecordingVibrator>();
    auto* services = ctx->scene.CreateGameObject("Services");
    // Kept inactive until the vibrator and the application are set, so the controller starts with
    // both in place.
    services->SetActive(false);
    auto* vc = services->AddComponent<game::VibrationController>();
    vc->vibrator = vibrator;
    vc->application = &app;
    services->SetActive(true);
    game::GameManager::RunGame.Raise();  // wires the jump area
    StartRun();
    Seconds(1.f);  // the top bar slides off the jump area
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        // The setting is changed without wiring anything again, so it has to be read at the moment
        // of each jump or fury.
        player().isVibrationcOn = on;
        vibrator->calls.clear();
        Tap("GamePanel", "JumpArea");
        game::Observer::FuryStart.Raise();
        // One pulse of 30 for the jump and one for the start of fury, in that order, or none at
        // all when the setting is off.
        const std::vector<long long> expected = on ? std::vector<long long>{30, 30} : std::vector<long long>{};
        EXPECT_EQ(vibrator->calls, expected) << "setting " << on;
    }
    // The controller holds a pointer to the local application object, so it is switched off before
    // that object goes out of scope.
    services->SetActive(false);
}

}  // namespace
