#pragma once
// Owner of the player profile: one shared asset for the whole run of the application. It
// reads the profile from the preference store at start-up (crediting offline earnings and
// topping up the tasks), writes it back at the save moments, and carries the profile rules
// that need the balance parameters, the hero catalogue or the hero on stage.
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "game/profile/Player.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/RateUsReason.h"
#include "game/profile/RateUsResultType.h"
#include "game/profile/RunResult.h"

namespace game {

class DependencyContainer;
class GameStorage;
class SkinStorage;
class PathFollower;
struct GameBaseParameters;

class PlayerStorage {
public:
    /// Raised at the end of every load.
    static inline engine::Event<> PlayerLoaded;

    // Authored.
    DependencyContainer* dependencyContainer = nullptr;
    GameStorage* gameStorageSO = nullptr;
    SkinStorage* skinStorageSO = nullptr;
    engine::PrefsStore* prefs = nullptr;  // the platform's key-value store
    std::string saveKeyString = "_playerSave";
    /// Key of the reduce-flashing choice: a device setting beside the profile, not in it.
    std::string reduceFlashingKey = "_reduceFlashing";
    /// Key of the larger-text choice, beside the profile as well.
    std::string largerTextKey = "_largerText";
    /// The browser or system asks for reduced motion; the choice until the player makes one.
    bool systemPrefersReducedMotion = false;
    /// Key of the Game speed assist, a device setting beside the profile as well.
    std::string gameSpeedKey = "_gameSpeed";
    /// Key of the desktop window's full-screen choice, beside the profile as well.
    std::string fullscreenKey = "_fullscreen";
    /// The Game speed choices, in percent of the running speed; the first is the default.
    static constexpr int kGameSpeeds[] = {100, 85, 70};
    /// Where a load says what of the stored text it could not read (null: nowhere).
    std::ostream* log = &std::cerr;
    /// The current UTC time as a file time; the system clock when unset (tests set it).
    std::function<std::int64_t()> utcNow;
    /// The stage side of SelectHero (the model and its skin); the hero on stage sets it when
    /// enabled. Unset (tools, tests of the rules): only the profile changes.
    std::function<void(PlayerStorage&, HeroType, SkinType, bool importModel)> dressStage;
    /// Reports a rate-us answer to analytics; the composer sets it.
    std::function<void(RateUsReason, RateUsResultType)> rateUsAnswered;
    /// Draws of the hero in progress and of the box skin; the composer seeds it.
    engine::Random random;

    /// The profile held; a first-run profile until the first load.
    Player concretePlayer;
    /// The path follower registers itself here when it is created. Not saved.
    engine::Ref<game::PathFollower> PathFollower;

    Player& ConcretePlayer() { return concretePlayer; }
    const Player& ConcretePlayer() const { return concretePlayer; }

    /// Key under which a stored text that could not be read is kept before it is replaced.
    std::string UnreadableKey() const { return saveKeyString + ".unreadable"; }

    // Load and save.
    /// Reads the text under saveKeyString (empty when absent) and loads it.
    void LoadingPlayer();
    /// Replaces the held profile by what can be read of json (PlayerSave::Read; a first-run
    /// one when json is empty or no profile at all), credits the offline earnings, adds the
    /// missing tasks and raises PlayerLoaded. A text not read whole is first kept aside
    /// (PrefsStore::KeepCopy: under UnreadableKey() when nothing is kept yet, else with
    /// ".<now>"; the oldest copies beyond the bound go) and what was left out is named on log.
    /// Writes nothing else.
    void LoadPlayer(const std::string& json);
    /// Stamps timeLastSession with now and writes the profile under saveKeyString.
    void SavePlayer();
    /// Offline accrual of the load: whole minutes away (at most maxTimeCount) times
    /// (moneyForMin + offlineMoneyLv) added to moneyForAllTime; a clock set back clears it.
    void CountingOfflineMoney();

    // Rate-us.
    /// Whether the rate-us prompt may be shown now.
    bool PlayerCanRate() const;
    /// Records the answer, stamps dateLastRateTry and reports the rate-us analytics event.
    void TryRateUS(RateUsResultType result);

    // Heroes and skins.
    /// Puts a hero and skin on stage and, with isBuy, makes them the player's choice.
    void SelectHero(HeroType heroTypeToFit, SkinType skinTypeToFit, bool isBuy);
    /// The first catalogue hero not owned (refused ones included), or None.
    HeroType PlayerCanGetNewHero() const;
    /// Catalogue heroes neither owned nor refused, in catalogue order.
    std::vector<HeroType> SelectAvailableHeroes() const;
    /// Keeps or draws the hero the experience bar earns; false when none may be earned.
    bool CheckHeroInProgress();
    /// A hero may be earned by experience (and one is in progress).
    bool PlayerCanEarnReward();
    /// A random missing skin of an owned hero, as a hero entry holding just that skin.
    std::optional<PlayerHero> GetSkinToBox();

    // Tasks.
    /// Appends a task of every kind that has none (the GetHero one targets PlayerCanGetNewHero).
    void CorrectPlayerTask();
    /// The first task of that kind, or null.
    PlayerTask* GetConcreteTask(TaskType taskType);
    /// Progress on the task of that kind (dropped when there is none).
    void TaskExecution(TaskType taskType, std::int32_t count);
    /// Progress on the GetHero task, only when it targets heroType.
    void TaskExecution(HeroType heroType, std::int32_t count);
    /// Starts the next task of the claimed one's kind: level + 1, progress 0, new target hero.
    void GetNewTask(PlayerTask& playerTask);
    /// Some task reached its target.
    bool IsReadyTask() const;

    // Display.
    /// Calmer screens: the fury glow, shakes and pulses toned down. The stored choice, else
    /// what the system asks for (also when the stored text is not "0" or "1").
    bool ReduceFlashing() const;
    /// Stores the choice at once (it is not part of the profile's save moments).
    void SetReduceFlashing(bool on);
    /// The Game speed assist in percent (one of kGameSpeeds): more time for every trap, the
    /// level and its pay the same. 100 unless one of the others is stored.
    int GameSpeed() const;
    /// Stores a choice of kGameSpeeds at once; false (nothing stored) for any other number.
    bool SetGameSpeed(int percent);
    /// Every label drawn kLargerTextScale times its size; off until the player turns it on
    /// (also when the stored text is not "1").
    bool LargerText() const;
    /// Stores the choice at once, as SetReduceFlashing.
    void SetLargerText(bool on);
    static constexpr float kLargerTextScale = 1.25f;
    /// The desktop window full screen at start; off until the player switches it (F11).
    bool Fullscreen() const;
    void SetFullscreen(bool on);

    // The run's result: opened and banked as the result screen shows it, so a game closed or
    // killed on it loses nothing; each payment is saved as it is made, and made once.
    /// Opens the result of the run just ended, paying nothing yet: notes the level's coins and
    /// outcome, sets HardTemp to hardMoneyLevel (after a loss too: a skip pays it) and credits a
    /// win's hero progress (expCountForLevel, times earlyLevelMultipplayer while playerLevel is
    /// below earlyLevel, up to expCountToNewReward).
    const RunResult& OpenRunResult(const GameBaseParameters& params, bool win, const LevelOutcome& level);
    /// Pays the open result and saves: the level's coins (a loss's too) and, for a win, the
    /// next level, HardTemp and the key. Nothing the second time.
    void BankRunResult(const GameBaseParameters& params);
    /// The result's video offer: bonusLevelADSbonus x hardMoneyLevel hard coins on a bonus
    /// level, else baseLevelADSbonus x the run's coins.
    RewardOffer RunResultOffer(const GameBaseParameters& params) const;
    /// The offer's video watched on a banked win: pays what the multiplier adds to the coins
    /// already banked, and saves. Once; false when it paid nothing.
    bool MultiplyRunResult(const GameBaseParameters& params);
    /// The skip video watched on a banked loss: pays it as a win (next level, HardTemp, key)
    /// and saves. Once; false when it paid nothing.
    bool SkipRunResult(const GameBaseParameters& params);
    const RunResult& LastRunResult() const { return runResult_; }

    // Upgrades.
    /// Price of the next offline-money level: floor(baseCost x factor^level) in single precision.
    std::int32_t GetPriceOfflineMoney() const;

    /// Now as a file time (utcNow, else the system clock).
    std::int64_t Now() const;
    /// The balance parameters (the defaults when no GameStorage is set).
    const GameBaseParameters& Parameters() const;

private:
    void KeepAside(const std::string& json, const PlayerSave::Reading& read);
    /// A win's part of the result: the next level, HardTemp, and the level's key (one while
    /// fewer than maxKeyCount are held; its level is recorded as taken either way).
    void PayWin(const GameBaseParameters& params);

    RunResult runResult_;
};

}  // namespace game
