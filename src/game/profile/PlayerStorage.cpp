/*
 * Loads, credits and saves the profile, and answers the rate-us and offline-price questions from
 * it. LoadPlayer replaces the shared concretePlayer, then CountingOfflineMoney measures the time
 * away from the timeLastSession that SavePlayer stamped. The credit stays in memory until a save
 * writes it with a fresh stamp, so loading the same text again starts from the stored amount and
 * does not pile up credits.
 */
#include "game/profile/PlayerStorage.h"

#include <cmath>

#include "game/core/GameStorage.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/Saturate.h"

namespace game {

namespace {
constexpr double kTicksPerMinute = 60.0 * JsonDateTime::TicksPerSecond;
// Parameters returns a reference, so the fallback has to outlive the call.
const GameBaseParameters kDefaultParameters{};
}  // namespace

std::int64_t PlayerStorage::Now() const { return utcNow ? utcNow() : JsonDateTime::UtcNowTicks(); }

const GameBaseParameters& PlayerStorage::Parameters() const {
    return gameStorageSO ? gameStorageSO->GameBaseParameters() : kDefaultParameters;
}

void PlayerStorage::LoadingPlayer() {
    // No store and no saved text both give an empty string, which LoadPlayer turns into a
    // first-run profile without keeping a copy.
    const std::string text = prefs ? prefs->GetString(saveKeyString, "") : std::string();
    LoadPlayer(text);
}

void PlayerStorage::LoadPlayer(const std::string& json) {
    PlayerSave::Reading read;
    if (!json.empty()) {
        read = PlayerSave::Read(json);
        // Runs before the move below, while the stored text is still untouched and read still
        // holds its player.
        if (!read.Complete()) KeepAside(json, read);
    }
    if (read.player) {
        concretePlayer = std::move(*read.player);
    } else {
        concretePlayer = Player();
    }
    // Listeners of PlayerLoaded should find the credit and the missing tasks in place, so the
    // event comes last.
    CountingOfflineMoney();
    CorrectPlayerTask();
    PlayerLoaded.Raise();
}

// The next save would replace the only copy of what was not read; keep the whole text.
void PlayerStorage::KeepAside(const std::string& json, const PlayerSave::Reading& read) {
    engine::PrefsStore::Kept copy;
    if (prefs)
        copy =
            prefs->KeepCopy(saveKeyString + ".", UnreadableKey(), UnreadableKey() + "." + std::to_string(Now()), json);
    const std::string& key = copy.key;
    // A null log silences only the messages; the copy is already made.
    if (!log) return;
    for (const std::string& gone : copy.dropped)
        *log << "smashway: let go of the oldest text kept aside, " << gone << " (the store keeps the newest "
             << engine::PrefsStore::kKeptCopies << " within " << (engine::PrefsStore::kKeptBytes >> 20) << " MB)\n";
    const std::string kept = key.empty() ? std::string() : "; the stored text is kept under " + key;
    if (!read.player) {
        *log << "smashway: the stored profile is unreadable (" << read.problem << "); started a fresh profile" << kept
             << "\n";
        return;
    }
    if (!read.damage.empty())
        *log << "smashway: the stored profile is " << read.damage
             << "; the fields after that keep their first-run values\n";
    for (const std::string& field : read.unread)
        *log << "smashway: the stored profile's " << field << " was not read; it keeps its first-run value\n";
    for (const std::string& field : read.mended) *log << "smashway: the stored profile's " << field << "\n";
    *log << "smashway: read the rest of the stored profile" << kept << "\n";
}

void PlayerStorage::SavePlayer() {
    // Stamped before Write so the text carries the time the next load counts from.
    concretePlayer.timeLastSession.value = Now();
    if (prefs) prefs->SetString(saveKeyString, PlayerSave::Write(concretePlayer));
}

void PlayerStorage::CountingOfflineMoney() {
    const GameBaseParameters& params = Parameters();
    Player& p = concretePlayer;
    const std::int64_t now = Now();
    // A profile with no stamp yet counts as zero minutes away and takes the else branch.
    if (p.timeLastSession.value == 0) p.timeLastSession.value = now;
    const double minutes =
        static_cast<double>(JsonDateTime::TicksBetween(p.timeLastSession.value, now)) / kTicksPerMinute;
    if (minutes > 0) {
        // The cap is tested first, so a span above it is never converted. With moneyForMin 10,
        // offlineMoneyLv 3 and 2.5 minutes away, 2 whole minutes pay 13 each, 26 in all.
        const std::int32_t counted =
            minutes > static_cast<double>(params.maxTimeCount) ? params.maxTimeCount : TruncateToInt32(minutes);
        const std::int64_t perMinute = static_cast<std::int64_t>(params.moneyForMin) + p.offlineMoneyLv;
        p.currency.moneyForAllTime =
            SaturateToInt32(static_cast<std::int64_t>(p.currency.moneyForAllTime) + perMinute * counted);
    } else {
        p.currency.moneyForAllTime = 0;
    }
}

bool PlayerStorage::PlayerCanRate() const {
    const Player& p = concretePlayer;
    const GameBaseParameters& params = Parameters();
    if (p.isRateUs) return false;
    if (p.playerCurrentLevel < params.playerLevelToRateUs) return false;
    if (p.dateLastRateTry.value == 0) return true;
    const double seconds =
        static_cast<double>(JsonDateTime::TicksBetween(p.dateLastRateTry.value, Now())) / JsonDateTime::TicksPerSecond;
    return seconds >= static_cast<double>(params.reRateUsDelta);
}

void PlayerStorage::TryRateUS(RateUsResultType result) {
    Player& p = concretePlayer;
    // Chosen before the stamp below, which would make a first answer look like a retry.
    const RateUsReason reason =
        p.dateLastRateTry.value == 0 ? RateUsReason::new_player : RateUsReason::after_pause_retry;
    p.dateLastRateTry.value = Now();
    p.isRateUs = result == RateUsResultType::Rate;
    if (rateUsAnswered) rateUsAnswered(reason, result);
}

std::int32_t PlayerStorage::GetPriceOfflineMoney() const {
    const GameBaseParameters& params = Parameters();
    float price = static_cast<float>(params.baseCostOfflineUpgrade);
    // Base 100, factor 1.5 and level 3 go 100, 150, 225, 337.5, and the floor returns 337.
    for (std::int32_t i = 0; i < concretePlayer.offlineMoneyLv; ++i) {
        const float next = price * params.offlineUpgradeUpgradeFactor;
        // A step that changes nothing, as with factor 1 or price 0, would repeat for all remaining
        // levels.
        if (next == price) break;
        price = next;
        // Past the int32 range the price stays clamped: no need to go on multiplying.
        if (!(price < 2147483648.f && price > -2147483648.f)) break;
    }
    return TruncateToInt32(std::floor(static_cast<double>(price)));
}

}  // namespace game
