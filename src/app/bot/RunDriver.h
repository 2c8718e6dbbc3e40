#pragma once
// What happens around the runs of a headless game, through the screens as a player would:
// waits for the promo to hand over to the menu, accepts the consent, presses play, answers
// the rate-us prompt, and on the result presses next (or retry after a loss), now and then
// doubles the reward with a rewarded video, and every few levels goes back to the menu.
// Every press goes through the scene's pointer dispatch.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Scene.h"
#include "game/core/LevelResult.h"

namespace app {
struct GameContext;
}
namespace sdk {
class HouseRewardedVideo;
class IRewardedVideoProvider;
}  // namespace sdk

namespace app::bot {

/// One finished run as the driver reports it.
struct RunRecord {
    int world = 0;
    int level = 1;
    game::LevelResult result = game::LevelResult::win;
    int progress = 0;
    int walls = 0;
    int coins = 0;
    int fury = 0;
    float seconds = 0.f;

    /// {"world":0,"level":1,"result":"win",...} on one line.
    std::string Json() const;
    /// A readable line.
    std::string Text() const;
};

class RunDriver {
public:
    explicit RunDriver(GameContext& ctx);
    ~RunDriver();
    RunDriver(const RunDriver&) = delete;
    RunDriver& operator=(const RunDriver&) = delete;

    /// One look per frame: starts the first run, and the next one after a result.
    void Tick();
    /// Called with each finished run.
    std::function<void(const RunRecord&)> onRecord;
    /// Called when a run starts (the bot forgets its plans).
    std::function<void()> onRunStart;

    const std::vector<RunRecord>& records() const { return records_; }
    bool inRun() const { return inRun_; }
    /// Simulated seconds to stay on the result before moving on.
    float resultPause = 0.5f;
    /// Every this many results the bot goes back to the menu instead of playing on.
    int menuEvery = 5;
    /// Every this many wins the bot takes the reward-doubling video first.
    int videoEvery = 4;
    /// Simulated seconds between two presses.
    float pressInterval = 0.4f;
    /// Called while the menu is up, before play is pressed; returning true keeps the bot
    /// waiting (another visit, such as the shop, is under way).
    std::function<bool()> onMenu;

    /// Presses the button if it is shown and interactable; true when it was pressed.
    bool Press(engine::GameObject* button);
    /// A named object under a named root (active or not), or null.
    engine::GameObject* Find(const char* root, const char* name) const;

private:
    void OnRunStarted();
    void OnResult();
    void CountWall() { ++walls_; }
    void CountFury() { ++fury_; }
    // A run left from the pause window has no result and no record.
    void OnMenuShown() { inRun_ = false; }
    /// Overlays that sit over the flow (consent, rate-us, offline reward, a finished video).
    bool HandleOverlays();
    void OnMenu();
    void OnResultPanel();
    void Record();

    // A screen object the driver looks at every frame: found by name once and kept (screens
    // live as long as the scene; a lookup each frame would walk every object and compare names).
    struct Slot {
        const char* root;
        const char* name;
        engine::Ref<engine::GameObject> go;
    };
    engine::GameObject* Get(Slot& slot) const;
    // The house video's overlay, when the rewarded videos are the house's (cast once per provider).
    sdk::HouseRewardedVideo* House();

    GameContext& ctx_;
    Slot consent_{"ConsentPanel", "ConsentContainer", {}};
    Slot rateUs_{"RateUsPanel", "RateUsContainer", {}};
    Slot offline_{"OfflineRewardPanel", "OfflineContainer", {}};
    Slot menu_{"MainPanel", "MainPanelContainer", {}};
    Slot play_{"MainPanel", "TapToPlayButton", {}};
    Slot result_{"ResultPanel", "ResultPanel", {}};
    // Keeps the provider's control block, so a new provider never looks like the one seen.
    std::weak_ptr<sdk::IRewardedVideoProvider> adsSeen_;
    sdk::HouseRewardedVideo* house_ = nullptr;
    std::vector<RunRecord> records_;
    bool inRun_ = false;
    bool waitingResult_ = false;
    bool recorded_ = true;
    bool videoAsked_ = false;
    double resultAt_ = 0;
    double playPressedAt_ = -1;
    double lastPressAt_ = -1;
    int results_ = 0;
    int wins_ = 0;
    RunRecord pending_;
    bool lastWin_ = false;
    int walls_ = 0;
    int fury_ = 0;
    int runWorld_ = 0;
    int runLevel_ = 1;
};

}  // namespace app::bot
