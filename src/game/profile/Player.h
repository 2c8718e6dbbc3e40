#pragma once
// The player profile: one record, saved as one JSON text (see PlayerSave). The fields are in
// declaration order, which is the key order of the save text; their initialisers are the
// first-run values, and constructing a Player makes a complete first-run profile.
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "game/core/WorldType.h"
#include "game/profile/Currency.h"
#include "game/profile/HeroType.h"
#include "game/profile/JsonDateTime.h"
#include "game/profile/PlayerHero.h"
#include "game/profile/PlayerTask.h"
#include "game/profile/SkinType.h"
#include "game/profile/UnlockType.h"

namespace game {

struct Player {
    /// Raised by AddHero before the hero is added.
    static inline engine::Event<game::HeroType> GetNewHeroAction;

    static constexpr std::int32_t LevelsInWorld = LevelsPerWorld;

    game::WorldType worldType = game::WorldType::Primitive;
    std::vector<std::int32_t> keyLevels;
    std::int32_t playerCurrentLevel = 1;
    std::int32_t bonusLVLFrequency = 6;
    std::int32_t numberOfCompletePasses = 0;
    std::int32_t numberOfAllAttempt = 0;
    bool isFury = false;  // run-time only, never saved
    float basicSpeed = 5.f;
    float furySpeed = 5.f;
    glm::vec3 basicScale{0.8f, 0.8f, 0.8f};
    float furyScale = 1.4f;
    std::int32_t furyTriggerValue = 25;
    std::int32_t furyCurrentValue = 0;
    float furyBasicTime = 5.f;
    float furycurrentTime = 5.f;
    std::vector<PlayerHero> playerAvailableHeroes;
    std::vector<game::HeroType> playerRefusedHeroes;
    game::HeroType currentHero = game::HeroType::None;
    game::SkinType currentSkin = game::SkinType::None;
    game::HeroType fittedHero = game::HeroType::None;
    game::SkinType fittedSkin = game::SkinType::None;
    game::HeroType currentHeroInProgress = game::HeroType::None;
    std::int32_t playerLevel = 0;
    std::int32_t playerExp = 0;
    std::int32_t playerWinsAmount = 0;
    game::Currency currency;
    std::vector<PlayerTask> playerTasks;
    std::int32_t speedFuryLv = 0;
    std::int32_t timeFuryLv = 0;
    std::int32_t offlineMoneyLv = 0;
    JsonDateTime timeLastSession;
    bool isRateUs = false;
    JsonDateTime dateLastRateTry;
    bool isGDRPUsed = false;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isVibrationcOn = true;

    /// Keys of the stored text that this version does not know (a newer version's), each with
    /// its value as compact JSON, in key order: written back after the known keys, so a save
    /// by this version loses none of them.
    std::vector<std::pair<std::string, std::string>> unknownKeys;

    /// A first-run profile: Puppet with Alpha owned, chosen and on stage (raises GetNewHeroAction).
    Player();
    /// Every field at its initialiser: no hero owned, none chosen, playerLevel 0.
    struct Blank {};
    explicit Player(Blank) {}
    /// The first-run values without raising GetNewHeroAction: the base that a stored text
    /// is read onto, so a key the text lacks keeps its first-run value.
    static Player FirstRunValues();

    // Levels and worlds.
    /// Goes to level nextLvl, or past the world's last level to level 1 of the next world
    /// (after the last world: the first again, one more complete pass).
    void OpenNextLvl(std::int32_t nextLvl, game::WorldType worldType);
    /// The current level number is a multiple of bonusLVLFrequency (never with frequency 0).
    bool IsBonusLVL() const;
    /// Records that the key of a (zero-based) level of this world was collected.
    void PickUpKey(std::int32_t level);
    bool IsKeyPickUp(std::int32_t level) const;
    /// Offline earnings wait to be collected.
    bool IsOfflineBonus() const { return currency.moneyForAllTime > 0; }

    // Settings.
    void SetMusicStatus(bool on) { isMusicOn = on; }
    void SetSoundStatus(bool on) { isSoundOn = on; }
    void SetVibrationtatus(bool on) { isVibrationcOn = on; }
    void SetGDRPUsed(bool isUsed) { isGDRPUsed = isUsed; }

    // Heroes and skins.
    /// Makes sure heroType and its skin skinType are owned; adds the hero first when needed.
    void AddHeroOrSkin(game::HeroType heroType, game::UnlockType unlockType, game::SkinType skinType);
    /// Raises GetNewHeroAction, then adds the hero without skins; resets the experience for
    /// the unlock kinds that earn a hero, and raises playerLevel.
    void AddHero(game::HeroType heroType, game::UnlockType unlockType);
    std::vector<PlayerHero>& GetPlayerAvaliableHeros() { return playerAvailableHeroes; }
    const std::vector<PlayerHero>& GetPlayerAvaliableHeros() const { return playerAvailableHeroes; }
    /// The owned entry of the hero, or null.
    PlayerHero* GetPalyerHeroByType(game::HeroType heroType);
    const PlayerHero* GetPalyerHeroByType(game::HeroType heroType) const;

    // Upgrades.
    /// Price of the next speed-fury level in soft coins.
    std::int32_t GetPriceSpeedFury() const;
    /// Price of the next time-fury level in soft coins.
    std::int32_t GetPriceTimeFury() const;
    /// furySpeed += basicSpeed / (speedFuryLv + 31), then the level + 1.
    void ChangeSpeedFuryLv();
    /// furycurrentTime += furyBasicTime / (timeFuryLv + 50), then the level + 1.
    void ChangeTimeFuryLv();
    void ChangeOfflineMoneyLv();

    // Plain properties over single fields.
    game::HeroType CurrentHero() const { return currentHero; }
    void CurrentHero(game::HeroType v) { currentHero = v; }
    game::SkinType CurrentSkin() const { return currentSkin; }
    void CurrentSkin(game::SkinType v) { currentSkin = v; }
    game::HeroType FittedHero() const { return fittedHero; }
    void FittedHero(game::HeroType v) { fittedHero = v; }
    game::SkinType FittedSkin() const { return fittedSkin; }
    void FittedSkin(game::SkinType v) { fittedSkin = v; }
    game::HeroType CurrentHeroInProgress() const { return currentHeroInProgress; }
    void CurrentHeroInProgress(game::HeroType v) { currentHeroInProgress = v; }
    std::vector<game::HeroType>& PlayerRefusedHeroes() { return playerRefusedHeroes; }
    const std::vector<game::HeroType>& PlayerRefusedHeroes() const { return playerRefusedHeroes; }
    game::WorldType CurrentWorldType() const { return worldType; }
    std::int32_t NumberOfCompletePasses() const { return numberOfCompletePasses; }
    std::int32_t NumberOfAllAttempt() const { return numberOfAllAttempt; }
    void NumberOfAllAttempt(std::int32_t v) { numberOfAllAttempt = v; }
    std::int32_t PlayerCurrentLevel() const { return playerCurrentLevel; }
    float FuryScale() const { return furyScale; }
    std::int32_t FuryTriggerValue() const { return furyTriggerValue; }
    float FurySpeed() const { return furySpeed; }
    float FuryCurrentTime() const { return furycurrentTime; }
    std::int32_t FuryCurrentValue() const { return furyCurrentValue; }
    void FuryCurrentValue(std::int32_t v) { furyCurrentValue = v; }
    float BasicSpeed() const { return basicSpeed; }
    void BasicSpeed(float v) { basicSpeed = v; }
    glm::vec3 BasicScale() const { return basicScale; }
    bool IsFury() const { return isFury; }
    void IsFury(bool v) { isFury = v; }
    game::Currency& Currency() { return currency; }
    const game::Currency& Currency() const { return currency; }
    std::int32_t PlayerExp() const { return playerExp; }
    void PlayerExp(std::int32_t v) { playerExp = v; }
    std::int32_t PlayerLevel() const { return playerLevel; }
    void PlayerLevel(std::int32_t v) { playerLevel = v; }
    std::int32_t PlayerWinsAmount() const { return playerWinsAmount; }
    void PlayerWinsAmount(std::int32_t v) { playerWinsAmount = v; }
    std::int32_t SpeedFuryLv() const { return speedFuryLv; }
    void SpeedFuryLv(std::int32_t v) { speedFuryLv = v; }
    std::int32_t TimeFuryLv() const { return timeFuryLv; }
    void TimeFuryLv(std::int32_t v) { timeFuryLv = v; }
    std::int32_t OfflineMoneyLv() const { return offlineMoneyLv; }
    JsonDateTime TimeLastSession() const { return timeLastSession; }
    void TimeLastSession(JsonDateTime v) { timeLastSession = v; }
    JsonDateTime DateLastRateTry() const { return dateLastRateTry; }
    void DateLastRateTry(JsonDateTime v) { dateLastRateTry = v; }
    bool IsRateUs() const { return isRateUs; }
    void IsRateUs(bool v) { isRateUs = v; }
    bool IsMusicOn() const { return isMusicOn; }
    bool IsSoundOn() const { return isSoundOn; }
    bool IsVibrationcOn() const { return isVibrationcOn; }
    bool IsGDRPUsed() const { return isGDRPUsed; }
    std::vector<PlayerHero>& PlayerHeroes() { return playerAvailableHeroes; }
    const std::vector<PlayerHero>& PlayerHeroes() const { return playerAvailableHeroes; }
    std::vector<PlayerTask>& PlayerTasks() { return playerTasks; }
    const std::vector<PlayerTask>& PlayerTasks() const { return playerTasks; }
    void PlayerTasks(std::vector<PlayerTask> v) { playerTasks = std::move(v); }
};

}  // namespace game
