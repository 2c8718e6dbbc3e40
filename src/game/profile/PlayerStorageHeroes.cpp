// PlayerStorage: heroes and skins.
#include <algorithm>

#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"

namespace game {

// Trying on changes just the fitted pair; with isBuy the current pair follows, so the try-on
// becomes the player's choice. Nothing is charged or saved here.
void PlayerStorage::SelectHero(HeroType heroTypeToFit, SkinType skinTypeToFit, bool isBuy) {
    Player& p = concretePlayer;
    // Compared before fittedHero is overwritten; a new skin on the same hero therefore passes
    // false and dressStage can keep the model.
    const bool importModel = heroTypeToFit != p.fittedHero;
    if (importModel) p.fittedHero = heroTypeToFit;
    p.fittedSkin = skinTypeToFit;
    if (dressStage) dressStage(*this, heroTypeToFit, skinTypeToFit, importModel);
    if (isBuy) {
        p.currentHero = heroTypeToFit;
        p.currentSkin = skinTypeToFit;
        p.fittedHero = p.currentHero;
        p.fittedSkin = p.currentSkin;
    }
}

// Takes the first unowned hero in catalogue order and, unlike SelectAvailableHeroes, pays no
// attention to refusals.
HeroType PlayerStorage::PlayerCanGetNewHero() const {
    if (!skinStorageSO) return HeroType::None;
    for (const Hero& h : skinStorageSO->heroes)
        if (!concretePlayer.GetPalyerHeroByType(h.heroType)) return h.heroType;
    return HeroType::None;
}

std::vector<HeroType> PlayerStorage::SelectAvailableHeroes() const {
    std::vector<HeroType> out;
    if (!skinStorageSO) return out;
    const auto& refused = concretePlayer.playerRefusedHeroes;
    for (const Hero& h : skinStorageSO->heroes) {
        if (concretePlayer.GetPalyerHeroByType(h.heroType)) continue;
        if (std::find(refused.begin(), refused.end(), h.heroType) != refused.end()) continue;
        // A hero listed twice would otherwise get a double chance in the random draw of
        // CheckHeroInProgress.
        if (std::find(out.begin(), out.end(), h.heroType) != out.end()) continue;
        out.push_back(h.heroType);
    }
    return out;
}

// Keeps the hero in progress while it is still available and draws another once it is owned,
// refused or None. False means no hero is left, and the old value then stays.
bool PlayerStorage::CheckHeroInProgress() {
    const std::vector<HeroType> available = SelectAvailableHeroes();
    if (available.empty()) return false;
    HeroType& inProgress = concretePlayer.currentHeroInProgress;
    if (inProgress != HeroType::None && std::find(available.begin(), available.end(), inProgress) != available.end())
        return true;
    // The result is used directly as an index, so Range must leave out its upper bound: three
    // heroes need 0, 1 or 2.
    inProgress = available[static_cast<std::size_t>(random.Range(0, static_cast<int>(available.size())))];
    return true;
}

// Not a pure query: the check may store a newly drawn hero in currentHeroInProgress.
bool PlayerStorage::PlayerCanEarnReward() { return CheckHeroInProgress() && !SelectAvailableHeroes().empty(); }

// Draws among the missing skins of owned heroes. The draw is per skin, so a hero lacking four
// skins is four times as likely as one lacking a single skin. The profile itself is not changed.
std::optional<PlayerHero> PlayerStorage::GetSkinToBox() {
    if (!skinStorageSO) return std::nullopt;
    std::vector<PlayerHero> candidates;
    for (const Hero& h : skinStorageSO->heroes) {
        const PlayerHero* owned = concretePlayer.GetPalyerHeroByType(h.heroType);
        if (!owned) continue;
        for (const Skin& s : h.heroSkins) {
            if (owned->HasSkin(s.skinType)) continue;
            PlayerHero candidate(h.heroType);
            candidate.AddSkin(s.skinType);
            candidates.push_back(std::move(candidate));
        }
    }
    if (candidates.empty()) return std::nullopt;
    return candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace game
