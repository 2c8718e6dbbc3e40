#include "game/profile/PlayerStorage.h"

#include <cmath>

#include "game/core/GameStorage.h"
#include "game/profile/PlayerSave.h"
#include "game/profile/Saturate.h"
#include "game/services/Metrica.h"

namespace game {

namespace {
constexpr double kTicksPerMinute = 60.0 * JsonDateTime::TicksPerSecond;
const GameBaseParameters kDefaultParameters{};

// later - earlier in ticks, exact when it fits 64 bits; a stored time far from now must
// not overflow, so the rest is done in doubles.
double TicksBetween(std::int64_t earlier, std::int64_t later) {
    std::int64_t d = 0;
    if (!__builtin_sub_overflow(later, earlier, &d)) return static_cast<double>(d);
    return static_cast<double>(later) - static_cast<double>(earlier);
}
}  // namespace

std::int64_t PlayerStorage::Now() const { return utcNow ? utcNow() : JsonDateTime::UtcNowTicks(); }

const GameBaseParameters& PlayerStorage::Parameters() const {
    return gameStorageSO ? gameStorageSO->GameBaseParameters() : kDefaultParameters;
}

void PlayerStorage::LoadingPlayer() {
    const std::string text = prefs ? prefs->GetString(saveKeyString, "") : std::string();
    LoadPlayer(text);
}

void PlayerStorage::LoadPlayer(const std::string& json) {
    std::optional<Player> read;
    if (!json.empty()) {
        read = PlayerSave::Read(json);
        // The next save would replace the only copy of a text we could not read; keep it.
        if (!read && prefs) {
            std::string key = UnreadableKey();
            if (prefs->HasKey(key) && prefs->GetString(key) != json) key += "." + std::to_string(Now());
            prefs->SetString(key, json);
        }
    }
    if (read) {
        concretePlayer = std::move(*read);
    } else {
        concretePlayer = Player();
    }
    CountingOfflineMoney();
    CorrectPlayerTask();
    PlayerLoaded.Raise();
}

void PlayerStorage::SavePlayer() {
    concretePlayer.timeLastSession.value = Now();
    if (prefs) prefs->SetString(saveKeyString, PlayerSave::Write(concretePlayer));
}

void PlayerStorage::CountingOfflineMoney() {
    const GameBaseParameters& params = Parameters();
    Player& p = concretePlayer;
    const std::int64_t now = Now();
    if (p.timeLastSession.value == 0) p.timeLastSession.value = now;
    const double minutes = TicksBetween(p.timeLastSession.value, now) / kTicksPerMinute;
    if (minutes > 0) {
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
    const double seconds = TicksBetween(p.dateLastRateTry.value, Now()) / JsonDateTime::TicksPerSecond;
    return seconds >= static_cast<double>(params.reRateUsDelta);
}

void PlayerStorage::TryRateUS(RateUsResultType result) {
    Player& p = concretePlayer;
    const RateUsReason reason =
        p.dateLastRateTry.value == 0 ? RateUsReason::new_player : RateUsReason::after_pause_retry;
    p.dateLastRateTry.value = Now();
    p.isRateUs = result == RateUsResultType::Rate;
    Metrica::RateUsEvent(reason, result);
}

std::int32_t PlayerStorage::GetPriceOfflineMoney() const {
    const GameBaseParameters& params = Parameters();
    float price = static_cast<float>(params.baseCostOfflineUpgrade);
    for (std::int32_t i = 0; i < concretePlayer.offlineMoneyLv; ++i) {
        const float next = price * params.offlineUpgradeUpgradeFactor;
        if (next == price) break;
        price = next;
        // Past the int32 range the price stays clamped: no need to go on multiplying.
        if (!(price < 2147483648.f && price > -2147483648.f)) break;
    }
    return TruncateToInt32(std::floor(static_cast<double>(price)));
}

}  // namespace game
