/*
 * Checks the panel that pays out the money gathered while the player was away: the sum, the text
 * for the time away, the buttons that close it and the elapsed-time format. The fixture dates the
 * last session back from its own clock and raises the panel, then the tests read the labels, the
 * wallet and the saved JSON. Payment happens on show, so the profile has to be set up before the
 * panel is raised.
 */
#include "game/ui/meta/OfflineRewardPanelController.h"

#include <limits>
#include <utility>

#include "engine/Json.h"
#include "support/ComposedGame.h"

namespace metatest {
namespace {

using composed::MetaScreens;

constexpr std::int64_t kSecond = game::JsonDateTime::TicksPerSecond;

class Offline : public MetaScreens {
protected:
    std::string Text(const std::string& name) const { return Find(name)->GetComponent<engine::Text>()->text; }
    void AwayFor(std::int64_t seconds, int coins) {
        // The stamp is counted back from the fixture's clock in ticks, so the time away is exact:
        // 2h 5m 3s is 7503 seconds times kSecond.
        player().timeLastSession.value = now - seconds * kSecond;
        player().currency.moneyForAllTime = coins;
        game::UIController::ShowUIPanelAlongAction.Raise(game::UIPanelType::OfflineReward);
        Frames();
    }
};

TEST_F(Offline, PaysOnShowTellsTheTimeAwayAndRestartsTheCount) {
    player().currency._soft = 5;
    AwayFor(2 * 3600 + 5 * 60 + 3, 120);
    EXPECT_EQ(Text("Value"), "x120");
    EXPECT_EQ(Text("InfoText"), "You be in offline 2h 5m 3s");
    // The 5 coins already held plus the 120 earned make 125. The pending sum drops to zero and the
    // stamp moves to now, so the same absence is not paid twice.
    EXPECT_EQ(player().currency._soft, 125);
    EXPECT_EQ(player().currency.moneyForAllTime, 0);
    EXPECT_EQ(player().timeLastSession.value, now);
    auto saved = engine::json::parse(Stored());
    EXPECT_EQ(saved["currency"]["_soft"], 125);
    EXPECT_EQ(saved["currency"]["moneyForAllTime"], 0);

    // Either button only closes; nothing more is paid.
    Tap(app::ui::FindChild(Find("OfflineRewardPanel"), "GetRewardButton"));
    EXPECT_FALSE(Shown("OfflineContainer"));
    EXPECT_EQ(player().currency._soft, 125);
}

TEST_F(Offline, ThirtyHoursAwayIsMoreThanADay) {
    AwayFor(30 * 3600, 10);
    EXPECT_EQ(Text("InfoText"), "You be in offline more than a day");
    Tap("OfflineCloseButton");
    EXPECT_FALSE(Shown("OfflineContainer"));
}

// A crafted stamp at either end of 64 bits is far away, not a wrapped difference.
TEST_F(Offline, AStampAtTheLimitsIsMoreThanADayOrNoTime) {
    for (const auto& [stamp, text] : {std::pair{std::numeric_limits<std::int64_t>::min(), "more than a day"},
                                      std::pair{std::numeric_limits<std::int64_t>::max(), "0h 0m 0s"}}) {
        // Both fields are set again on each pass, because a showing pays the sum and moves the
        // stamp to now.
        player().timeLastSession.value = stamp;
        player().currency.moneyForAllTime = 10;
        game::UIController::ShowUIPanelAlongAction.Raise(game::UIPanelType::OfflineReward);
        Frames();
        EXPECT_EQ(Text("InfoText"), std::string("You be in offline ") + text) << stamp;
        Tap("OfflineCloseButton");
        Frames();
    }
}

// 86399 seconds is the last value written out in full; 86400, one whole day, already gives the
// caller's own text. A negative span reads as zero time.
TEST(OfflineFormat, ElapsedTimeAsHoursMinutesSeconds) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "0h 0m 0s"},        {59, "0h 0m 59s"}, {3600, "1h 0m 0s"},
                 {86399, "23h 59m 59s"}, {86400, "more"},   {-5, "0h 0m 0s"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::OfflineRewardPanelController::FormatElapsed(c.seconds * kSecond, "more"), c.text) << c.seconds;
}

}  // namespace
}  // namespace metatest
