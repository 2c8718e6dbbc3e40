/*
 * Carries the game from menu to run to result and round again by pressing its buttons, and keeps a
 * record of each finished run. Game events set the state: a run start raises inRun_, and a win or
 * loss swaps it for waitingResult_ and takes a snapshot of the run. Tick reads those flags and
 * presses at most what the current screen needs, with overlays dealt with first. A press can be
 * refused, so the state moves on after one that landed and the same choice is made again on the
 * next frame otherwise.
 */
#include "app/bot/RunDriver.h"

#include <cstdio>

#include "app/GameContext.h"
#include "app/ui/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameManager.h"
#include "game/core/GameStorage.h"
#include "game/core/Observer.h"
#include "game/levels/CurrentLevel.h"
#include "game/player/PlayerBehaviour.h"
#include "game/profile/PlayerStorage.h"
#include "game/ui/run/ResultPanelController.h"
#include "sdk/RewardedVideoHouse.h"

namespace app::bot {

namespace {
const char* ResultName(game::LevelResult r) {
    switch (r) {
        case game::LevelResult::win:
            return "win";
        case game::LevelResult::lose:
            return "lose";
        case game::LevelResult::leave:
            return "leave";
        case game::LevelResult::skipped:
            return "skipped";
    }
    // Reached only by a value outside the listed ones.
    return "win";
}
}  // namespace

std::string RunRecord::Json() const {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"world\":%d,\"level\":%d,\"result\":\"%s\",\"progress\":%d,\"walls\":%d,\"coins\":%d,"
                  "\"fury\":%d,\"seconds\":%.1f}",
                  world, level, ResultName(result), progress, walls, coins, fury, static_cast<double>(seconds));
    return buf;
}

std::string RunRecord::Text() const {
    char buf[256];
    // The world is stored from zero and shown here from one, so world 0 prints as "world 1"; Json
    // keeps the stored number.
    std::snprintf(buf, sizeof buf, "world %d level %2d: %-4s %3d%%  walls %3d  coins %3d  fury %d  %.1f s", world + 1,
                  level, ResultName(result), progress, walls, coins, fury, static_cast<double>(seconds));
    return buf;
}

RunDriver::RunDriver(GameContext& ctx) : ctx_(ctx) {
    // The order of subscribing matters for the result events: OnResult is added before the tagged
    // handlers that set lastWin_.
    game::Observer::StartLvl.Subscribe(this, &RunDriver::OnRunStarted);
    game::Observer::GameWin.Subscribe(this, &RunDriver::OnResult);
    game::Observer::GameLost.Subscribe(this, &RunDriver::OnResult);
    game::Observer::DestroyabelWallDestroyed.Subscribe(this, &RunDriver::CountWall);
    game::Observer::UndestroyabelWallDestroyed.Subscribe(this, &RunDriver::CountWall);
    game::Observer::FuryStart.Subscribe(this, &RunDriver::CountFury);
    game::Observer::GamePreview.Subscribe(this, &RunDriver::OnMenuShown);
    // GameWin and GameLost share one handler; a second owner tag tells them apart.
    game::Observer::GameWin.Subscribe(this, 1, [this] { lastWin_ = true; });
    game::Observer::GameLost.Subscribe(this, 2, [this] { lastWin_ = false; });
}

// The events are static and outlive the driver, so each subscription made in the constructor,
// tagged ones included, is taken back here.
RunDriver::~RunDriver() {
    game::Observer::StartLvl.Unsubscribe(this, &RunDriver::OnRunStarted);
    game::Observer::GameWin.Unsubscribe(this, &RunDriver::OnResult);
    game::Observer::GameLost.Unsubscribe(this, &RunDriver::OnResult);
    game::Observer::DestroyabelWallDestroyed.Unsubscribe(this, &RunDriver::CountWall);
    game::Observer::UndestroyabelWallDestroyed.Unsubscribe(this, &RunDriver::CountWall);
    game::Observer::FuryStart.Unsubscribe(this, &RunDriver::CountFury);
    game::Observer::GamePreview.Unsubscribe(this, &RunDriver::OnMenuShown);
    game::Observer::GameWin.Unsubscribe(this, 1);
    game::Observer::GameLost.Unsubscribe(this, 2);
}

void RunDriver::Tick() {
    // An overlay stops everything below it for this frame, even when there is nothing to press on
    // it yet.
    if (HandleOverlays()) return;
    if (inRun_) return;
    if (waitingResult_) {
        if (ctx_.scene.time().unscaledTime + 1e-9 >= resultAt_) OnResultPanel();
        return;
    }
    OnMenu();
}

engine::GameObject* RunDriver::Find(const char* root, const char* name) const {
    return ui::FindChild(ctx_.scene.Find(root), name);
}

engine::GameObject* RunDriver::Get(Slot& slot) const {
    // The search by name runs only while the reference is empty, that is before the first find or
    // after the object has gone.
    if (engine::GameObject* go = slot.go.Get()) return go;
    slot.go = Find(slot.root, slot.name);
    return slot.go.Get();
}

sdk::HouseRewardedVideo* RunDriver::House() {
    // When neither pointer orders before the other they share one owner, so the cast is repeated
    // only after ctx_.ads has been replaced. house_ is null for any other kind of ad service.
    if (adsSeen_.owner_before(ctx_.ads) || ctx_.ads.owner_before(adsSeen_)) {
        adsSeen_ = ctx_.ads;
        house_ = dynamic_cast<sdk::HouseRewardedVideo*>(ctx_.ads.get());
    }
    return house_;
}

bool RunDriver::Press(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    // A finger needs a moment between two presses; screens animate in the meantime.
    const double now = ctx_.scene.time().unscaledTime;
    // A negative lastPressAt_ means nothing has been pressed yet. The interval is shared by all
    // the driver's presses, on whichever screen they fall.
    if (lastPressAt_ >= 0 && now - lastPressAt_ < pressInterval) return false;
    auto* button = go->GetComponent<engine::Button>();
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (!button || !rect || !button->IsInteractable()) return false;
    // Only a press that lands on this very button counts (nothing covers it).
    const glm::vec2 at = rect->worldRect().center();
    engine::GameObject* hit = ctx_.input.Raycast(at);
    bool onIt = false;
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        onIt = onIt || t->gameObject() == go;
    if (!onIt) return false;
    ctx_.input.Tap(at);
    // Set only for a press that landed, so a refused one doesn't delay the next try.
    lastPressAt_ = now;
    return true;
}

namespace {
bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

bool RunDriver::HandleOverlays() {
    if (sdk::HouseRewardedVideo* house = House(); house && house->showing()) {
        // Watch to the end, then close, as a player who wants the reward would.
        if (house->finished()) Press(ui::FindChild(house->overlay(), "HouseVideoClose"));
        return true;
    }
    if (engine::GameObject* consent = Get(consent_); Shown(consent)) {
        // Waits until the panel has grown to full size; 0.999 leaves room for rounding.
        if (consent->transform().localScale.x >= 0.999f) Press(ui::FindChild(consent, "AcceptButton"));
        return true;
    }
    if (engine::GameObject* rate = Get(rateUs_); Shown(rate)) {
        Press(ui::FindChild(rate, "NotGoodButton"));
        return true;
    }
    if (engine::GameObject* offline = Get(offline_); Shown(offline)) {
        Press(ui::FindChild(offline, "GetRewardButton"));
        return true;
    }
    return false;
}

void RunDriver::OnMenu() {
    if (!Shown(Get(menu_))) return;
    // A true answer from the callback holds back play for this frame, and the question is put
    // again on the next.
    if (onMenu && onMenu()) return;
    const double now = ctx_.scene.time().unscaledTime;
    // The cold start takes 0.2 s; one press is enough.
    if (playPressedAt_ >= 0 && now - playPressedAt_ < 1.0) return;
    // Suppose play is pressed at 10.0: looks before 11.0 are ignored, and from then on it is
    // pressed again if no run has begun. OnRunStarted clears the time.
    if (Press(Get(play_))) playPressedAt_ = now;
}

void RunDriver::OnRunStarted() {
    const game::Player& p = ctx_.playerStorage->ConcretePlayer();
    // Copied at the start, so the record names the level that was played even if the profile has
    // moved on by the result.
    runWorld_ = static_cast<int>(p.worldType);
    runLevel_ = p.playerCurrentLevel;
    walls_ = 0;
    fury_ = 0;
    inRun_ = true;
    playPressedAt_ = -1;
    if (onRunStart) onRunStart();
}

void RunDriver::OnResult() {
    // Takes one result per started run; a further win or loss event before the next start changes
    // nothing here.
    if (!inRun_) return;
    inRun_ = false;
    // Both events run this first; the tagged handlers after it say which one it was.
    waitingResult_ = true;
    // Cleared once per result, so OnResultPanel asks for at most one video on each.
    videoAsked_ = false;
    resultAt_ = ctx_.scene.time().unscaledTime + resultPause;
    const game::CurrentLevel& level = *ctx_.currentLevel;
    pending_ = RunRecord{};
    pending_.world = runWorld_;
    pending_.level = runLevel_;
    pending_.progress = level.progress;
    pending_.walls = walls_;
    // The result panel banked the run's coins as it opened (its handler runs before this one);
    // the coins are what it shows.
    pending_.coins = 0;
    // A result panel that can't be found leaves the coins at 0.
    if (engine::GameObject* panel = Get(result_))
        if (auto* result = panel->GetComponent<game::ResultPanelController>()) pending_.coins = result->RunSoftCoins();
    pending_.fury = fury_;
    pending_.seconds = level.timePlayed;
}

void RunDriver::OnResultPanel() {
    engine::GameObject* result = Get(result_);
    // A panel that is not up yet is simply looked for again on the next tick, as waitingResult_
    // stays set.
    if (!Shown(ui::FindChild(result, "ResultPanelContainer"))) return;
    // The hero offer: take it for a video when one is ready, else refuse it.
    if (engine::GameObject* offer = ui::FindChild(result, "RewardContainer"); Shown(offer)) {
        // A press refused for its interval leaves the offer open, since the close press below is
        // refused for the same reason. Once a video has been asked for, an offer still showing is
        // closed.
        if (!videoAsked_ && Press(ui::FindChild(offer, "GetRewardButton"))) {
            videoAsked_ = true;
            return;
        }
        Press(ui::FindChild(offer, "CloseRewardContainerButton"));
        return;
    }
    // With videoEvery = 3 and wins_ at 2, this third win asks for the video. The flag is set first
    // because wins_ doesn't change until the panel is left, and the test would otherwise hold
    // again.
    if (lastWin_ && !videoAsked_ && videoEvery > 0 && (wins_ + 1) % videoEvery == 0) {
        videoAsked_ = true;
        Press(ui::FindChild(result, "AdsRewardButton"));
        return;
    }
    // With menuEvery = 2 the second and fourth results go back to the menu; 0 keeps going from run
    // to run.
    const bool toMenu = menuEvery > 0 && (results_ + 1) % menuEvery == 0;
    const char* exit = toMenu ? "BackButton" : lastWin_ ? "NextLevelButton" : "RetryLevelButton";
    // Nothing is counted or recorded until the exit press lands, so a retry can't count a result
    // twice.
    if (!Press(ui::FindChild(result, exit))) return;
    waitingResult_ = false;
    ++results_;
    if (lastWin_) ++wins_;
    Record();
}

void RunDriver::Record() {
    // pending_ was filled when the run ended, so a new run resetting the counters doesn't alter
    // it. The result is added here because lastWin_ was not yet set when the snapshot was taken.
    RunRecord r = pending_;
    r.result = lastWin_ ? game::LevelResult::win : game::LevelResult::lose;
    records_.push_back(r);
    if (onRecord) onRecord(r);
}

}  // namespace app::bot
