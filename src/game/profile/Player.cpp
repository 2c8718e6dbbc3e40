/*
 * Applies the rules that change a player's profile: heroes and skins gained, the move from level
 * to level and world to world, and the prices and effects of upgrades. AddHeroOrSkin is the way in
 * for heroes and leans on AddHero for one not owned yet. Level counters saturate, and each upgrade
 * price follows from the current upgrade level.
 */
#include "game/profile/Player.h"

#include <algorithm>

#include "game/profile/Saturate.h"

namespace game {

Player::Player() {
    AddHeroOrSkin(game::HeroType::Puppet, game::UnlockType::starting, game::SkinType::Alpha);
    currentHero = fittedHero = game::HeroType::Puppet;
    currentSkin = fittedSkin = game::SkinType::Alpha;
}

// Fills the hero list directly instead of through AddHero, so this step raises no GetNewHeroAction
// and playerLevel is set to 1 outright.
Player Player::FirstRunValues() {
    Player p{Blank{}};
    PlayerHero puppet(game::HeroType::Puppet);
    puppet.AddSkin(game::SkinType::Alpha);
    p.playerAvailableHeroes.push_back(puppet);
    p.playerLevel = 1;
    p.currentHero = p.fittedHero = game::HeroType::Puppet;
    p.currentSkin = p.fittedSkin = game::SkinType::Alpha;
    return p;
}

// Any number past LevelsInWorld restarts at level 1 of the next world; after the last world it
// returns to Primitive and counts one more complete pass.
void Player::OpenNextLvl(std::int32_t nextLvl, game::WorldType world) {
    if (nextLvl <= LevelsInWorld) {
        playerCurrentLevel = nextLvl;
        return;
    }
    playerCurrentLevel = 1;
    const int next = static_cast<int>(world) + 1;
    if (next < WorldTypeCount) {
        worldType = static_cast<game::WorldType>(next);
        keyLevels.clear();
    } else {
        worldType = game::WorldType::Primitive;
        numberOfCompletePasses = SaturatingAdd(numberOfCompletePasses, 1);
    }
}

bool Player::IsBonusLVL() const {
    // 0 turns bonus levels off and must not reach the % below. A frequency of 5 makes levels 5, 10
    // and 15 bonus levels.
    if (bonusLVLFrequency == 0) return false;
    // -1 would overflow INT_MIN % -1; every number is a multiple of -1 anyway.
    if (bonusLVLFrequency == -1) return true;
    return playerCurrentLevel % bonusLVLFrequency == 0;
}

void Player::PickUpKey(std::int32_t level) { keyLevels.push_back(level); }

bool Player::IsKeyPickUp(std::int32_t level) const {
    return std::find(keyLevels.begin(), keyLevels.end(), level) != keyLevels.end();
}

void Player::AddHeroOrSkin(game::HeroType heroType, game::UnlockType unlockType, game::SkinType skinType) {
    PlayerHero* owned = GetPalyerHeroByType(heroType);
    if (!owned) {
        AddHero(heroType, unlockType);
        // Looked up again because AddHero returns nothing. The pointer leads into the vector and
        // holds only until another hero is added.
        owned = GetPalyerHeroByType(heroType);
    }
    // A skin already owned leaves the profile unchanged.
    if (owned->HasSkin(skinType)) return;
    owned->AddSkin(skinType);
}

void Player::AddHero(game::HeroType heroType, game::UnlockType unlockType) {
    GetNewHeroAction.Raise(heroType);
    playerAvailableHeroes.emplace_back(heroType);
    // Heroes from the start, achievements or random ads use up the experience; bought ones and
    // those from specific ads leave it. The player level rises by one in either case.
    switch (unlockType) {
        case game::UnlockType::starting:
        case game::UnlockType::random_ads:
        case game::UnlockType::random_achievement:
        case game::UnlockType::specific_achievement:
            playerExp = 0;
            break;
        case game::UnlockType::specific_ads:
        case game::UnlockType::random_currency:
        case game::UnlockType::specific_currency:
            break;
    }
    playerLevel = SaturatingAdd(playerLevel, 1);
}

PlayerHero* Player::GetPalyerHeroByType(game::HeroType heroType) {
    for (PlayerHero& h : playerAvailableHeroes)
        if (h.heroType == heroType) return &h;
    return nullptr;
}

const PlayerHero* Player::GetPalyerHeroByType(game::HeroType heroType) const {
    // Casting const away is sound because the other overload only reads the list.
    return const_cast<Player*>(this)->GetPalyerHeroByType(heroType);
}

std::int32_t Player::GetPriceSpeedFury() const {
    // The fraction of basicSpeed is cut before multiplying: 7.9 at level 2 costs 7 * 3 * 20 = 420.
    const std::int64_t price =
        static_cast<std::int64_t>(TruncateToInt32(basicSpeed)) * (static_cast<std::int64_t>(speedFuryLv) + 1) * 20;
    return SaturateToInt32(price);
}

std::int32_t Player::GetPriceTimeFury() const {
    // A basic time of 5 at level 1 costs 5 * 2 * 15 = 150.
    const std::int64_t price =
        static_cast<std::int64_t>(TruncateToInt32(furyBasicTime)) * (static_cast<std::int64_t>(timeFuryLv) + 1) * 15;
    return SaturateToInt32(price);
}

void Player::ChangeSpeedFuryLv() {
    // The divisor uses the level before the raise, so each step is smaller than the last:
    // basicSpeed / 31 from level 0, then basicSpeed / 32.
    furySpeed += basicSpeed / static_cast<float>(SaturatingAdd(speedFuryLv, 31));
    speedFuryLv = SaturatingAdd(speedFuryLv, 1);
}

void Player::ChangeTimeFuryLv() {
    // Same pattern from 50: level 0 adds a fiftieth of furyBasicTime, level 1 a fifty-first.
    furycurrentTime += furyBasicTime / static_cast<float>(SaturatingAdd(timeFuryLv, 50));
    timeFuryLv = SaturatingAdd(timeFuryLv, 1);
}

void Player::ChangeOfflineMoneyLv() { offlineMoneyLv = SaturatingAdd(offlineMoneyLv, 1); }

}  // namespace game
